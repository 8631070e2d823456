/*
 * An event filter on one window that turns its deactivation into a signal, unless a prompt counted
 * in m_openPrompts is open. The event itself is passed on.
 */
#include "deactivationwatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

DeactivationWatch::DeactivationWatch(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool DeactivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::WindowDeactivate && m_openPrompts == 0
        && anotherWindowOfTheProgramIsActive())
        emit otherWindowActivated();
    return QObject::eventFilter(watched, event);
}

void DeactivationWatch::hold()
{
    ++m_openPrompts;
}

void DeactivationWatch::resume()
{
    // Prompts may nest: with two open, the first to end leaves the count at 1, and only the second
    // asks for the activation.
    if (--m_openPrompts == 0 && !m_window.isActiveWindow())
        m_window.activateWindow();
}

bool DeactivationWatch::anotherWindowOfTheProgramIsActive() const
{
    const QWidget *active = QApplication::activeWindow();
    if (!active)
        return false;
    for (const QWidget *owner = active; owner; owner = owner->parentWidget())
        if (owner == &m_window)
            return false;
    return true;
}
