#include "RegistrationPanel.h"

#include "AppContext.h"
#include "AsciiDigits.h"
#include "ColonCaption.h"
#include "DesktopServices.h"
#include "DigitKeyFilter.h"
#include "Frm1.h"
#include "Notice.h"
#include "PersianDate.h"
#include "Store.h"
#include "SubjectCode.h"
#include "SubjectRegistration.h"
#include "Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>

namespace {

// Places inside the panel, in twips from its left edge: two columns of rows, each caption to
// the right of its box.
constexpr int rightBox = 3540;
constexpr int leftBox = 180;
constexpr int boxWidth = 1860;
constexpr int captionGap = 45;
constexpr int captionWidth = 1170;
constexpr int rowHeight = 360;
constexpr int rowTops[] = {135, 555, 975, 1395, 1815};

// The time of day in the system's time format, without a time zone.
QString systemTimeText(const QTime& time)
{
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

} // namespace

RegistrationPanel::RegistrationPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame10"));
    setFrameShape(QFrame::StyledPanel);

    Text11 = addBox("Text11", QStringLiteral(" :کد"), rightBox, rowTops[0]);
    Text6 = addBox("Text6", QStringLiteral(" :نام"), rightBox, rowTops[1]);
    Text4 = addBox("Text4", QStringLiteral(" :نام خانوادگي"), rightBox, rowTops[2]);
    Text5 = addBox("Text5", QStringLiteral(" :سن"), rightBox, rowTops[3]);
    Combo1 = addList("Combo1", QStringLiteral(" :تاهل"),
                     {QStringLiteral("مجرد"), QStringLiteral("متأهل")},
                     QStringLiteral("وضعيت تأهل خود را مشخص کنيد"), rightBox, rowTops[4]);
    Combo2 = addList("Combo2", QStringLiteral(" :جنس"),
                     {QStringLiteral("مرد"), QStringLiteral("زن")},
                     QStringLiteral("جنسيت را انتخاب كنيد"), leftBox, rowTops[0]);
    Combo3 = addList("Combo3", QStringLiteral(" :گروه"),
                     {QStringLiteral("A"), QStringLiteral("B"),
                      QStringLiteral("C"), QStringLiteral("D"),
                      QStringLiteral("E"), QStringLiteral("F"),
                      QStringLiteral("G")},
                     QString(), leftBox, rowTops[1]);
    Text7 = addBox("Text7", QStringLiteral(" :تحصيلات"), leftBox, rowTops[2]);
    Text8 = addBox("Text8", QStringLiteral(" :تاريخ"), leftBox, rowTops[3]);
    Text9 = addBox("Text9", QStringLiteral(" :ساعت"), leftBox, rowTops[4]);
    Text9->setReadOnly(true);
    Text5->setMaxLength(2);

    Text15 = new QLineEdit(this);
    Text16 = new QLineEdit(this);
    Text17 = new QLineEdit(this);
    const QList<QPair<QLineEdit*, const char*>> hidden = {
        {Text15, "Text15"}, {Text16, "Text16"}, {Text17, "Text17"}};
    for (const auto& [box, name] : hidden) {
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(QLatin1String(name));
        box->hide();
    }
    // A chosen entry shows in its hidden box at once; what is stored is taken from the list.
    connect(Combo1, &QComboBox::currentTextChanged, Text15, &QLineEdit::setText);
    connect(Combo2, &QComboBox::currentTextChanged, Text16, &QLineEdit::setText);
    connect(Combo3, &QComboBox::currentTextChanged, Text17, &QLineEdit::setText);

    Command8 = new QPushButton(QStringLiteral("ذخيره"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    Twips::place(Command8, 3990, 2355, 1410, 420);
    Command10 = new QPushButton(QStringLiteral("انصراف"), this);
    Command10->setObjectName(QStringLiteral("Command10"));
    Twips::place(Command10, 1275, 2355, 1410, 420);
    connect(Command8, &QPushButton::clicked, this, &RegistrationPanel::onCommand8Click);
    connect(Command10, &QPushButton::clicked, this, &RegistrationPanel::onCommand10Click);

    auto* ageKeys = new DigitKeyFilter(main.services(), &main, QStringLiteral("شما بايد عدد وارد كنيد"), this);
    ageKeys->watch(Text5);

}

QLineEdit* RegistrationPanel::addBox(const char* name, const QString& caption, int left, int top)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(caption);
    Twips::place(box, left, top, boxWidth, rowHeight);
    auto* label = new SkinLabel(caption, this);
    label->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    label->setBuddy(box);
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    keepColonBesideBox(label);
    Twips::place(label, left + boxWidth + captionGap, top, captionWidth, rowHeight);
    return box;
}

QComboBox* RegistrationPanel::addList(const char* name, const QString& caption,
                                      const QStringList& entries, const QString& toolTip,
                                      int left, int top)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(caption);
    list->addItems(entries);
    list->setCurrentIndex(-1);
    list->setToolTip(toolTip);
    Twips::place(list, left, top, boxWidth, rowHeight);
    auto* label = new SkinLabel(caption, this);
    label->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
    label->setBuddy(list);
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    keepColonBesideBox(label);
    Twips::place(label, left + boxWidth + captionGap, top, captionWidth, rowHeight);
    return list;
}

void RegistrationPanel::start()
{
    m_main.panelReset();
    Twips::place(this, 810, 780, 6675, 2895);
    show();
    raise();
    // A new registration starts with empty boxes; the lists keep their last choice.
    for (QLineEdit* box : {Text11, Text6, Text4, Text5, Text7, Text8, Text9, Text15, Text16, Text17})
        box->clear();
    Text9->setText(systemTimeText(QTime::currentTime()));
    Text8->setText(PersianDate(QDate::currentDate(), 0));
    Text6->setFocus();
    // No proposal (none stored yet, or the file could not be read): the operator types one.
    m_proposedCode = m_main.context().store().proposeNextCode().value;
    Text11->setText(m_proposedCode);
    m_main.Command1->setEnabled(false);
}

bool RegistrationPanel::checkParticulars()
{
    struct Check
    {
        QString text;
        QString notice;
        QWidget* focus;
    };
    // The code is stored without surrounding blanks, so a code of blanks alone is none.
    const QList<Check> checks = {
        {SubjectCodeText(Text11->text()), QStringLiteral("کد آزمودني را وارد کنيد"), Text11},
        {Text6->text(), QStringLiteral("نام آزمودني را وارد کنيد"), Text6},
        {Text4->text(), QStringLiteral("نام خانوادگي آزمودني را وارد کنيد"), Text4},
        {Combo2->currentText(), QStringLiteral("جنسيت آزمودني را مشخص کنيد"), Combo2},
        {Text5->text(), QStringLiteral("سن آزمودني را وارد کنيد"), Text5},
        {Combo1->currentText(), QStringLiteral("وضعيت تاهل آزمودني را مشخص کنيد"), Combo1},
        {Combo3->currentText(), QStringLiteral("گروه را مشخص کنيد"), Combo3},
        {Text7->text(), QStringLiteral("ميزان تحصيلات آزمودني را وارد کنيد"), Text7},
    };
    for (const Check& check : checks) {
        if (check.text.isEmpty()) {
            Notice(m_main.services(), &m_main, check.notice);
            check.focus->setFocus();
            return false;
        }
    }
    return true;
}

void RegistrationPanel::onCommand8Click()
{
    // A pasted age keeps the ASCII digits the file holds (typed digits already arrive so).
    Text5->setText(asciiDigits(Text5->text()));
    Text15->setText(Combo1->currentText());
    Text16->setText(Combo2->currentText());
    Text17->setText(Combo3->currentText());
    if (!checkParticulars())
        return;
    m_main.Command1->setEnabled(true);
    if (!store())
        return;
    m_main.panelReset();
}

Subject RegistrationPanel::enteredSubject() const
{
    Subject subject;
    subject.code = SubjectCodeText(Text11->text());
    subject.firstName = Text6->text();
    subject.lastName = Text4->text();
    subject.age = Text5->text();
    subject.sex = Combo2->currentText();
    subject.maritalStatus = Combo1->currentText();
    subject.education = Text7->text();
    subject.date = Text8->text();
    subject.time = Text9->text();
    subject.group = Combo3->currentText();
    return subject;
}

bool RegistrationPanel::store()
{
    const RegistrationResult result = StoreNewSubject(m_main.context().store(), enteredSubject());
    if (result.stored)
        return true;
    // Nothing was stored; the panel stays filled in as the operator left it.
    if (result.codeInUse) {
        // Another seat of a shared database stored the code this panel proposed: the next
        // free code takes its place. A code the operator typed stays for them to change.
        if (!m_proposedCode.isEmpty() && SubjectCodeText(Text11->text()) == m_proposedCode) {
            m_proposedCode = m_main.context().store().proposeNextCode().value;
            Text11->setText(m_proposedCode);
        }
        Notice(m_main.services(), &m_main, QStringLiteral("فردديگري با اين کد ثبت شده"));
    } else
        m_main.services().messageBox(&m_main, result.message,
                                     AppContext::programTitle(), DesktopServices::Icon::Critical,
                                     DesktopServices::Buttons::Ok);
    return false;
}

void RegistrationPanel::hideEvent(QHideEvent* event)
{
    // However the panel goes away (save, cancel, or another menu button whose panel reset drops
    // the pending row), a new registration can be started again.
    m_main.Command1->setEnabled(true);
    QFrame::hideEvent(event);
}

void RegistrationPanel::onCommand10Click()
{
    m_main.panelReset();
    m_main.Command1->setEnabled(true);
}
