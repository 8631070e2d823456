#include "pagekeys.h"

#include "reading/pagenavigation.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

PageKeys::PageKeys(QWidget &window, PageNavigation &navigation, const DisplaySettings &display,
    QPlainTextEdit &pageText, QScrollBar &pageBar)
    : QObject(&window)
    , m_window(window)
    , m_navigation(navigation)
    , m_display(display)
    , m_pageText(pageText)
    , m_pageBar(pageBar)
{
}

void PageKeys::watch(std::initializer_list<QWidget *> controls)
{
    for (QWidget *control : controls)
        control->installEventFilter(this);
}

bool PageKeys::scrollBarKey(int key)
{
    // Qt's horizontal scroll bar takes Left as forward; the arrows on screen
    // say back. Left and Page Up go back, Right and Page Down forward.
    switch (key) {
    case Qt::Key_Left:
        m_pageBar.triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Right:
        m_pageBar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        m_pageBar.triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        m_pageBar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    default:
        return false;
    }
}

bool PageKeys::pageTextKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Page Down and Page Up scroll the page text; where it can scroll no
    // further that way they turn the page, so the whole book can be read
    // from the keyboard.
    // The keypad's Page keys (Num Lock off) carry the keypad modifier.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier
        || (key != Qt::Key_PageDown && key != Qt::Key_PageUp))
        return false;
    const QScrollBar *bar = m_pageText.verticalScrollBar();
    if (key == Qt::Key_PageDown && bar->value() >= bar->maximum()) {
        m_navigation.pageDown(m_display.ParagraphsPerPage);
        return true;
    }
    if (key == Qt::Key_PageUp && bar->value() <= bar->minimum()) {
        m_navigation.pageUp(m_display.ParagraphsPerPage);
        return true;
    }
    return false;
}

bool PageKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The text boxes would take Ctrl+A, Ctrl+C and Ctrl+X for themselves;
        // the menu's shortcuts come first wherever the focus is.
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : m_window.findChildren<QAction *>()) {
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed
                && action->isEnabled()) {
                event->ignore();
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == &m_pageBar && scrollBarKey(key->key()))
            return true;
        if (watched == &m_pageText && pageTextKey(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
