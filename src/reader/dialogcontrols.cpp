#include "dialogcontrols.h"

#include "windowgeometry.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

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

int captionWidth(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(&control)) {
        const QStyle *style = button->style();
        return button->fontMetrics().horizontalAdvance(withoutAccessKey(button->text()))
            + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    return control.sizeHint().width();
}

void shrinkCaptionToFit(QWidget &control)
{
    constexpr double SmallestReadable = 6.0;
    QFont font = control.font();
    while (captionWidth(control) > control.width() && font.pointSizeF() > SmallestReadable) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control.setFont(font);
    }
}
