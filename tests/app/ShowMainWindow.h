#pragma once

#include "Frm1.h"
#include "TestProgramFolder.h"

#include <QPointer>

// Makes the folder's context create main windows as the program does, remembering the newest
// one in `latest` (each hand-back creates a new one), and shows the first.
inline Frm1* showMainWindow(TestProgramFolder& folder, QPointer<Frm1>& latest)
{
    folder.context().setMainWindowFactory(
        [&folder, &latest] { latest = Frm1::showNew(folder.context()); });
    folder.context().showMainWindow();
    return latest;
}
