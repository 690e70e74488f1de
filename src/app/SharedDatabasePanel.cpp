/*
 * A modal dialog that edits this seat's shared-database address through SharedDatabaseSetup. The
 * constructor builds the form, fills it from the address in force, and connects the buttons. Test
 * runs the connection trial on a thread of its own and works only on copies of its inputs. Save
 * and Files change the stored connection, refresh the state label, and report in a message box.
 * m_setup holds a reference to m_seat, which the class declares before it, so the seat settings
 * exist when m_setup is constructed.
 */
#include "SharedDatabasePanel.h"

#include "AppContext.h"
#include "ColonCaption.h"
#include "DesktopServices.h"
#include "SharedDatabasePanelTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace {

// The form takes ownership of the label and box. The box keeps the given direction even though the
// dialog is right to left, and the label is the box's buddy so its mnemonic focuses it.
QLineEdit* addressBox(QFormLayout* form, const char* name, const QString& caption,
                      Qt::LayoutDirection direction = Qt::LeftToRight)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    // Names of servers, databases and users are Latin: typed left to right.
    box->setLayoutDirection(direction);
    box->setAccessibleName(caption);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    keepColonBesideBox(label);
    form->addRow(label, box);
    return box;
}

// autoDefault is off, so pressing Enter in a box does not click the first button of the dialog by
// itself.
QPushButton* button(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

SharedDatabasePanel::SharedDatabasePanel(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_setup(m_seat)
{
    setObjectName(QStringLiteral("SharedDatabasePanel"));
    setWindowTitle(SharedDatabasePanelTexts::title());
    // The whole page is right to left, and each address box overrides this with its own direction.
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    LabelState = new QLabel;
    LabelState->setObjectName(QStringLiteral("LabelState"));
    LabelState->setWordWrap(true);
    layout->addWidget(LabelState);

    auto* form = new QFormLayout;
    TextServer = addressBox(form, "TextServer", SharedDatabasePanelTexts::serverLabel());
    TextPort = addressBox(form, "TextPort", SharedDatabasePanelTexts::portLabel());
    // Five characters is enough for any port number up to 65535.
    TextPort->setMaxLength(5);
    TextDatabase = addressBox(form, "TextDatabase", SharedDatabasePanelTexts::databaseLabel());
    TextUser = addressBox(form, "TextUser", SharedDatabasePanelTexts::userLabel());
    TextPassword = addressBox(form, "TextPassword", SharedDatabasePanelTexts::passwordLabel());
    // The password box is never filled from the stored address, so it starts empty each time the
    // page opens.
    TextPassword->setEchoMode(QLineEdit::Password);
    layout->addLayout(form);
    auto* note = new QLabel(SharedDatabasePanelTexts::passwordNote());
    note->setWordWrap(true);
    layout->addWidget(note);
    CheckTls = new QCheckBox(SharedDatabasePanelTexts::verifiedTlsBox());
    CheckTls->setObjectName(QStringLiteral("CheckTls"));
    layout->addWidget(CheckTls);

    auto* buttons = new QHBoxLayout;
    CommandTest = button("CommandTest", SharedDatabasePanelTexts::testButton());
    CommandSave = button("CommandSave", SharedDatabasePanelTexts::saveButton());
    CommandFiles = button("CommandFiles", SharedDatabasePanelTexts::filesButton());
    CommandClose = button("CommandClose", SharedDatabasePanelTexts::closeButton());
    for (QPushButton* each : {CommandTest, CommandSave, CommandFiles, CommandClose})
        buttons->addWidget(each);
    layout->addLayout(buttons);

    // The address in force has no password, so only server, port, database, user and TLS are
    // shown.
    const SharedDatabaseAddress address = m_setup.current();
    TextServer->setText(address.host);
    TextPort->setText(address.port);
    TextDatabase->setText(address.database);
    TextUser->setText(address.user);
    // The box is ticked only for exactly "verify-full". typedAddress sets an sslMode only when the
    // box is ticked, so any other stored mode is not carried into a save.
    CheckTls->setChecked(address.sslMode == QLatin1String("verify-full"));
    showState();

    connect(CommandTest, &QPushButton::clicked, this, &SharedDatabasePanel::onTestClick);
    connect(CommandSave, &QPushButton::clicked, this, &SharedDatabasePanel::onSaveClick);
    connect(CommandFiles, &QPushButton::clicked, this, &SharedDatabasePanel::onFilesClick);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Each part is trimmed, and the password is left out. It reaches only the trial, in onTestClick.
SharedDatabaseAddress SharedDatabasePanel::typedAddress() const
{
    SharedDatabaseAddress address;
    address.host = TextServer->text().trimmed();
    address.port = TextPort->text().trimmed();
    address.database = TextDatabase->text().trimmed();
    address.user = TextUser->text().trimmed();
    if (CheckTls->isChecked())
        address.sslMode = QStringLiteral("verify-full");
    return address;
}

// This is called after each Save or Files, so the label follows the stored choice. The environment
// note is added below when KORVELIND_DATABASE is set, because that variable outranks the stored
// choice.
void SharedDatabasePanel::showState()
{
    QString state = m_setup.usesSharedDatabase() ? SharedDatabasePanelTexts::onShared()
                                                 : SharedDatabasePanelTexts::onFiles();
    if (m_setup.chosenByEnvironment())
        state += QLatin1Char('\n') + SharedDatabasePanelTexts::environmentWins();
    LabelState->setText(state);
}

// A fault shows a warning icon, and anything else an information icon. The title is always the
// program's.
void SharedDatabasePanel::say(const QString& text, bool fault)
{
    m_context.services().messageBox(this, text, AppContext::programTitle(),
                                    fault ? DesktopServices::Icon::Warning
                                          : DesktopServices::Icon::Information,
                                    DesktopServices::Buttons::Ok);
}

void SharedDatabasePanel::onTestClick()
{
    // On a thread of its own: a server that does not answer takes seconds to give up on, and
    // the page stays responsive meanwhile. The thread works on copies of what it needs, so
    // the page may be closed before it ends.
    CommandTest->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The fault text is shared between the thread, which writes it, and the finish handler, which
    // reads it. It lives as long as either of them holds it.
    auto fault = std::make_shared<QString>();
    QThread* trial = QThread::create(
        [fault, address = typedAddress(), password = TextPassword->text(), file = m_seat.file()] {
            SeatSettings seat(file);
            *fault = SharedDatabaseSetup(seat).test(address, password);
        });
    // The QThread object deletes itself after it finishes. The handler below has the page as its
    // context, so Qt drops it if the page is gone first.
    connect(trial, &QThread::finished, trial, &QObject::deleteLater);
    connect(trial, &QThread::finished, this, [this, fault] {
        CommandTest->setEnabled(true);
        unsetCursor();
        // An empty fault means the trial passed.
        say(fault->isEmpty() ? SharedDatabasePanelTexts::testPassed() : *fault, !fault->isEmpty());
    });
    trial->start();
}

// An address with a missing part is refused before anything is stored. The label is refreshed
// either way.
void SharedDatabasePanel::onSaveClick()
{
    const QString fault = m_setup.save(typedAddress());
    showState();
    say(fault.isEmpty() ? SharedDatabasePanelTexts::savedShared() : fault, !fault.isEmpty());
}

void SharedDatabasePanel::onFilesClick()
{
    // The stored connection is cleared. The change takes effect from the next start, like Save.
    const QString fault = m_setup.useFiles();
    showState();
    say(fault.isEmpty() ? SharedDatabasePanelTexts::savedFiles() : fault, !fault.isEmpty());
}
