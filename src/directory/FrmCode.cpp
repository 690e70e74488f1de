#include "FrmCode.h"

#include "AppContext.h"
#include "ColonCaption.h"
#include "DesktopServices.h"
#include "FrmCodeTexts.h"
#include "Notice.h"
#include "ResultReports.h"
#include "ReplaceQuestion.h"
#include "Store.h"
#include "SubjectCode.h"
#include "SubjectCsv.h"
#include "SubjectList.h"
#include "SkinnedWindow.h"
#include "StoredTheme.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTableView>

namespace {

// The name the save dialog offers for the subject list.
const QString csvDefaultName = QStringLiteral("Korvelind.csv");

// A filter box: editable, and nothing typed is ever added to its list.
QComboBox* filterBox(QWidget* parent, const char* name, SkinLabel* caption)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // The typed text itself is the filter value; no completion may change it.
    box->setCompleter(nullptr);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(12);
    caption->setBuddy(box);
    box->setAccessibleName(caption->text());
    return box;
}

SkinLabel* caption(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new SkinLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    keepColonBesideBox(label);
    return label;
}

} // namespace

FrmCode::FrmCode(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FrmCode"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(FrmCodeTexts::caption());
    setFixedSize(Twips::toPixels(9600), Twips::toPixels(6600));

    Adodc2 = new SubjectList(m_context.store(), this);

    buildGrid();
    buildFilters();
    buildButtons();
    formLoad();
}

FrmCode::~FrmCode()
{
    // The subject list goes before the boxes that show it; nothing filters meanwhile.
    m_filtering = true;
}

DesktopServices& FrmCode::services() const
{
    return m_context.services();
}

void FrmCode::buildGrid()
{
    DataGrid1Caption = new QLabel(FrmCodeTexts::gridCaption(), this);
    DataGrid1Caption->setObjectName(QStringLiteral("DataGrid1Caption"));
    DataGrid1Caption->setAlignment(Qt::AlignCenter);
    DataGrid1Caption->setFrameShape(QFrame::StyledPanel);
    QFont bold = DataGrid1Caption->font();
    bold.setBold(true);
    DataGrid1Caption->setFont(bold);
    Twips::place(DataGrid1Caption, 240, 720, 9120, 330);

    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setAccessibleName(FrmCodeTexts::gridCaption());
    DataGrid1Caption->setBuddy(DataGrid1);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setAlternatingRowColors(true);
    DataGrid1->verticalHeader()->hide();
    DataGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataGrid1->verticalHeader()->setDefaultSectionSize(Twips::toPixels(330));
    DataGrid1->setModel(Adodc2);
    QHeaderView* header = DataGrid1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(SubjectList::CodeColumn, Twips::toPixels(1350));
    header->resizeSection(SubjectList::FNameColumn, Twips::toPixels(2550));
    header->resizeSection(SubjectList::LNameColumn, Twips::toPixels(3000));
    DataGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header->setStretchLastSection(true);
    Twips::place(DataGrid1, 240, 1050, 9120, 3450);
}

void FrmCode::buildFilters()
{
    SkinLabel21_1 = caption(this, "SkinLabel21(1)", FrmCodeTexts::labelFName());
    DataCombo6 = filterBox(this, "DataCombo6", SkinLabel21_1);
    DataCombo6->setModel(Adodc2);
    DataCombo6->setModelColumn(SubjectList::FNameColumn);
    Twips::place(SkinLabel21_1, 8280, 195, 1080, 330);
    Twips::place(DataCombo6, 6360, 180, 1860, 360);

    SkinLabel21_0 = caption(this, "SkinLabel21(0)", FrmCodeTexts::labelLName());
    DataCombo1 = filterBox(this, "DataCombo1", SkinLabel21_0);
    DataCombo1->setModel(Adodc2);
    DataCombo1->setModelColumn(SubjectList::LNameColumn);
    Twips::place(SkinLabel21_0, 4980, 195, 1320, 330);
    Twips::place(DataCombo1, 3060, 180, 1860, 360);

    SkinLabel21_2 = caption(this, "SkinLabel21(2)", FrmCodeTexts::labelGroup());
    Combo3 = filterBox(this, "Combo3", SkinLabel21_2);
    Combo3->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                      QStringLiteral("G")});
    Twips::place(SkinLabel21_2, 2100, 195, 900, 330);
    Twips::place(Combo3, 240, 180, 1800, 360);

    // Typing and picking from the list both filter; picking raises both, and the second run
    // of the same filter changes nothing.
    const QList<std::pair<QComboBox*, SubjectField>> filters = {
        {DataCombo6, SubjectField::FirstName},
        {DataCombo1, SubjectField::LastName},
        {Combo3, SubjectField::Group},
    };
    for (const auto& [box, field] : filters) {
        QComboBox* source = box;
        const SubjectField filtered = field;
        connect(source, &QComboBox::editTextChanged, this,
                [this, source, filtered] { applyFilter(source, filtered); });
        connect(source, &QComboBox::activated, this,
                [this, source, filtered] { applyFilter(source, filtered); });
    }
}

void FrmCode::buildButtons()
{
    Frame1 = new QGroupBox(FrmCodeTexts::deleteFrame(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAlignment(Qt::AlignHCenter);
    Twips::place(Frame1, 4560, 4680, 4800, 1680);

    SkinLabel1 = caption(Frame1, "SkinLabel1", FrmCodeTexts::deletePrompt());
    SkinLabel1->setAlignment(Qt::AlignCenter);
    Twips::place(SkinLabel1, 240, 330, 4320, 330);

    Text5 = new QLineEdit(Frame1);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setAlignment(Qt::AlignCenter);
    SkinLabel1->setBuddy(Text5);
    Text5->setAccessibleName(FrmCodeTexts::deletePrompt());
    Twips::place(Text5, 1200, 720, 2400, 375);

    Command2 = new QPushButton(FrmCodeTexts::deleteButton(), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Twips::place(Command2, 1560, 1170, 1680, 405);
    connect(Command2, &QPushButton::clicked, this, &FrmCode::onCommand2Click);

    Command1 = new QPushButton(FrmCodeTexts::printButton(), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Twips::place(Command1, 1980, 5280, 2340, 495);
    connect(Command1, &QPushButton::clicked, this, &FrmCode::onCommand1Click);

    Command6 = new QPushButton(FrmCodeTexts::exitButton(), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Twips::place(Command6, 240, 5280, 1560, 495);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    SkinnedWindow::escapePresses(this, Command6);

    Command7 = new QPushButton(FrmCodeTexts::exportButton(), this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Twips::place(Command7, 1980, 4740, 2340, 495);
    connect(Command7, &QPushButton::clicked, this, &FrmCode::onCommand7Click);
}

void FrmCode::formLoad()
{
    Twips::move(this, 2340, 765);
    SkinnedWindow::dress(Skin1, this, StoredTheme::read(m_context.store()), m_context.programFolder());
    // Every opening starts with the whole table in the grid and all boxes empty.
    readList([this] { Adodc2->reread(); }, {QString(), QString(), QString()});
}

void FrmCode::readList(const std::function<void()>& read, const QStringList& boxTexts)
{
    QScopedValueRollback<bool> guard(m_filtering, true);
    QComboBox* boxes[] = {DataCombo6, DataCombo1, Combo3};
    QList<int> cursors;
    for (QComboBox* box : boxes)
        cursors << box->lineEdit()->cursorPosition();
    read();
    // Reading the list anew makes a combo box select its first entry; each box shows the
    // text it is meant to show instead, with the cursor where it was.
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setCurrentIndex(-1);
        boxes[i]->setEditText(boxTexts.value(i));
        boxes[i]->lineEdit()->setCursorPosition(cursors[i]);
    }
}

QStringList FrmCode::boxTexts() const
{
    return {DataCombo6->currentText(), DataCombo1->currentText(), Combo3->currentText()};
}

void FrmCode::applyFilter(QComboBox* source, SubjectField field)
{
    // Setting the boxes' texts raises their own signals; they are part of this action.
    if (m_filtering)
        return;
    const QString value = source->currentText();
    QStringList texts{QString(), QString(), QString()};
    texts[source == DataCombo6 ? 0 : source == DataCombo1 ? 1 : 2] = value;
    readList([&] { Adodc2->setFilter(field, value); }, texts);
}

void FrmCode::onCommand2Click()
{
    // Codes are stored in ASCII digits without surrounding blanks and looked up the same way.
    const QString code = SubjectCodeText(Text5->text());
    if (code.isEmpty()) {
        Notice(services(), this, FrmCodeTexts::noCode());
        return;
    }
    const Stored<Subject> found = m_context.store().subject(code);
    if (found.failed()) {
        if (found.error.kind == StoreError::Kind::NotFound)
            Notice(services(), this, FrmCodeTexts::unknownCode());
        else
            services().messageBox(this, found.error.report(FrmCodeTexts::lookUpFailed()),
                                  FrmCodeTexts::errorTitle(), DesktopServices::Icon::Warning,
                                  DesktopServices::Buttons::Ok);
        return;
    }
    const Subject& subject = found.value;
    // The subject is named under the question, so a slip of one digit is seen before Yes.
    const QString question = FrmCodeTexts::confirmDelete() + QLatin1Char('\n')
                             + FrmCodeTexts::deletedSubjectLine().arg(
                                 subject.code, subject.firstName, subject.lastName);
    const auto answer = services().messageBox(this, question,
                                              AppContext::programTitle(),
                                              DesktopServices::Icon::None,
                                              DesktopServices::Buttons::YesNo);
    if (answer != DesktopServices::Answer::Yes) {
        refreshList();
        return;
    }
    const QString error = deleteSubject(subject.code);
    if (!error.isEmpty()) {
        refreshList();
        services().messageBox(this, error, FrmCodeTexts::errorTitle(),
                              DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return;
    }
    Notice(services(), this, FrmCodeTexts::deleted());
    Text5->clear();
    Text5->setFocus();
    // The boxes keep their texts, so the filter they show stays in force.
    refreshList();
}

void FrmCode::refreshList()
{
    readList([this] { Adodc2->refresh(); }, boxTexts());
}

QString FrmCode::deleteSubject(const QString& code)
{
    const QString notDeleted = FrmCodeTexts::notDeleted();
    // A subject whose answer row is missing is still deleted, so the directory can be put
    // right; the missing row is then reported. A look-up that failed is no missing row:
    // nothing is deleted then.
    const Stored<Answers> answers = m_context.store().answers(code);
    const bool answerRowMissing = answers.error.kind == StoreError::Kind::NotFound;
    if (answers.failed() && !answerRowMissing)
        return answers.error.report(notDeleted);
    if (const StoreError error = m_context.store().deleteSubject(code); error.failed())
        return error.report(notDeleted);
    return answerRowMissing ? FrmCodeTexts::noAnswerRow().arg(code) : QString();
}

void FrmCode::onCommand1Click()
{
    if (Combo3->currentText().isEmpty()) {
        Notice(services(), this, FrmCodeTexts::noGroup());
        return;
    }
    // The group filter is the one in force while the group box has text: every other filter
    // empties it.
    ResultReports::showTable(m_context, this, QStringLiteral("Group"), Combo3->currentText());
}

void FrmCode::onCommand7Click()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = services().saveFileName(this, FrmCodeTexts::exportButton(),
                                           FrmCodeTexts::csvFilter(),
                                           QDir(folder).filePath(csvDefaultName));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (!mayReplaceFile(services(), this, path, FrmCodeTexts::exportButton()))
        return;
    // The subjects the grid shows: all of them, or those of the filter in force.
    SubjectCsv csv(m_context);
    // The window repaints while a long list is written; clicks and keys wait until it is done.
    csv.setServe([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    Command7->setEnabled(false);
    const bool written = csv.write(path, Adodc2->filter());
    Command7->setEnabled(true);
    if (!written) {
        services().messageBox(this,
                              FrmCodeTexts::exportFailed().arg(QDir::toNativeSeparators(path),
                                                               csv.lastError()),
                              FrmCodeTexts::errorTitle(), DesktopServices::Icon::Warning,
                              DesktopServices::Buttons::Ok);
        return;
    }
    Notice(services(), this, FrmCodeTexts::exported().arg(csv.rowsWritten()));
}

void FrmCode::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.showMainWindow();
}
