#pragma once

#include <QObject>
#include <QString>

class DesktopServices;
class QKeyEvent;
class QWidget;

// Number boxes take Backspace, Enter and the digits 0 to 9 (ASCII, Persian or Arabic-Indic) as
// typed characters. Keys that type
// nothing (arrows, Delete, Tab, Esc) and shortcuts (Ctrl+V pastes unfiltered) are not typing
// and pass as well.
bool DigitKeyPasses(const QKeyEvent& event);

// Watches a number box: a refused key beeps, is dropped, and shows a notice owned by `owner`;
// a Persian or Arabic-Indic digit reaches the box as its ASCII digit.
class DigitKeyFilter : public QObject
{
public:
    DigitKeyFilter(DesktopServices& services, QWidget* owner, const QString& notice,
                   QObject* parent);
    void watch(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopServices& m_services;
    QWidget* m_owner;
    QString m_notice;
};
