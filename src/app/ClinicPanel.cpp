#include "ClinicPanel.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "BoundRecordView.h"
#include "ColonCaption.h"
#include "SettingsTexts.h"
#include "Twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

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

    main.Adodc1->bind(Text2, QStringLiteral("Name"));
    main.Adodc1->bind(Text14, QStringLiteral("Adress"));

    connect(Command64, &QPushButton::clicked, this, &ClinicPanel::onCommand64Click);
    // Cancel stores nothing; the typed text stays until the settings row is read again.
    connect(Command7, &QPushButton::clicked, this, &QWidget::hide);
}

void ClinicPanel::showAtPlace()
{
    Twips::place(this, 1620, 840, 6075, 2295);
    show();
    raise();
}

void ClinicPanel::onCommand64Click()
{
    RecordView* view = m_main.Adodc1;
    // Name and address go to the settings row in one update.
    if (!view->commit()) {
        // The panel stays open with the typed text, so nothing is lost.
        m_main.services().messageBox(
            &m_main, view->failureReport(SettingsTexts::clinicNotStored()),
            AppContext::programTitle(), DesktopServices::Icon::Critical,
            DesktopServices::Buttons::Ok);
        return;
    }
    view->reread();
    hide();
}
