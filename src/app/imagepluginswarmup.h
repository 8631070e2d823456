#pragma once

#include <thread>

// Loads Qt's image format plugins on a thread of its own while the splash
// window is built. The menu bar's first icon has Qt load every one of them
// and ask whether it reads PNG, about 2 ms on the window thread; loaded
// here, they are found loaded then. Made once QApplication exists; where no
// thread can be had, Qt loads them when it comes to them, as it would.
class ImagePluginsWarmUp {
public:
    ImagePluginsWarmUp();
    ~ImagePluginsWarmUp();
    ImagePluginsWarmUp(const ImagePluginsWarmUp &) = delete;
    ImagePluginsWarmUp &operator=(const ImagePluginsWarmUp &) = delete;

private:
    std::thread m_loading;
};
