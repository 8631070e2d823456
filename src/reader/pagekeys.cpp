#include "pagekeys.h"

#include "reading/pagenavigation.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// A box the reader is typing into: its own editing keys come first.
bool isEditableText(const QObject *control)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return !rich->isReadOnly();
    return false;
}

// Cut, copy, paste, select all, undo and redo, as every text box takes them
// (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A, Ctrl+Z and the desktop's other keys).
bool isEditingKey(const QKeyEvent &key)
{
    for (QKeySequence::StandardKey editing :
        { QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
            QKeySequence::Undo, QKeySequence::Redo }) {
        if (key.matches(editing))
            return true;
    }
    return false;
}

} // namespace

PageKeys::PageKeys(QWidget &window, PageNavigation &navigation, const DisplaySettings &display,
    QPlainTextEdit &pageText, QScrollBar &pageBar, std::function<int()> rowsShown)
    : QObject(&window)
    , m_window(window)
    , m_navigation(navigation)
    , m_display(display)
    , m_pageText(pageText)
    , m_pageBar(pageBar)
    , m_rowsShown(std::move(rowsShown))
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
        m_navigation.pageDown(m_rowsShown());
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
        // The menu's shortcuts come before the text boxes' own keys, except
        // the editing keys in a box the reader types into: there Ctrl+X cuts
        // and Ctrl+A selects all, as in every text box, rather than ending
        // the program or adding a bookmark.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEditableText(watched) && isEditingKey(*key))
            return QObject::eventFilter(watched, event);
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
