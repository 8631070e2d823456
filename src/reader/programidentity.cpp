#include "programidentity.h"

#include <QGuiApplication>

QIcon programIcon()
{
    // The pictures live in a resource of their own, linked from a static
    // library: naming it keeps the linker from dropping it.
    Q_INIT_RESOURCE(orvalis_icon);
    QIcon icon;
    for (const char *size : { "48x48", "256x256" })
        icon.addFile(QStringLiteral(":/icons/%1/org.orvalis.Orvalis.png").arg(QLatin1String(size)));
    return icon;
}

void describeProgram(const QString &version)
{
    QGuiApplication::setApplicationName(QStringLiteral("orvalis"));
    QGuiApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvalis.Orvalis"));
    QGuiApplication::setWindowIcon(programIcon());
}
