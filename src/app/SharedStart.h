#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AppContext;
class Frm1;
class QThread;

// The start on a shared database: the main window is on screen first, and the connection is
// made and checked (Store::prepare) on a thread of its own meanwhile, so the window neither
// waits for the server nor freezes when the server does not answer. Until the store is ready
// the menu takes no clicks and the window does not close; then the title line gets the clinic's name. When the check fails,
// its message is shown over the window and the program ends.
class SharedStart : public QObject
{
    Q_OBJECT
public:
    SharedStart(AppContext& context, Frm1& window);
    // Waits for a check still running (the connection gives up within its time-out).
    ~SharedStart() override;

    void begin();
    bool isReady() const { return m_ready; }

signals:
    // The check ended: fault is empty when the store is ready.
    void finished(const QString& fault);

protected:
    // Holds the main window's close while the check runs: leaving opens windows that read
    // the store, which the check's thread holds until it ends.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPrepared();
    // After a failed check: says why, and when the address is the seat's own setting offers
    // the shared-database page (the program then ends with it). False when the program is to
    // end now.
    bool offerTheSharedDatabasePage();

    AppContext& m_context;
    QPointer<Frm1> m_window;
    QThread* m_thread = nullptr;
    QString m_fault;
    bool m_ready = false;
};
