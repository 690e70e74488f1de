#pragma once

class QCoreApplication;
class QString;

// Qt's own Persian translations, so the standard buttons and dialogs (OK, Cancel, Yes, No,
// file and print dialogs) speak the language of the program.
namespace QtTranslations {

// Installs Qt's Persian catalogue of its base module on the application. Returns false, and
// leaves Qt's English texts in place, when the catalogue is not installed on this machine.
bool installPersian(QCoreApplication& app);
// The same from the given folder of Qt catalogues.
bool installPersian(QCoreApplication& app, const QString& folder);

} // namespace QtTranslations
