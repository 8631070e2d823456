/*
 * Gathers keys typed into the closed list into one label and acts on it once the typing ends. The
 * event filter adds each printable key to the text, shows the matching item as a preview and
 * restarts the pause timer. The timer, Enter or an outside call then reaches settle(), which hands
 * on either the item's index or the typed text.
 */
#include "sectiontypeahead.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {
// A pause this long ends a label; Qt's own list search waits less, which
// is too short for "Psalms 23" typed by most readers.
constexpr int PauseMs = 900;
} // namespace

SectionTypeAhead::SectionTypeAhead(QComboBox &list, Actions actions)
    : QObject(&list)
    , m_list(list)
    , m_actions(std::move(actions))
    , m_typed(PauseMs)
{
    m_clock.start();
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &SectionTypeAhead::settle);
    list.installEventFilter(this);
}

void SectionTypeAhead::settle()
{
    // Enter or a caller can come before the timeout, so the timer is stopped lest it fire later.
    m_pause.stop();
    if (!m_typing)
        return;
    // Cleared before the callbacks run, so a settle() called from within them returns at once.
    m_typing = false;
    const QString typed = m_typed.text();
    m_typed.reset();
    if (m_pending >= 0)
        m_actions.choose(m_pending);
    else if (m_actions.chooseLabel)
        m_actions.chooseLabel(typed);
    m_pending = -1;
}

bool SectionTypeAhead::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_list || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (m_typing && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        settle();
        return true;
    }
    const QString text = key->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A blank first still opens the list, as it always has.
    if (!printable || (text == QLatin1String(" ") && !m_typing))
        return QObject::eventFilter(watched, event);
    m_typing = true;
    const QString &typed = m_typed.type(text, m_clock.elapsed());
    QStringList labels;
    labels.reserve(m_list.count());
    for (int i = 0; i < m_list.count(); ++i)
        labels.append(m_list.itemText(i));
    // Matched against the whole text so far, so a later key can replace or drop an earlier match.
    m_pending = labelForTypedText(labels, typed);
    if (m_pending >= 0) {
        m_actions.SectionListBusy = true;
        m_list.setCurrentIndex(m_pending);
        m_actions.SectionListBusy = false;
    }
    // Starting a running timer begins it anew: keys at 0 and 600 ms settle at 1500 ms, not at 900.
    m_pause.start();
    return true;
}
