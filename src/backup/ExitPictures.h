#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// The pictures of the exit confirmation, drawn at run time: a word beside its sign, in a
// normal and a highlighted (hover) state, and the mouse pointer shown over them.
namespace ExitPictures {
// Size of one picture in pixels.
QSize pictureSize();
// The confirm word beside a check mark.
QPixmap confirm(const QString& word, bool highlighted);
// The cancel word beside a prohibition sign.
QPixmap cancel(const QString& word, bool highlighted);
// A green arrow pointer.
QCursor pointer();
} // namespace ExitPictures
