/*
 * Edits the stored wording of one question at a time, in a panel of the main window. The number
 * box drives the panel: each change of its text sets m_item and shows that question's wording from
 * m_wordings. m_wordings is a copy of the store's wordings, read afresh by open and by cancel.
 * Save writes the wording box to the store for m_item, then updates the copy so that coming back
 * to the number shows the saved text. Open and cancel both set the number back to 1.
 */
#include "QuestionEditorPanel.h"

#include "AppContext.h"
#include "AsciiDigits.h"
#include "ColonCaption.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "Notice.h"
#include "QuestionNumber.h"
#include "SettingsTexts.h"
#include "Store.h"
#include "Twips.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

QuestionEditorPanel::QuestionEditorPanel(Frm1& main)
    : QFrame(&main)
    , m_main(main)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    setLayoutDirection(Qt::RightToLeft);
    Twips::place(this, 1215, 540, 7050, 3060);

    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(14.25);
    boxFont.setBold(true);

    SkinLabel7 = new SkinLabel(SettingsTexts::questionNumberLabel(), this);
    SkinLabel7->setObjectName(QStringLiteral("SkinLabel7"));
    keepColonBesideBox(SkinLabel7);
    Twips::place(SkinLabel7, 5160, 240, 1650, 450);

    Text18 = new QLineEdit(this);
    Text18->setObjectName(QStringLiteral("Text18"));
    Text18->setFrame(false);
    Text18->setAlignment(Qt::AlignCenter);
    Text18->setFont(boxFont);
    Text18->setAccessibleName(SettingsTexts::questionNumberLabel());
    // The buddy lets the label's mnemonic move focus into the number box.
    SkinLabel7->setBuddy(Text18);
    Twips::place(Text18, 4200, 240, 900, 450);

    Text21 = new QPlainTextEdit(this);
    Text21->setObjectName(QStringLiteral("Text21"));
    Text21->setFont(boxFont);
    Text21->setLayoutDirection(Qt::RightToLeft);
    Text21->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text21->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text21->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The document's default option, not the widget's direction alone, is what lays each paragraph
    // out right-aligned and right to left.
    QTextOption option = Text21->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    Text21->document()->setDefaultTextOption(option);
    Text21->setAccessibleName(QStringLiteral("متن سوال"));
    Twips::place(Text21, 240, 810, 6570, 1530);

    Command16 = new QPushButton(SettingsTexts::questionSaveButton(), this);
    Command16->setObjectName(QStringLiteral("Command16"));
    Twips::place(Command16, 3660, 2460, 1500, 450);
    Command15 = new QPushButton(SettingsTexts::questionCancelButton(), this);
    Command15->setObjectName(QStringLiteral("Command15"));
    Twips::place(Command15, 1890, 2460, 1500, 450);

    connect(Text18, &QLineEdit::textChanged, this, &QuestionEditorPanel::onText18Change);
    connect(Command16, &QPushButton::clicked, this, &QuestionEditorPanel::onCommand16Click);
    connect(Command15, &QPushButton::clicked, this, &QuestionEditorPanel::onCommand15Click);
}

void QuestionEditorPanel::readWordings()
{
    // Read on use, not at start: the editor is seldom opened. Unreadable wordings show as
    // empty; a save still stores and says why when it cannot.
    m_wordings = m_main.context().store().questionWordings().value;
}

void QuestionEditorPanel::showWording()
{
    // QStringList::value gives an empty string for an index past the end, so a number beyond the
    // stored list (say 9 of 5) shows an empty box.
    const QString wording = m_item > 0 ? m_wordings.value(m_item - 1) : QString();
    // setPlainText resets the cursor and the undo history, so it is skipped when the text would
    // not change.
    if (Text21->toPlainText() != wording)
        Text21->setPlainText(wording);
}

void QuestionEditorPanel::open()
{
    readWordings();
    Twips::place(this, 1215, 540, 7050, 3060);
    show();
    raise();
    // Setting the box to the "1" it already holds raises no textChanged, so the handler is called
    // directly to show question 1.
    if (Text18->text() == QLatin1String("1"))
        onText18Change(Text18->text()); // select question 1 afresh, as a change would
    else
        Text18->setText(QStringLiteral("1"));
}

void QuestionEditorPanel::onText18Change(const QString& text)
{
    // An emptied box means question 1; setting it comes back here with "1".
    if (text.isEmpty()) {
        Text18->setText(QStringLiteral("1"));
        return;
    }
    // The number is read as typed, in ASCII digits: "۱" selects question 1, "01" or " 1"
    // select none.
    m_item = QuestionNumber::fromText(asciiDigits(text));
    showWording();
}

void QuestionEditorPanel::onCommand16Click()
{
    DesktopServices& services = m_main.services();
    // A number that selects no question (m_item 0) never reaches the store and takes the not-found
    // path.
    const StoreError error = m_item > 0
        ? m_main.context().store().saveQuestionWording(m_item, Text21->toPlainText())
        : StoreError::of(StoreError::Kind::NotFound);
    if (error.kind == StoreError::Kind::NotFound) {
        // No question has this number: store nothing and keep the typed wording in the box.
        services.messageBox(&m_main,
                            SettingsTexts::noSuchQuestion().arg(Text18->text()),
                            AppContext::programTitle(), DesktopServices::Icon::Warning,
                            DesktopServices::Buttons::Ok);
        return;
    }
    if (error.failed()) {
        services.messageBox(&m_main, error.report(SettingsTexts::questionNotStored()),
                            AppContext::programTitle(), DesktopServices::Icon::Critical,
                            DesktopServices::Buttons::Ok);
        return;
    }
    // m_item is at least 1 here, since 0 returned above; question 3 in a list of 5 updates index
    // 2, and a question past the list's end leaves the copy as read.
    if (m_item <= m_wordings.size())
        m_wordings[m_item - 1] = Text21->toPlainText();
    Notice(services, &m_main, SettingsTexts::savedNotice());
}

void QuestionEditorPanel::onCommand15Click()
{
    // Drops unsaved wording; the editor comes back on question 1.
    readWordings();
    hide();
    if (Text18->text() == QLatin1String("1"))
        onText18Change(Text18->text());
    else
        Text18->setText(QStringLiteral("1"));
}
