#include "dialogcontrols.h"

#include "windowgeometry.h"

#include <QPushButton>

void placeInTwips(QWidget &control, double x, double y, double width, double height)
{
    control.setGeometry(toPixels(control, x), toPixels(control, y), toPixels(control, width),
        toPixels(control, height));
}

QString withoutAccessKey(const QString &caption)
{
    return QString(caption).remove(u'&');
}

QPushButton *captionedButton(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(withoutAccessKey(caption));
    return button;
}
