#pragma once

#include <QPointF>
#include <QSizeF>

// Top left corner that puts a window in the middle of the screen, keeping
// its size; a window larger than the screen gets a negative position.
// centeredPosition({1000, 800}, {400, 301}) == QPointF(300, 249.5)
QPointF centeredPosition(QSizeF screen, QSizeF window);
