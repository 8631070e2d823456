/*
 * Centres windows and converts twips to pixels and back, using the screen the widget is on.
 */
#include "windowgeometry.h"

#include "reading/centerform.h"
#include "reading/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const QScreen *screenOf(const QWidget &widget)
{
    // A widget without a screen of its own falls back to the primary one.
    const QScreen *screen = widget.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}
}

void CenterForm(QWidget &window)
{
    const QSize screen = screenOf(window)->geometry().size();
    const QPointF place = centeredPosition(QSizeF(screen), QSizeF(window.frameGeometry().size()));
    window.move(place.toPoint());
}

int toPixels(const QWidget &widget, double twips)
{
    // 1440 twips make an inch, so at 96 dots per inch they come to 96 pixels.
    return twipsToPixels(twips, screenOf(widget)->logicalDotsPerInch());
}

double toTwips(const QWidget &widget, int pixels)
{
    return pixelsToTwips(pixels, screenOf(widget)->logicalDotsPerInch());
}
