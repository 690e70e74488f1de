/*
 * Builds the settings frame for the clinic's name and address inside the main window: two
 * captioned line edits and a save and a cancel button, placed with Twips::place and filled from
 * the store's clinic settings when the frame is built. Save writes both texts through the store
 * and hides the frame only when that succeeds, otherwise showing the store's error report. Cancel
 * only hides the frame. showAtPlace puts the frame back at its place before showing it.
 */
#include "ClinicPanel.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "ColonCaption.h"
#include "SettingsTexts.h"
#include "Store.h"
#include "Twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// A borderless, centred, right-to-left edit named for its caption, so screen readers announce the
// caption; setBuddy links the caption to the box.
QLineEdit* clinicBox(QWidget* parent, const char* name, SkinLabel* caption)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setAccessibleName(caption->text());
    caption->setBuddy(box);
    keepColonBesideBox(caption);
    return box;
}

} // namespace

ClinicPanel::ClinicPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame9"));
    setFrameShape(QFrame::StyledPanel);
    setLayoutDirection(Qt::RightToLeft);
    Twips::place(this, 1620, 840, 6075, 2295);

    SkinLabel4 = new SkinLabel(SettingsTexts::clinicNameLabel(), this);
    SkinLabel4->setObjectName(QStringLiteral("SkinLabel4"));
    Twips::place(SkinLabel4, 4860, 330, 1035, 420);
    Text2 = clinicBox(this, "Text2", SkinLabel4);
    Twips::place(Text2, 240, 330, 4500, 420);

    SkinLabel5 = new SkinLabel(SettingsTexts::clinicAddressLabel(), this);
    SkinLabel5->setObjectName(QStringLiteral("SkinLabel5"));
    Twips::place(SkinLabel5, 4860, 930, 1035, 420);
    Text14 = clinicBox(this, "Text14", SkinLabel5);
    Twips::place(Text14, 240, 930, 4500, 420);

    Command64 = new QPushButton(SettingsTexts::clinicSaveButton(), this);
    Command64->setObjectName(QStringLiteral("Command64"));
    Twips::place(Command64, 3180, 1620, 1500, 450);
    Command7 = new QPushButton(SettingsTexts::clinicCancelButton(), this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Twips::place(Command7, 1395, 1620, 1500, 450);

    // The boxes show what is stored (empty when it cannot be read: a save then says why).
    const Stored<ClinicSettings> stored = main.context().store().clinicSettings();
    Text2->setText(stored.value.name);
    Text14->setText(stored.value.address);

    connect(Command64, &QPushButton::clicked, this, &ClinicPanel::onCommand64Click);
    // Cancel stores nothing; the typed text stays until the settings row is read again.
    connect(Command7, &QPushButton::clicked, this, &QWidget::hide);
}

void ClinicPanel::showAtPlace()
{
    // Placed again on each show, then raised above the sibling widgets that share its area.
    Twips::place(this, 1620, 840, 6075, 2295);
    show();
    raise();
}

void ClinicPanel::onCommand64Click()
{
    // Name and address are stored together.
    const StoreError error =
        m_main.context().store().saveClinicDetails(Text2->text(), Text14->text());
    // On failure the error's report, built around the not-stored text, goes in a critical message
    // over the main window.
    if (error.failed()) {
        // The panel stays open with the typed text, so nothing is lost.
        m_main.services().messageBox(&m_main, error.report(SettingsTexts::clinicNotStored()),
                                     AppContext::programTitle(), DesktopServices::Icon::Critical,
                                     DesktopServices::Buttons::Ok);
        return;
    }
    // Hidden only after both texts are stored.
    hide();
}
