/*
 * Maps a stored theme text to a theme number by matching its leading number against 1..11, and
 * reads the clinic's stored theme, giving 0 when the settings fail.
 */
#include "StoredTheme.h"

#include "LeadingNumber.h"
#include "Store.h"

namespace StoredTheme {

namespace {
constexpr int themeCount = 11;
}

int fromText(const QString& text)
{
    const double value = leadingNumber(text);
    for (int number = 1; number <= themeCount; ++number)
        if (value == number)
            return number;
    return 0;
}

int read(Store& store)
{
    const Stored<ClinicSettings> settings = store.clinicSettings();
    return settings.failed() ? 0 : settings.value.theme;
}

} // namespace StoredTheme
