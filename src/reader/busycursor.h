#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the hourglass pointer for its lifetime, so every way out of a busy
// routine restores the default pointer.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
