#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Everything that blocks on the user or leaves the process goes through this interface,
// so every window can be driven in a test without a modal box stopping it.
class DesktopServices
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };
    enum class WindowState { Normal, Minimized, MinimizedWithFocus, Hidden };

    virtual ~DesktopServices() = default;

    // An ordinary message box; returns the button pressed.
    virtual Answer messageBox(QWidget* owner, const QString& text, const QString& title,
                              Icon icon = Icon::None, Buttons buttons = Buttons::Ok) = 0;
    // A modal OK-only box titled "پيام" that closes itself after delayMs unless confirmed first.
    // Returns when the box has closed.
    virtual void notice(QWidget* owner, const QString& text, int delayMs) = 0;
    // An input box; returns the text typed, or an empty text when cancelled.
    virtual QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                             const QString& defaultText = QString()) = 0;
    // File dialogs; return the chosen path or an empty text when cancelled.
    virtual QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& initialPath = QString()) = 0;
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& initialPath = QString()) = 0;
    // Hands an address or document to the desktop's default handler.
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program as a separate process without waiting; false when it cannot start.
    virtual bool startProgram(const QString& path, const QStringList& arguments = {},
                              WindowState state = WindowState::Normal) = 0;
    virtual void beep() = 0;
    // Ends the program (the event loop returns exitCode).
    virtual void endProgram(int exitCode = 0) = 0;
};
