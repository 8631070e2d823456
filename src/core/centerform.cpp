/*
 * Halves the leftover width and height to centre a window.
 */
#include "centerform.h"

QPointF centeredPosition(QSizeF screen, QSizeF window)
{
    return { (screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2 };
}
