#include "FrmTest.h"

#include "ColonCaption.h"
#include "ElidedLabel.h"
#include "HiddenBox.h"

#include "AnswerKeys.h"
#include "AppContext.h"
#include "DesktopServices.h"
#include "DigitKeyFilter.h"
#include "Keying.h"
#include "Notice.h"
#include "SkinnedWindow.h"
#include "Store.h"
#include "StoredTheme.h"
#include "TestRunTexts.h"
#include "Twips.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

SkinLabel* skinLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new SkinLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// True when the two hold the same particulars.
bool sameParticulars(const Subject& a, const Subject& b)
{
    const auto fields = [](const Subject& s) {
        return QStringList{s.code, s.firstName, s.lastName,  s.age,  s.sex,
                           s.maritalStatus, s.education, s.date, s.time, s.group};
    };
    return fields(a) == fields(b);
}

} // namespace

FrmTest::FrmTest(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_context(context)
    , m_services(context.services())
{
    setObjectName(QStringLiteral("FrmTest"));
    setWindowTitle(QStringLiteral("صفحه اجراي تست"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(Twips::toPixels(10005), Twips::toPixels(8640));
    setModal(true);

    m_digitKeys = new DigitKeyFilter(m_services, this, QStringLiteral("شما بايد عدد وارد كنيد"), this);

    buildWaitingControls();
    buildSubjectFrame();
    buildRunningControls();

    Text13 = hiddenBox(this, "Text13");
    Text14 = hiddenBox(this, "Text14");
    Text15 = hiddenBox(this, "Text15");
    Text16 = hiddenBox(this, "Text16");
    Text17 = hiddenBox(this, "Text17");

    formLoad();

    // Keys the focused control does not use reach the window; the options and buttons use
    // Up and Down themselves, so they are watched before they see them.
    for (QWidget* child : findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(child))
            child->installEventFilter(this);
}

void FrmTest::buildWaitingControls()
{
    SkinLabel3 = skinLabel(this, "SkinLabel3", QStringLiteral("مقياس نگرشهاي مربوط به انتخاب همسر"));
    QFont titleFont(QStringLiteral("B Titr"), 18, QFont::Bold);
    SkinLabel3->setFont(titleFont);
    SkinLabel4 = skinLabel(this, "SkinLabel4", QStringLiteral("ابن مقباس شامل 31 گوبه است که در طبف 7 امتبازي از به شدت موافقم ( نمره 7 ) تا به شدت مخالفم ( نمره 1 ) ، نمره گذاري شده است"));
    SkinLabel4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Lbl1 sits in the instructions' top right corner: the text keeps clear of it on both
    // sides, so it stays centred.
    const int besideLbl1 = Twips::toPixels(9675 - 9120 + 60);
    SkinLabel4->setContentsMargins(besideLbl1, 0, besideLbl1, 0);
    QFont textFont(QStringLiteral("B Nazanin"), 13, QFont::Bold);
    SkinLabel4->setFont(textFont);
    SkinLabel5 = skinLabel(this, "SkinLabel5", QStringLiteral("هيچ پاسخ درست يا غلط براي گزينه ها وجود ندارد، لطفاً به همه ي گزينه ها پاسخ دهيد"));
    SkinLabel5->setFont(QFont(QStringLiteral("B Nazanin"), 11));

    Command1 = button(this, "Command1", QStringLiteral("شروع"));
    Twips::place(Command1, 4050, 7680, 1905, 495);
    connect(Command1, &QPushButton::clicked, this, &FrmTest::onCommand1Click);
}

void FrmTest::buildSubjectFrame()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::place(Frame1, 240, 120, 9525, 2160);

    struct Box
    {
        QLineEdit** member;
        const char* name;
        QString caption;
    };
    const QList<Box> boxes = {
        {&Text1, "Text1", QStringLiteral(" :کد")},
        {&Text3, "Text3", QStringLiteral(" :نام")},
        {&Text4, "Text4", QStringLiteral(" :نام خانوادگي")},
        {&Text10, "Text10", QStringLiteral(" :جنس")},
        {&Text5, "Text5", QStringLiteral(" :سن")},
        {&Text11, "Text11", QStringLiteral(" :وضعيت تاهل")},
        {&Text7, "Text7", QStringLiteral(" :ميزان تحصيلات")},
        {&Text8, "Text8", QStringLiteral(" :تاريخ")},
        {&Text9, "Text9", QStringLiteral(" :ساعت")},
    };
    // Three rows of three boxes, read from the right; each caption sits right of its box.
    constexpr int cellWidth = 3120;
    constexpr int boxWidth = 1680;
    constexpr int labelWidth = 1380;
    for (int i = 0; i < boxes.size(); ++i) {
        const int row = i / 3;
        const int column = i % 3;
        const int cellLeft = 9525 - 90 - (column + 1) * cellWidth;
        const int top = 330 + row * 570;
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(QLatin1String(boxes.at(i).name));
        Twips::place(box, cellLeft, top, boxWidth, 390);
        auto* label = new QLabel(boxes.at(i).caption, Frame1);
        label->setObjectName(QLatin1String(boxes.at(i).name) + QStringLiteral("Caption"));
        label->setBuddy(box);
        label->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        keepColonBesideBox(label);
        Twips::place(label, cellLeft + boxWidth + 45, top, labelWidth, 390);
        box->setAccessibleName(boxes.at(i).caption);
        *boxes.at(i).member = box;
    }
    Text1->setReadOnly(true);
    Text5->setMaxLength(3);
    m_digitKeys->watch(Text5);
}

void FrmTest::buildRunningControls()
{
    SkinLbl5 = skinLabel(this, "SkinLbl5", QString());
    QFont questionFont(QStringLiteral("B Mitra"));
    questionFont.setPointSizeF(15.75);
    questionFont.setBold(true);
    SkinLbl5->setFont(questionFont);

    Text6 = new QLineEdit(QStringLiteral("1"), this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setAccessibleName(QStringLiteral("Text6"));
    Text6->setAlignment(Qt::AlignCenter);
    Twips::place(Text6, 4620, 2640, 765, 405);
    m_digitKeys->watch(Text6);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* optionRows = new QVBoxLayout(Frame2);
    optionRows->setContentsMargins(8, 2, 8, 2);
    optionRows->setSpacing(0);
    m_optionGroup = new QButtonGroup(this);
    // The subject reads the steps from a little distance: the captions are larger than the
    // window's text, in the scale's own type.
    const QFont captionFont(QStringLiteral("B Nazanin"), 12, QFont::Bold);
    const QStringList captions = {
        QStringLiteral("به شدت موافق"), QStringLiteral("خيلي موافق"), QStringLiteral("موافق"),
        QStringLiteral("متوسط"), QStringLiteral("مخالف"), QStringLiteral("خيلي مخالف"),
        QStringLiteral("به شدت مخالفم "),
    };
    QRadioButton** members[] = {&Option1, &Option2, &Option3, &Option4,
                                &Option5, &Option6, &Option7};
    for (int i = 0; i < Questionnaire::stepCount; ++i) {
        auto* option = new QRadioButton(captions.at(i), Frame2);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setFont(captionFont);
        // A style that pads its options generously may give up some of that padding.
        option->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        optionRows->addWidget(option);
        m_optionGroup->addButton(option, i + 1);
        *members[i] = option;
    }
    // An option made checked in any way (mouse, keyboard, a screen reader's action, which
    // toggles without clicking) stores its value; a click on the option already checked
    // stores it again. Options checked by ShowChoice are not the user's choice.
    connect(m_optionGroup, &QButtonGroup::idToggled, this, [this](int option, bool checked) {
        if (checked && !m_showingChoice)
            onOptionClick(option);
    });
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &FrmTest::onOptionClick);

    CmdBack = button(this, "CmdBack", QStringLiteral("قبلي"));
    CmdNext = button(this, "CmdNext", QStringLiteral("بعدي"));
    CmdNext->setDefault(true);
    Command5 = button(this, "Command5", QStringLiteral("ذخيره و خروج"));
    // Leaving sits at the bottom left, where a right-to-left dialog keeps its closing button.
    Twips::place(Command5, 960, 7680, 1905, 495);
    for (QPushButton* other : {Command1, CmdBack, Command5})
        other->setAutoDefault(false);

    Text12 = hiddenBox(this, "Text12");
    // Far too small for a question: it shows the start of the wording, ended by "…".
    Lbl1 = new ElidedLabel(this);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Lbl1->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    Twips::place(Lbl1, 9120, 2940, 555, 375);

    for (QWidget* hidden : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                            static_cast<QWidget*>(SkinLbl5), static_cast<QWidget*>(Text6),
                            static_cast<QWidget*>(CmdBack), static_cast<QWidget*>(CmdNext),
                            static_cast<QWidget*>(Command5)})
        hidden->hide();

    connect(Text6, &QLineEdit::textChanged, this, &FrmTest::onText6Change);
    connect(CmdBack, &QPushButton::clicked, this, &FrmTest::onCmdBackClick);
    connect(CmdNext, &QPushButton::clicked, this, &FrmTest::onCmdNextClick);
    connect(Command5, &QPushButton::clicked, this, &FrmTest::onCommand5Click);
    // Esc leaves through Command5 while it is shown; otherwise Esc does nothing.
    SkinnedWindow::escapePresses(this, Command5);
}

void FrmTest::formLoad()
{
    Twips::move(this, 2340, 765);
    SkinnedWindow::dress(Skin1, this, StoredTheme::read(m_context.store()), m_context.programFolder());
    // A question whose wording cannot be read is shown without it.
    m_wordings = m_context.store().questionWordings().value;
    // Before the start the short label already shows the first question.
    Lbl1->setText(m_wordings.value(0));
    Text17->setText(QStringLiteral("1"));
    for (SkinLabel* label : {SkinLabel4, SkinLabel5, SkinLabel3})
        label->show();
    Twips::place(SkinLabel4, 600, 3000, 9075, 4095);
    Twips::place(SkinLabel5, 600, 4380, 9075, 555);
    Twips::place(SkinLabel3, 1200, 600, 7635, 1515);
    CmdNext->hide();
    CmdBack->hide();
    Text12->hide();
}

void FrmTest::takeSubject(const QString& code, const Answers& answers,
                          const std::optional<Subject>& particulars)
{
    m_code = code;
    m_answers = answers;
    m_particulars = particulars;
    m_pending.clear();
    Text14->setText(code);
    Text15->setText(code);
    const Subject shown = particulars.value_or(Subject{code});
    const QList<QPair<QLineEdit*, QString>> boxes = {
        {Text1, shown.code},         {Text3, shown.firstName}, {Text4, shown.lastName},
        {Text10, shown.sex},         {Text5, shown.age},       {Text11, shown.maritalStatus},
        {Text7, shown.education},    {Text8, shown.date},      {Text9, shown.time}};
    for (const auto& [box, text] : boxes)
        box->setText(text);
}

void FrmTest::placeAnswers()
{
    // The answers below the question, as tall as their captions need in the skin now worn
    // (measured once shown and dressed); Back and Next flank them, Back on the right, where
    // reading starts.
    constexpr int top = 4860;
    const int room = Twips::fromPixels(height()) - top - 60;
    const int frameHeight =
        std::clamp(Twips::fromPixels(Frame2->sizeHint().height()), std::min(2700, room), room);
    Twips::place(Frame2, 3000, top, 4005, frameHeight);
    const int buttonTop = top + frameHeight / 2 - 495 / 2;
    Twips::place(CmdBack, 7140, buttonTop, 1500, 495);
    Twips::place(CmdNext, 1365, buttonTop, 1500, 495);
}

QList<QRadioButton*> FrmTest::options() const
{
    return {Option1, Option2, Option3, Option4, Option5, Option6, Option7};
}

void FrmTest::onCommand1Click()
{
    SkinLbl5->show();
    Twips::place(SkinLbl5, 480, 3360, 8535, 1455);
    SkinLabel3->hide();
    SkinLabel4->hide();
    SkinLabel5->hide();
    for (QWidget* shown : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                           static_cast<QWidget*>(Text6), static_cast<QWidget*>(CmdNext),
                           static_cast<QWidget*>(CmdBack)})
        shown->show();
    setCounter(QStringLiteral("0"));
    // The subject answers first: the focus goes to the answers, not the subject's boxes.
    focusAnswers();
    Command1->hide();
    Command5->show();
    // Every run begins at item 1; answers stored earlier show as the items are visited.
    setCounter(QStringLiteral("1"));
    placeAnswers(); // now that the answer frame shows its caption, the item number
}

void FrmTest::setCounter(const QString& text)
{
    Text6->setText(text);
}

void FrmTest::onText6Change()
{
    const QString counter = Text6->text();
    switch (Keying::classifyCounter(counter)) {
    case Keying::CounterStep::Restart:
        SkinLbl5->clear();
        setCounter(QStringLiteral("1"));
        return;
    case Keying::CounterStep::BelowStart:
        Notice(m_services, this, QStringLiteral("شروع"));
        setCounter(QStringLiteral("1"));
        return;
    case Keying::CounterStep::Rest:
        return;
    case Keying::CounterStep::PastEnd:
        commitOrReport();
        Notice(m_services, this, QStringLiteral("پايان"));
        setCounter(QString::number(Questionnaire::itemCount));
        return;
    case Keying::CounterStep::Item:
        // "07" and " 7" name item 7: the item is the number, so its question and answer are
        // always found.
        goToItem(Keying::counterValue(counter));
        return;
    }
}

void FrmTest::goToItem(int item)
{
    m_item = item;
    const QString wording = m_wordings.value(item - 1);
    Text17->setText(QString::number(item));
    Lbl1->setText(wording);
    SkinLbl5->setText(wording);
    showAnswer();
    Frame2->setTitle(QString::number(item));
    ShowChoice();
    // A focus among the answers follows the choice shown for the new item.
    if (Frame2->isAncestorOf(focusWidget()))
        focusAnswers();
}

void FrmTest::focusAnswers()
{
    QRadioButton* chosen = qobject_cast<QRadioButton*>(m_optionGroup->checkedButton());
    (chosen ? chosen : Option1)->setFocus(Qt::OtherFocusReason);
}

void FrmTest::chooseOption(int option)
{
    QRadioButton* button = options().at(option - 1);
    button->setFocus(Qt::OtherFocusReason);
    button->click();
}

bool FrmTest::answerByKey(const QKeyEvent& event)
{
    if (!Frame2->isVisible())
        return false;
    const QWidget* focus = focusWidget();
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
        || qobject_cast<const QTextEdit*>(focus))
        return false;
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false; // shortcuts stay shortcuts
    if (const int option = AnswerKeys::optionForText(event.text())) {
        chooseOption(option);
        return true;
    }
    if (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down) {
        const int chosen = m_optionGroup->checkedId();
        chooseOption(AnswerKeys::stepFrom(chosen, event.key() == Qt::Key_Down ? 1 : -1));
        return true;
    }
    return false;
}

bool FrmTest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && answerByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The hidden answer box shows the current item's step, as the window holds it.
void FrmTest::showAnswer()
{
    const int value = m_item == 0 ? 0 : m_answers.at(m_item);
    Text12->setText(value == 0 ? QString() : QString::number(value));
}

void FrmTest::ShowChoice()
{
    const int stored = m_item == 0 ? 0 : m_answers.at(m_item);
    const int option = Keying::ShowChoice(stored == 0 ? QString() : QString::number(stored),
                                          Text6->text());
    if (option == Keying::leaveAsIs)
        return;
    const QScopedValueRollback<bool> showing(m_showingChoice, true);
    if (option == Keying::clearAll) {
        m_optionGroup->setExclusive(false);
        for (QRadioButton* button : options())
            button->setChecked(false);
        m_optionGroup->setExclusive(true);
        return;
    }
    options().at(option - 1)->setChecked(true);
    StoreChoice(option);
}

// The chosen step, keyed by the counter's item, becomes the shown item's answer; it is stored
// at the next Back, Next, passing of the last item, or leaving.
void FrmTest::StoreChoice(int option)
{
    if (m_item == 0)
        return;
    const int value = Keying::StoreChoice(option, Text6->text()).toInt();
    if (value != m_answers.at(m_item)) {
        m_answers.set(m_item, value);
        m_pending.insert(m_item);
    }
    showAnswer();
}

void FrmTest::onOptionClick(int option)
{
    StoreChoice(option);
}

void FrmTest::onCmdBackClick()
{
    // An answer that could not be stored stays on screen: the next press tries again.
    if (commitOrReport())
        setCounter(QString::number(Keying::counterValue(Text6->text()) - 1));
}

void FrmTest::onCmdNextClick()
{
    if (commitOrReport())
        setCounter(QString::number(Keying::counterValue(Text6->text()) + 1));
}

void FrmTest::onCommand5Click()
{
    storeBeforeLeaving(true);
    accept();
}

void FrmTest::reject()
{
    // Closing by the close box keeps the answers chosen since they were last stored.
    storeBeforeLeaving(false);
    QDialog::reject();
}

Subject FrmTest::editedParticulars() const
{
    Subject edited = *m_particulars;
    const QList<QPair<QString*, QLineEdit*>> boxes = {
        {&edited.firstName, Text3}, {&edited.lastName, Text4},      {&edited.sex, Text10},
        {&edited.age, Text5},       {&edited.maritalStatus, Text11}, {&edited.education, Text7},
        {&edited.date, Text8},      {&edited.time, Text9}};
    for (const auto& [field, box] : boxes)
        *field = box->text();
    return edited;
}

StoreError FrmTest::storePending(bool withParticulars)
{
    Store& store = m_context.store();
    QList<int> items(m_pending.begin(), m_pending.end());
    std::sort(items.begin(), items.end());
    for (int item : items) {
        if (const StoreError error = store.saveAnswer(m_code, item, m_answers.at(item));
            error.failed())
            return error;
        m_pending.remove(item);
    }
    if (!withParticulars || !m_particulars)
        return StoreError::none();
    const Subject edited = editedParticulars();
    if (sameParticulars(edited, *m_particulars))
        return StoreError::none();
    if (const StoreError error = store.saveParticulars(edited); error.failed())
        return error;
    m_particulars = edited;
    return StoreError::none();
}

bool FrmTest::storeBeforeLeaving(bool withParticulars)
{
    for (;;) {
        const StoreError error = storePending(withParticulars);
        if (!error.failed())
            return true;
        if (error.kind == StoreError::Kind::NotFound) {
            // Deleted meanwhile (on another seat): trying again cannot store anything.
            m_services.messageBox(this, TestRunTexts::subjectGone(), AppContext::programTitle(),
                                  DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
            return false;
        }
        const QString question = error.report(TestRunTexts::answersNotStored())
            + QStringLiteral("\n\n") + TestRunTexts::retryOrLeave();
        if (m_services.messageBox(this, question, AppContext::programTitle(),
                                  DesktopServices::Icon::Warning, DesktopServices::Buttons::YesNo)
            != DesktopServices::Answer::Yes)
            return false;
        // A connection opened while the data could not be written stays read-only, even once
        // it can be written again: the next try opens a new one.
        m_context.store().reconnect();
    }
}

void FrmTest::keyPressEvent(QKeyEvent* event)
{
    if (answerByKey(*event))
        return;
    QDialog::keyPressEvent(event);
}

bool FrmTest::commitOrReport()
{
    const StoreError error = storePending(false);
    if (!error.failed())
        return true;
    // A connection opened while the data could not be written stays read-only: the next
    // try opens a new one.
    m_context.store().reconnect();
    m_services.messageBox(this,
                          error.kind == StoreError::Kind::NotFound
                              ? TestRunTexts::subjectGone()
                              : error.report(TestRunTexts::answersNotStored()),
                          AppContext::programTitle(),
                          DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
    return false;
}
