#include "displaylook.h"

#include <QFontDatabase>
#include <QWidget>

namespace {
// Whether a face of that name is installed. QFontDatabase::hasFamily()
// would first have fontconfig work out what the name is an alias of,
// which costs more than the look-up (about 0.3 ms a name).
bool isInstalled(const QString &face)
{
    return QFontDatabase::families().contains(face, Qt::CaseInsensitive);
}

// Lets Qt draw each missing face with its stand-in, once per run.
void installStandIns()
{
    static const bool installed = [] {
        for (const char *face : { "Times New Roman", "Arial", "MS Sans Serif", "Courier New" }) {
            const QString name = QLatin1String(face);
            const QString standIn = displayFace(name);
            if (standIn != name)
                QFont::insertSubstitution(name, standIn);
        }
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

QString displayFace(const QString &face)
{
    if (isInstalled(face))
        return face;
    const QString standIn = metricCompatibleFace(face);
    return !standIn.isEmpty() && isInstalled(standIn) ? standIn : face;
}

QString chosenFace(const QString &chosen, const QString &current)
{
    return chosen.compare(displayFace(current), Qt::CaseInsensitive) == 0 ? current : chosen;
}

// The font names the face it is drawn with. Named by a missing face, Qt
// would first sort every font on the machine for that face's fallbacks
// (about 2 ms a face) before it reached the stand-in.
QFont displayFont(const QString &face)
{
    installStandIns();
    return QFont(displayFace(face));
}

QColor toQColor(qint32 packed)
{
    return QColor(redOf(packed), greenOf(packed), blueOf(packed));
}

void applyDisplayFont(QWidget &box, const DisplaySettings &settings)
{
    QFont font = box.font();
    font.setBold(settings.FontBold != 0);
    if (settings.FontSize > 0)
        font.setPointSize(settings.FontSize);
    installStandIns();
    font.setFamily(displayFace(settings.FontName));
    font.setItalic(settings.FontItalic != 0);
    box.setFont(font);
}

void applyDisplayLook(QWidget &box, const DisplaySettings &settings)
{
    applyDisplayFont(box, settings);
    QPalette colors = box.palette();
    colors.setColor(QPalette::Text, toQColor(settings.ForeColor));
    colors.setColor(QPalette::Base, toQColor(settings.BackColor));
    box.setPalette(colors);
}
