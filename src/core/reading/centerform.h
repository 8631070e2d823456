#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSizeF>

// Top left corner that puts a window in the middle of the screen, keeping
// its size; a window larger than the screen gets a negative position.
// centeredPosition({1000, 800}, {400, 301}) == QPointF(300, 249.5)
QPointF centeredPosition(QSizeF screen, QSizeF window);

// Top left corner for a message box shown while the splash window is up:
// centred across the screen, just below the splash (or above it when there
// is no room below, else at the screen's top), so neither hides the other.
// clearOfSplash({0, 0, 1000, 800}, {300, 300, 400, 200}, {300, 100})
//     == QPoint(350, 510)
QPoint clearOfSplash(QRect screen, QRect splash, QSize box);
