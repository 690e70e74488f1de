/*
 * Declares the Qt-backed desktop services, where each override maps one service call to a Qt
 * dialog or helper. The dialog calls block until their dialog closes.
 */
#pragma once

#include "DesktopServices.h"

// The real desktop: Qt dialogs, QDesktopServices and QProcess.
class QtDesktopServices : public DesktopServices
{
public:
    // Returns the Answer matching the button the user pressed.
    Answer messageBox(QWidget* owner, const QString& text, const QString& title, Icon icon,
                      Buttons buttons) override;
    // Returns once OK is pressed or delayMs has passed.
    void notice(QWidget* owner, const QString& text, int delayMs) override;
    // Returns an empty string when the dialog is cancelled.
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    // Never asks about overwriting an existing file.
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    bool openUrl(const QString& url) override;
    // The window state is accepted but not used.
    bool startProgram(const QString& path, const QStringList& arguments,
                      WindowState state) override;
    void beep() override;
    void endProgram(int exitCode) override;
};
