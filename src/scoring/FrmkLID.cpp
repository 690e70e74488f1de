/*
 * The scoring window. The constructor opens record views on the main, settings and logo databases,
 * and builds four frames placed in twips: subject, buttons, results and help. It then binds the
 * hidden and visible boxes to fields, connects the buttons and runs onLoad. Command1 asks for a
 * code, filters the answer and subject views, checks that all 31 answers are present, computes six
 * scores and commits them to Adodc5's current row. It also records the code in Text5. Command6
 * prints a sheet only after that and only while the subject and score codes equal Text5. Closing
 * the window brings the main window back.
 */
#include "FrmkLID.h"
#include "FittedPicture.h"
#include "HiddenBox.h"

#include "AppContext.h"
#include "AsciiDigits.h"
#include "DesktopServices.h"
#include "Notice.h"
#include "BoundRecordView.h"
#include "ColonCaption.h"
#include "ReportNames.h"
#include "ResultReports.h"
#include "Scoring.h"
#include "ScoringTexts.h"
#include "SkinnedWindow.h"
#include "StoredTheme.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Every frame made here shares left 315 and width 9495 twips; only top and height vary.
QFrame* frame(QWidget* parent, const char* name, int top, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    Twips::place(f, 315, top, 9495, height);
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    // The accessible name equals the caption, so assistive tools announce the visible text.
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    return b;
}

// A caption label on the right of its box, announced as the box's name.
QLabel* caption(QWidget* parent, QWidget* box, const QString& text)
{
    auto* label = new QLabel(text, parent);
    // AlignAbsolute keeps AlignRight meaning the right edge even though the window's layout
    // direction is right-to-left.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setBuddy(box);
    box->setAccessibleName(text);
    return label;
}

// Where the manual lies on the vendor's web host.
const QString manualPath = QStringLiteral("/Soft/Korvelind/Korvelind2.pdf");

} // namespace

FrmkLID::FrmkLID(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmkLID"));
    // The window is deleted once it closes; closeEvent brings the main window back before that.
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(ScoringTexts::windowCaption());
    setFixedSize(Twips::toPixels(10110), Twips::toPixels(5700));

    // Adodc2 and Adodc4 both read Answer, and Adodc3 and Adodc5 both read IDE; each handler
    // filters only the view it uses.
    const QString main = m_context.mainDatabase();
    Adodc1 = new BoundRecordView(main, QStringLiteral("Theme"), this);
    Adodc2 = new BoundRecordView(main, QStringLiteral("Answer"), this);
    Adodc3 = new BoundRecordView(main, QStringLiteral("IDE"), this);
    Adodc4 = new BoundRecordView(main, QStringLiteral("Answer"), this);
    Adodc5 = new BoundRecordView(main, QStringLiteral("IDE"), this);
    Adodc13 = new BoundRecordView(m_context.settingsDatabase(), QStringLiteral("Theme"), this);
    Adodc21 = new BoundRecordView(m_context.logoDatabase(), QStringLiteral("Test"), this);

    // These boxes receive bound values: clinic name, address, answer code and score code. Text5 is
    // never bound; only onCommand1Click fills it.
    Text13 = hiddenBox(this, "Text13");
    Text16 = hiddenBox(this, "Text16");
    Text19 = hiddenBox(this, "Text19");
    Text20 = hiddenBox(this, "Text20");
    Text5 = hiddenBox(this, "Text5");
    Check1 = new QCheckBox(QStringLiteral("logo"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    Image2 = new FittedPicture(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // At 12000, 6000 the picture starts beyond the 10110 by 5700 window, so it is never seen, yet
    // it still holds the pixmap that logoPicture reads.
    Twips::place(Image2, 12000, 6000, 1253, 906); // outside the visible area

    // Building comes before binding because the bind calls below refer to the boxes, Txt3 holders
    // and score boxes these methods create.
    buildSubjectFrame();
    buildButtons();
    buildResults();
    buildHelp();

    Adodc1->bind(Text13, QStringLiteral("Name"));
    Adodc1->bind(Text16, QStringLiteral("Adress"));
    Adodc2->bind(Text19, QStringLiteral("Code"));
    // Txt3 holds 32 boxes made for n = 0 to 31, so Txt3.at(n) is the box named Txt3(n); the answer
    // fields named "1" to "31" go to boxes 1 to 31.
    for (int n = 1; n <= 31; ++n)
        Adodc2->bind(Txt3.at(n), QString::number(n));
    const QList<QPair<QLineEdit*, const char*>> subject = {
        {Text15, "Code"}, {Text3_3, "FName"}, {Text12, "LName"},  {Text10, "Jens"},
        {Text6, "Sen"},   {Text11, "Taahol"}, {Text7, "Tahsil"}, {Text8, "Date"},
        {Text9, "Time"}};
    for (const auto& [box, field] : subject)
        Adodc3->bind(box, QString::fromLatin1(field));
    // Box i binds to subscale i's field, so Scoring::subscales() must have at least as many
    // entries as scoreBoxes returns, which is six.
    const QList<QLineEdit*> scores = scoreBoxes();
    for (int i = 0; i < scores.size(); ++i)
        Adodc5->bind(scores.at(i), Scoring::subscales().at(i).field);
    Adodc5->bind(Text20, QStringLiteral("Code"));
    // The logo switch comes from the settings database; logoPicture uses the logo only while it is
    // checked.
    Adodc13->bind(Check1, QStringLiteral("check1"));
    Adodc21->bindPicture(Image2, QStringLiteral("Establishment_Logo"));

    // Command7 sits in the help frame and only hides that frame.
    connect(Command1, &QPushButton::clicked, this, &FrmkLID::onCommand1Click);
    connect(Command2, &QPushButton::clicked, this, &FrmkLID::onCommand2Click);
    connect(Command3, &QPushButton::clicked, this, &FrmkLID::onCommand3Click);
    connect(Command4, &QPushButton::clicked, this, &FrmkLID::onCommand4Click);
    connect(Command5, &QPushButton::clicked, this, &FrmkLID::onCommand5Click);
    connect(Command6, &QPushButton::clicked, this, &FrmkLID::onCommand6Click);
    connect(Command7, &QPushButton::clicked, this, &FrmkLID::onCommand7Click);
    connect(Command8, &QPushButton::clicked, this, &FrmkLID::onCommand8Click);
    // Command4 is the cancel button: Esc closes the window, also while the help is shown.
    SkinnedWindow::escapePresses(this, Command4);

    // onLoad runs last, so the views open with every binding and connection already in place.
    onLoad();
}

void FrmkLID::buildSubjectFrame()
{
    Frame5 = frame(this, "Frame5", 270, 2115);
    QFont font(QStringLiteral("Arial"), 12, QFont::Bold);
    auto box = [this, &font](const char* name) {
        auto* b = new QLineEdit(Frame5);
        b->setObjectName(QLatin1String(name));
        b->setFont(font);
        b->setAlignment(Qt::AlignCenter);
        return b;
    };
    Text15 = box("Text15");
    Text3_3 = box("Text3(3)");
    Text12 = box("Text12");
    Text10 = box("Text10");
    Text6 = box("Text6");
    Text6->setMaxLength(3);
    Text11 = box("Text11");
    Text7 = box("Text7");
    Text8 = box("Text8");
    Text9 = box("Text9");
    // Three columns of three, the first column at the right; each caption right of its box.
    const QList<QPair<QLineEdit*, QString>> boxes = {
        {Text15, ScoringTexts::capCode()},     {Text3_3, ScoringTexts::capFName()},
        {Text12, ScoringTexts::capLName()},    {Text10, ScoringTexts::capSex()},
        {Text6, ScoringTexts::capAge()},       {Text11, ScoringTexts::capMarital()},
        {Text7, ScoringTexts::capEducation()}, {Text8, ScoringTexts::capDate()},
        {Text9, ScoringTexts::capTime()}};
    // With three per column, i = 4 (age) gives column 1 and row 1. That makes right = 9375 - 3105
    // = 6270 and top = 180 + 630 = 810. The label spans 4710 to 6270 and the box spans 3240 to
    // 4680, leaving a 30-twip gap.
    for (int i = 0; i < boxes.size(); ++i) {
        const int column = i / 3;
        const int row = i % 3;
        const int right = 9375 - column * 3105;
        const int top = 180 + row * 630;
        QLabel* label = caption(Frame5, boxes[i].first, boxes[i].second);
        keepColonBesideBox(label);
        label->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        Twips::place(label, right - 1560, top, 1560, 450);
        Twips::place(boxes[i].first, right - 1560 - 1470, top, 1440, 450);
    }
}

void FrmkLID::buildButtons()
{
    Frame1 = frame(this, "Frame1", 2385, 1155);
    Command1 = button(Frame1, "Command1", ScoringTexts::chooseSubjectButton());
    Command6 = button(Frame1, "Command6", ScoringTexts::printChosenButton());
    Command3 = button(Frame1, "Command3", ScoringTexts::printAllButton());
    Command2 = button(Frame1, "Command2", ScoringTexts::showHelpButton());
    Command5 = button(Frame1, "Command5", ScoringTexts::downloadManualButton());
    Command8 = button(Frame1, "Command8", ScoringTexts::downloadVideoButton());
    Command4 = button(Frame1, "Command4", ScoringTexts::exitButton());
    // Two rows, right to left: the print and scoring actions above, help and links below.
    const QList<QPushButton*> top = {Command1, Command6, Command3, Command2};
    // Each slot is 2310 wide, a 2250 button plus a 60 gap, counted leftward from 9375. i = 0
    // starts at 7065 and i = 3 at 135.
    for (int i = 0; i < top.size(); ++i)
        Twips::place(top[i], 9495 - 120 - (i + 1) * 2310, 120, 2250, 435);
    const QList<QPushButton*> bottom = {Command5, Command8, Command4};
    // The bottom row aligns Command5 under Command1 at 7065. Command8 is wider (3330) and starts
    // 3390 further left, at 3675. The exit button sits at the far left, 180.
    Twips::place(bottom[0], 9495 - 120 - 2310, 600, 2250, 435);
    Twips::place(bottom[1], 9495 - 120 - 2310 - 3390, 600, 3330, 435);
    Twips::place(bottom[2], 180, 600, 2250, 435);
}

void FrmkLID::buildResults()
{
    Frame3 = frame(this, "Frame3", 3555, 1860);
    QFont scoreFont(QStringLiteral("Arial"), 21.75, QFont::Bold);
    const QList<const char*> names = {"Text2", "Text17", "Text23", "Text26", "Text29", "Text4"};
    QList<QLineEdit*> boxes;
    // Six slots 1582 wide run leftward from 9495. For i = 0 the box is centred at 9495 - 1582 +
    // 937 / 2 = 8381, and the label starts at 7963.
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QLineEdit(Frame3);
        box->setObjectName(QLatin1String(names[i]));
        box->setReadOnly(true);
        box->setFont(scoreFont);
        box->setAlignment(Qt::AlignCenter);
        const int slotRight = 9495 - i * 1582;
        // Captions come from the subscales in the same order scoreBoxes and the bindings use, so
        // caption i labels score i.
        QLabel* label = caption(Frame3, box, Scoring::subscales().at(i).caption);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(QFont(QStringLiteral("B Nazanin"), 12, QFont::Bold));
        Twips::place(label, slotRight - 1532, 240, 1482, 480);
        Twips::place(box, slotRight - 1582 + (1582 - 645) / 2, 840, 645, 630);
        boxes << box;
    }
    Text2 = boxes[0];
    Text17 = boxes[1];
    Text23 = boxes[2];
    Text26 = boxes[3];
    Text29 = boxes[4];
    Text4 = boxes[5];
    // The answer holders lie below the frame's visible area.
    for (int n = 0; n <= 31; ++n) {
        auto* holder = new QLineEdit(Frame3);
        holder->setObjectName(QStringLiteral("Txt3(%1)").arg(n));
        holder->setAccessibleName(holder->objectName());
        holder->setReadOnly(true);
        Twips::place(holder, 120 + (n % 16) * 580, 2000 + (n / 16) * 400, 555, 375);
        Txt3 << holder;
    }
    // The results frame stays hidden until a code is scored successfully; every failure in
    // onCommand1Click hides it again.
    Frame3->hide();
}

void FrmkLID::buildHelp()
{
    // This frame is not placed here; onLoad places and raises it. It fills its own background so
    // that, once shown, it covers the controls beneath it.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setAutoFillBackground(true);
    Text21 = new QPlainTextEdit(Frame2);
    Text21->setObjectName(QStringLiteral("Text21"));
    Text21->setAccessibleName(QStringLiteral("Text21"));
    Text21->setReadOnly(true);
    Text21->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text21->setFont(QFont(QStringLiteral("Arabic Transparent"), 18, QFont::Bold));
    // Green text whatever the skin says.
    Text21->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0, 192, 0); }"));
    QTextOption option = Text21->document()->defaultTextOption();
    // Combined with the right-to-left direction, this keeps each help line right-aligned whatever
    // the widget's layout direction.
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    Text21->document()->setDefaultTextOption(option);
    const QStringList lines = ScoringTexts::helpLines();
    // Each help line ends with CR LF, including the last.
    Text21->setPlainText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    Command7 = button(Frame2, "Command7", ScoringTexts::helpExitButton());
    Twips::place(Text21, 120, 120, 7395, 4095);
    // This centres the button in the 7635-wide frame: (7635 - 1500) / 2 = 3067.
    Twips::place(Command7, (7635 - 1500) / 2, 4320, 1500, 450);
    Frame2->hide();
}

QList<QLineEdit*> FrmkLID::scoreBoxes() const
{
    return {Text2, Text17, Text23, Text26, Text29, Text4};
}

QString FrmkLID::trainingVideoUrl()
{
    return QStringLiteral("https://video.example.com/Korvelind/training-360p.mp4");
}

DesktopServices& FrmkLID::services() const
{
    return m_context.services();
}

// Moves the window, opens all seven views and applies the stored skin. It then positions the help
// frame over the others; the help frame stays hidden until Command2.
void FrmkLID::onLoad()
{
    Twips::move(this, 2340, 765);
    for (RecordView* view : {Adodc1, Adodc2, Adodc3, Adodc4, Adodc5, Adodc13, Adodc21})
        view->open();
    SkinnedWindow::dress(Skin1, this, StoredTheme::read(m_context.store()), m_context.programFolder());
    Twips::place(Frame2, 1380, 225, 7635, 4935);
    Frame2->raise();
}

void FrmkLID::onCommand1Click()
{
    // Codes are stored in ASCII digits without surrounding blanks and looked up the same way.
    const QString code =
        asciiDigits(services().inputBox(this, ScoringTexts::inputPrompt(), ScoringTexts::inputTitle()))
            .trimmed();
    // An input that is blank after trimming, or a cancelled prompt that returns empty text, stops
    // here before any view is filtered.
    if (code.isEmpty()) {
        Notice(services(), this, ScoringTexts::noCode());
        return;
    }
    const QString codeField = QStringLiteral("Code");
    Adodc2->reread();
    Adodc2->setFilter(codeField, code);
    Adodc3->setFilter(codeField, code);
    // The checks run in a fixed order: an answer row exists, all 31 answers are filled, then a
    // subject row exists. Each failure hides Frame3 so that no earlier scores remain on show.
    if (Adodc2->rowCount() == 0) {
        Notice(services(), this, ScoringTexts::noSubject());
        Frame3->hide();
        return;
    }
    // The answers come from the answer row itself; the bound Txt3 boxes only show them.
    QStringList answers;
    for (int n = 1; n <= 31; ++n)
        answers << Adodc2->text(QString::number(n));
    // The list is empty only when no item is missing; otherwise it names the missing items in the
    // warning.
    const QString missing = Scoring::missingItemsList(answers);
    if (!missing.isEmpty()) {
        services().messageBox(this, Scoring::missingItemsMessage(missing),
                              ScoringTexts::errorTitle(), DesktopServices::Icon::Warning,
                              DesktopServices::Buttons::Ok);
        Frame3->hide();
        return;
    }
    // Answers without a subject row have nowhere to store their scores.
    if (Adodc3->rowCount() == 0) {
        Notice(services(), this, ScoringTexts::noSubject());
        Frame3->hide();
        return;
    }
    Frame3->show();
    Adodc3->setFilter(codeField, code);
    Adodc5->setFilter(codeField, code);
    // Text5 receives the code before the scores are written; onCommand6Click compares against it.
    Text5->setText(code);
    const QStringList sums = Scoring::scores(answers);
    const QList<QLineEdit*> boxes = scoreBoxes();
    // Scoring::scores must return at least six values, since score i goes to box i.
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setText(sums.at(i));
    // The stored value is read back from each box and trimmed, so the row holds what is shown,
    // minus surrounding blanks.
    for (int i = 0; i < boxes.size(); ++i)
        Adodc5->setField(Scoring::subscales().at(i).field, boxes.at(i)->text().trimmed());
    // A refused write is reported, never announced as stored.
    if (!Adodc5->hasCurrent() || !Adodc5->commit()) {
        services().messageBox(this, Adodc5->failureReport(ScoringTexts::scoresNotStored()),
                              ScoringTexts::errorTitle(),
                              DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return;
    }
    Notice(services(), this, ScoringTexts::scoredNotice());
}

void FrmkLID::onCommand2Click()
{
    Frame2->show();
    Frame2->raise();
}

void FrmkLID::onCommand7Click()
{
    Frame2->hide();
}

// Returns an empty image when the logo switch is off or no picture was loaded; otherwise it
// returns the logo as a QImage.
QImage FrmkLID::logoPicture() const
{
    if (!Check1->isChecked())
        return QImage();
    const QPixmap picture = Image2->pixmap();
    return picture.isNull() ? QImage() : picture.toImage();
}

void FrmkLID::onCommand3Click()
{
    // The table covers every subject, since both filters passed to tableRows are empty. The clinic
    // name is passed by address, and the title and file name come from today's date.
    const QString name = Text13->text();
    Report::Document document =
        ResultReports::tableDocument(ResultReports::tableRows(m_context, {}, {}), &name,
                                     Text16->text(), logoPicture());
    ReportNames::apply(document, ReportNames::allSubjects(QDate::currentDate()));
    ResultReports::show(std::move(document), services());
}

void FrmkLID::onCommand6Click()
{
    // Printing needs a subject scored in this window first.
    if (Text5->text().isEmpty()) {
        Notice(services(), this, ScoringTexts::printFirst(), 2000);
        return;
    }
    // The sheet never joins one subject's particulars to another's scores.
    if (Text15->text().trimmed().compare(Text5->text().trimmed(), Qt::CaseInsensitive) != 0
        || Text20->text().trimmed().compare(Text5->text().trimmed(), Qt::CaseInsensitive) != 0) {
        services().messageBox(this, ScoringTexts::mixedSubjects(), ScoringTexts::errorTitle(),
                              DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return;
    }
    // The keys name the sheet's labels, and each value is the text shown in the matching box or
    // field.
    const QHash<QString, QString> values = {
        {QStringLiteral("Label15"), Text15->text()},
        // The sheet's "group" caption prints the subject's group.
        {QStringLiteral("Label16"), Adodc3->text(QStringLiteral("Group"))},
        {QStringLiteral("Label19"), Text6->text()},
        {QStringLiteral("Label20"), Text10->text()},
        {QStringLiteral("Label21"), Text11->text()},
        {QStringLiteral("Label22"), Text7->text()},
        {QStringLiteral("Label23"), Text2->text()},
        {QStringLiteral("Label24"), Text17->text()},
        {QStringLiteral("Label25"), Text23->text()},
        {QStringLiteral("Label26"), Text26->text()},
        {QStringLiteral("Label27"), Text29->text()},
        {QStringLiteral("Label28"), Text4->text()},
        {QStringLiteral("Label29"), Text16->text()},
    };
    ResultReports::show(
        ResultReports::sheetDocument(m_context, values, Adodc1->rowCount(), logoPicture()),
        services());
    Adodc1->reread();
}

void FrmkLID::onCommand4Click()
{
    close();
}

void FrmkLID::onCommand5Click()
{
    // The manual's address is the host from the context followed by the fixed path.
    services().openUrl(m_context.vendorHost() + manualPath);
}

void FrmkLID::onCommand8Click()
{
    services().openUrl(trainingVideoUrl());
}

void FrmkLID::closeEvent(QCloseEvent* event)
{
    // The event is accepted, so the window closes and, through WA_DeleteOnClose, is deleted after
    // the main window is shown.
    event->accept();
    m_context.showMainWindow();
}
