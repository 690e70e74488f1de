#include "ClinicPanel.h"

#include "Frm1.h"
#include "RecordView.h"

#include <QLineEdit>

ClinicPanel::ClinicPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame9"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text14 = new QLineEdit(this);
    Text14->setObjectName(QStringLiteral("Text14"));
    main.Adodc1->bind(Text2, QStringLiteral("Name"));
    main.Adodc1->bind(Text14, QStringLiteral("Adress"));
}
