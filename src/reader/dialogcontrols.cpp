#include "dialogcontrols.h"

#include "windowgeometry.h"

#include <QDialog>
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

void setUpDialogWindow(QDialog &dialog, const QString &objectName, const QString &caption,
    double widthTwips, double heightTwips)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setModal(false);
    dialog.setFixedSize(toPixels(dialog, widthTwips), toPixels(dialog, heightTwips));
}
