/*
 * Stands in for the desktop during tests. Each box, notice, dialog, URL, program start, beep and
 * exit is recorded as a Call, and none of them blocks. Replies come from three queues filled
 * beforehand (answers, inputs and file names), each taken first in, first out. An optional hook
 * sees each call as it is recorded, and tests read the record back through the filters here.
 */
#include "ScriptedDesktopServices.h"

#include <QWidget>

namespace {
// Uses the object name of the owner's top-level window, so a call made from a child control is
// credited to its window; with no owner the name is empty.
QString nameOf(QWidget* owner)
{
    return owner ? owner->window()->objectName() : QString();
}
} // namespace

void ScriptedDesktopServices::record(const Call& call)
{
    // The call is appended before the hook runs, so the hook already finds it in calls().
    m_calls.append(call);
    if (m_onCall)
        m_onCall(call);
}

QList<ScriptedDesktopServices::Call> ScriptedDesktopServices::callsOf(Kind kind) const
{
    QList<Call> result;
    for (const Call& call : m_calls)
        if (call.kind == kind)
            result.append(call);
    return result;
}

QStringList ScriptedDesktopServices::noticeTexts() const
{
    QStringList texts;
    for (const Call& call : callsOf(Kind::Notice))
        texts.append(call.text);
    return texts;
}

QStringList ScriptedDesktopServices::messageTexts() const
{
    QStringList texts;
    for (const Call& call : callsOf(Kind::MessageBox))
        texts.append(call.text);
    return texts;
}

DesktopServices::Answer ScriptedDesktopServices::messageBox(QWidget* owner, const QString& text,
                                                            const QString& title, Icon icon,
                                                            Buttons buttons)
{
    Call call{Kind::MessageBox, text, title};
    call.icon = icon;
    call.buttons = buttons;
    call.ownerName = nameOf(owner);
    record(call);
    // A queued answer is taken even by an Ok-only box, so queued answers must follow the order in
    // which the boxes appear.
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // A question the test did not foresee stops it loudly, naming the question, rather than
    // taking an answer the test never chose.
    if (buttons != Buttons::Ok)
        qFatal("A question was asked with no answer queued: title «%s», text «%s»",
               qPrintable(title), qPrintable(text));
    return Answer::Ok;
}

void ScriptedDesktopServices::notice(QWidget* owner, const QString& text, int delayMs)
{
    // Notices carry a fixed title of their own, because the call takes none.
    Call call{Kind::Notice, text, QStringLiteral("پيام")};
    call.ownerName = nameOf(owner);
    call.delayMs = delayMs;
    record(call);
}

QString ScriptedDesktopServices::inputBox(QWidget* owner, const QString& prompt,
                                          const QString& title, const QString& defaultText)
{
    Call call{Kind::InputBox, prompt, title};
    call.ownerName = nameOf(owner);
    // The default text is kept in initialPath, the field the file dialogs also use.
    call.initialPath = defaultText;
    record(call);
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

QString ScriptedDesktopServices::openFileName(QWidget* owner, const QString& title,
                                              const QString& filter, const QString& initialPath)
{
    Call call{Kind::OpenFile, QString(), title};
    call.ownerName = nameOf(owner);
    call.filter = filter;
    call.initialPath = initialPath;
    record(call);
    // Open and save dialogs draw from the same file-name queue, so names are handed out in the
    // order the dialogs appear, whatever their kind.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

QString ScriptedDesktopServices::saveFileName(QWidget* owner, const QString& title,
                                              const QString& filter, const QString& initialPath)
{
    Call call{Kind::SaveFile, QString(), title};
    call.ownerName = nameOf(owner);
    call.filter = filter;
    call.initialPath = initialPath;
    record(call);
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

bool ScriptedDesktopServices::openUrl(const QString& url)
{
    record(Call{Kind::OpenUrl, url});
    return true;
}

bool ScriptedDesktopServices::startProgram(const QString& path, const QStringList& arguments,
                                           WindowState state)
{
    Call call{Kind::StartProgram, path};
    call.arguments = arguments;
    call.state = state;
    record(call);
    // Returns what setStartProgramSucceeds set, which is true until it is changed.
    return m_startSucceeds;
}

void ScriptedDesktopServices::beep()
{
    record(Call{Kind::Beep});
}

void ScriptedDesktopServices::endProgram(int exitCode)
{
    // The exit is only recorded; the test keeps running, and ended() reports that an end was asked
    // for.
    Call call{Kind::EndProgram};
    call.exitCode = exitCode;
    record(call);
}
