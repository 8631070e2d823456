#include "imagepluginswarmup.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <system_error>

namespace {

// Asks which format a PNG's first bytes are: Qt loads every image format
// plugin to ask it before its own PNG reader answers. QFactoryLoader keeps
// the plugins loaded and gives their instances to the window thread.
void loadImagePlugins()
{
    QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QBuffer bytes(&signature);
    bytes.open(QIODevice::ReadOnly);
    QImageReader(&bytes).format();
}

std::thread startLoading()
{
    try {
        return std::thread(loadImagePlugins);
    } catch (const std::system_error &) {
        return std::thread();
    }
}

} // namespace

ImagePluginsWarmUp::ImagePluginsWarmUp()
    : m_loading(startLoading())
{
}

ImagePluginsWarmUp::~ImagePluginsWarmUp()
{
    if (m_loading.joinable())
        m_loading.join();
}
