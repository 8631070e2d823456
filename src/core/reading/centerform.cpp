/*
 * Works out window corners by plain arithmetic on sizes and rectangles, without touching a window.
 */
#include "reading/centerform.h"

QPointF centeredPosition(QSizeF screen, QSizeF window)
{
    return { (screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2 };
}

QPoint clearOfSplash(QRect screen, QRect splash, QSize box)
{
    constexpr int Gap = 10;
    const int left = screen.left() + (screen.width() - box.width()) / 2;
    // QRect::bottom() is the last row inside, hence the + 1: 499 + 1 + 10 = 510.
    const int below = splash.bottom() + 1 + Gap;
    if (below + box.height() <= screen.bottom() + 1)
        return { left, below };
    const int above = splash.top() - Gap - box.height();
    if (above >= screen.top())
        return { left, above };
    return { left, screen.top() };
}
