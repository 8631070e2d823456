#include "noteboxkeeper.h"

#include "books/datasource.h"
#include "notes/noterules.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

NoteBoxKeeper::NoteBoxKeeper(QPlainTextEdit &txtNote, DataSource &datMain)
    : QObject(&txtNote)
    , m_txtNote(txtNote)
    , m_datMain(datMain)
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(DefaultWriteDelay);
    connect(&m_writeTimer, &QTimer::timeout, this, &NoteBoxKeeper::writeWhileTyping);
    // Connected after the main window's own handler, which hands the text to
    // the data source: the timer starts once the edit is pending.
    connect(&m_txtNote, &QPlainTextEdit::textChanged, this, &NoteBoxKeeper::onTextChanged);
    m_txtNote.installEventFilter(this);
    // Mouse moves reach the viewport, and without a button only when tracked.
    m_txtNote.viewport()->setMouseTracking(true);
    m_txtNote.viewport()->installEventFilter(this);
}

bool NoteBoxKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_txtNote && event->type() == QEvent::KeyPress) {
        // The blank that stands for no note is replaced by the first
        // character typed, so a new note does not begin with a blank.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool typesText = !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typesText && m_txtNote.toPlainText() == QLatin1String(" "))
            m_txtNote.selectAll();
    } else if (watched == &m_txtNote && event->type() == QEvent::FocusOut) {
        // A context menu takes the focus for a moment; the user is still editing.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            applyEmptyNoteRule();
    } else if (watched == m_txtNote.viewport() && event->type() == QEvent::MouseMove) {
        applyEmptyNoteRule();
    }
    return QObject::eventFilter(watched, event);
}

void NoteBoxKeeper::applyEmptyNoteRule()
{
    const QString text = m_txtNote.toPlainText();
    const QString kept = noteBoxTextAfterLeaving(text);
    if (kept != text)
        m_txtNote.setPlainText(kept);
}

void NoteBoxKeeper::onTextChanged()
{
    if (m_datMain.hasPendingNote())
        m_writeTimer.start();
    else
        m_writeTimer.stop();
}

void NoteBoxKeeper::writeWhileTyping()
{
    m_datMain.commitNote(DataSource::NoteCommit::WhileTyping);
}
