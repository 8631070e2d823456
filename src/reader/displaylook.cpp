#include "displaylook.h"

#include <QWidget>

QColor toQColor(qint32 packed)
{
    return QColor(redOf(packed), greenOf(packed), blueOf(packed));
}

void applyDisplayLook(QWidget &box, const DisplaySettings &settings)
{
    QFont font = box.font();
    font.setBold(settings.FontBold != 0);
    if (settings.FontSize > 0)
        font.setPointSize(settings.FontSize);
    font.setFamily(settings.FontName);
    font.setItalic(settings.FontItalic != 0);
    box.setFont(font);
    QPalette colors = box.palette();
    colors.setColor(QPalette::Text, toQColor(settings.ForeColor));
    colors.setColor(QPalette::Base, toQColor(settings.BackColor));
    box.setPalette(colors);
}
