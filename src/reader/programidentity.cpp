#include "programidentity.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <future>
#include <system_error>

namespace {

const char *const IconSizes[] = { "48x48", "256x256" };

QString iconFile(const char *size)
{
    return QStringLiteral(":/icons/%1/org.orvalis.Orvalis.png").arg(QLatin1String(size));
}

// The pictures being read ahead by nameProgram, taken by the next programIcon.
std::future<QList<QImage>> &picturesReadAhead()
{
    static std::future<QList<QImage>> pictures;
    return pictures;
}

} // namespace

// Outside the namespace: the resource's own functions are global.
static void initIconResource()
{
    // The pictures live in a resource of their own, linked from a static
    // library: naming it keeps the linker from dropping it.
    Q_INIT_RESOURCE(orvalis_icon);
}

QIcon programIcon()
{
    initIconResource();
    QIcon icon;
    if (picturesReadAhead().valid()) {
        for (QImage &picture : picturesReadAhead().get())
            icon.addPixmap(QPixmap::fromImage(std::move(picture)));
        if (icon.availableSizes().size() == qsizetype(std::size(IconSizes)))
            return icon;
        icon = QIcon();
    }
    for (const char *size : IconSizes)
        icon.addFile(iconFile(size));
    return icon;
}

void nameProgram(const QString &version)
{
    QGuiApplication::setApplicationName(QStringLiteral("orvalis"));
    QGuiApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvalis.Orvalis"));
    initIconResource();
    try {
        picturesReadAhead() = std::async(std::launch::async, [] {
            QList<QImage> pictures;
            for (const char *size : IconSizes) {
                // Read as the PNG it is: no other format's plugin is loaded to look at it.
                QImageReader reader(iconFile(size), "png");
                reader.setAutoDetectImageFormat(false);
                // In the form a pixmap keeps, so that making one costs no
                // conversion on the window thread.
                pictures.append(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
            }
            return pictures;
        });
    } catch (const std::system_error &) {
        // No thread to be had: programIcon reads the pictures itself.
    }
}

void showProgramIcon()
{
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(programIcon());
}

void describeProgram(const QString &version)
{
    nameProgram(version);
    showProgramIcon();
}
