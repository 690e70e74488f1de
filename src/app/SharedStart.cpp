#include "SharedStart.h"

#include "AppContext.h"
#include "DesktopServices.h"
#include "Frm1.h"
#include "SharedDatabasePanel.h"
#include "SharedDatabasePanelTexts.h"
#include "SharedDatabaseSetup.h"
#include "Skin.h"
#include "Store.h"

#include <QEvent>
#include <QFrame>
#include <QThread>

SharedStart::SharedStart(AppContext& context, Frm1& window)
    : m_context(context)
    , m_window(&window)
{
}

SharedStart::~SharedStart()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void SharedStart::begin()
{
    if (m_window) {
        m_window->Frame7->setEnabled(false);
        m_window->installEventFilter(this);
    }
    // The store is not touched on this thread until the check has ended: the connection it
    // opens is then handed over whole.
    Store& store = m_context.store();
    m_thread = QThread::create([this, &store] { m_fault = store.prepare(); });
    connect(m_thread, &QThread::finished, this, &SharedStart::onPrepared);
    m_thread->start();
}

bool SharedStart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && m_thread && m_thread->isRunning()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SharedStart::offerTheSharedDatabasePage()
{
    DesktopServices& services = m_context.services();
    // An address from KORVELIND_DATABASE is changed where it is set, not on the page.
    if (SharedDatabaseSetup::chosenByEnvironment() || !m_window) {
        services.messageBox(m_window, m_fault, AppContext::programTitle(),
                            DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return false;
    }
    // The address comes from this seat's settings: without the page, a wrong or outdated one
    // would end every start before the settings could be reached.
    if (services.messageBox(m_window,
                            m_fault + QStringLiteral("\n\n")
                                + SharedDatabasePanelTexts::changeAfterFailedStart(),
                            AppContext::programTitle(), DesktopServices::Icon::Critical,
                            DesktopServices::Buttons::YesNo)
        != DesktopServices::Answer::Yes)
        return false;
    // The choice made there takes effect at the next start; the program ends with the page.
    auto* page = new SharedDatabasePanel(m_context, m_window);
    page->setAttribute(Qt::WA_DeleteOnClose);
    connect(page, &QObject::destroyed, this, [this] { m_context.services().endProgram(1); });
    page->show();
    return true;
}

void SharedStart::onPrepared()
{
    if (!m_fault.isEmpty()) {
        if (m_window)
            m_window->setExitMode(Frm1::ExitMode::Silent);
        emit finished(m_fault);
        if (!offerTheSharedDatabasePage())
            m_context.services().endProgram(1);
        return;
    }
    m_ready = true;
    if (m_window) {
        const Stored<ClinicSettings> settings = m_context.store().clinicSettings();
        if (!settings.failed())
            m_window->SkinLabel1->setText(settings.value.name);
        m_window->Frame7->setEnabled(true);
    }
    emit finished(QString());
}
