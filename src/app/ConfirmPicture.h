#pragma once

#include <QPixmap>
#include <QSize>

// The confirm button of the theme confirmation, drawn at run time: a check mark beside the
// Persian word for confirm, in a normal and a highlighted look.
namespace ConfirmPicture {
QString word();
QPixmap draw(const QSize& size, bool highlighted);
} // namespace ConfirmPicture
