#pragma once

#include "DesktopServices.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Desktop services for tests: answers from queues, records every call, never blocks.
class ScriptedDesktopServices : public DesktopServices
{
public:
    enum class Kind { MessageBox, Notice, InputBox, OpenFile, SaveFile, OpenUrl, StartProgram,
                      Beep, EndProgram };

    struct Call
    {
        Kind kind;
        QString text;      // message, notice or prompt text; URL; program path
        QString title;     // title; for file dialogs the filter is in `filter`
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString ownerName; // objectName of the owner window
        int delayMs = 0;
        QString filter;
        QString initialPath;
        QStringList arguments;
        WindowState state = WindowState::Normal;
        int exitCode = 0;
    };

    // Answers handed out in order. When a queue is empty: Ok for a box whose only button is
    // Ok, an empty input, an empty file name; a question (a box with any other buttons) stops
    // the test with a fatal error that names the question.
    void queueAnswer(Answer answer) { m_answers.enqueue(answer); }
    void queueInput(const QString& text) { m_inputs.enqueue(text); }
    void queueFileName(const QString& path) { m_fileNames.enqueue(path); }
    void setStartProgramSucceeds(bool succeeds) { m_startSucceeds = succeeds; }
    // Runs while a box is "open" (before the call returns), e.g. to inspect the window.
    void setOnCall(std::function<void(const Call&)> hook) { m_onCall = std::move(hook); }

    const QList<Call>& calls() const { return m_calls; }
    QList<Call> callsOf(Kind kind) const;
    QStringList noticeTexts() const;
    QStringList messageTexts() const;
    bool ended() const { return !callsOf(Kind::EndProgram).isEmpty(); }
    void clear() { m_calls.clear(); }

    Answer messageBox(QWidget* owner, const QString& text, const QString& title, Icon icon,
                      Buttons buttons) override;
    void notice(QWidget* owner, const QString& text, int delayMs) override;
    QString inputBox(QWidget* owner, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& initialPath) override;
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& path, const QStringList& arguments,
                      WindowState state) override;
    void beep() override;
    void endProgram(int exitCode) override;

private:
    void record(const Call& call);

    QList<Call> m_calls;
    QQueue<Answer> m_answers;
    QQueue<QString> m_inputs;
    QQueue<QString> m_fileNames;
    bool m_startSucceeds = true;
    std::function<void(const Call&)> m_onCall;
};
