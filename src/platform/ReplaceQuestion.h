#pragma once

#include <QString>

class DesktopServices;
class QWidget;

// The save dialogs do not ask about overwriting (the name may still gain its extension after
// the dialog), so every save asks here, once the final name is known: true when the file does
// not exist yet or the user agrees to replace it.
bool mayReplaceFile(DesktopServices& services, QWidget* owner, const QString& path,
                    const QString& title);
