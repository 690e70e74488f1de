#pragma once

#include "AppContext.h"
#include "FrmCode.h"
#include "SubjectList.h"

#include <QApplication>
#include <QTableView>

// The directory window as its benchmarks drive it: opened and drawn, scrolled to its end,
// closed and gone.
namespace DirectoryWindow {

// Scrolls the grid to its end the way its scroll bar does: each time the last row comes into
// view the grid asks the list for the next page. Returns the rows the grid then holds.
inline int scrollToEnd(FrmCode* window)
{
    do {
        window->DataGrid1->scrollToBottom();
        QApplication::processEvents();
    } while (window->Adodc2->canFetchMore());
    window->DataGrid1->repaint();
    return window->Adodc2->rowCount();
}

inline FrmCode* open(AppContext& context)
{
    auto* window = new FrmCode(context);
    window->show();
    window->repaint();
    QApplication::processEvents();
    return window;
}

inline void close(FrmCode* window)
{
    window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace DirectoryWindow
