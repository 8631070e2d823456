/*
 * Turns a left-button drag of the bar into a note height by filtering the bar's mouse events. Each
 * move shifts the bar alone and stores a provisional NoteHeight in the shared display settings.
 * The release limits that height and calls the arrange callback; m_dragging ties the press to what
 * follows.
 */
#include "notesplitter.h"

#include "reading/mainlayout.h"
#include "settings/appsettings.h"
#include "windowgeometry.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

NoteSplitter::NoteSplitter(QWidget &window, QPushButton &bar, QPlainTextEdit &pageText,
    QPlainTextEdit &note, const MainLayout &layout, DisplaySettings &display,
    std::function<void()> arrange)
    : QObject(&window)
    , m_window(window)
    , m_bar(bar)
    , m_pageText(pageText)
    , m_note(note)
    , m_layout(layout)
    , m_display(display)
    , m_arrange(std::move(arrange))
{
    bar.installEventFilter(this);
}

void NoteSplitter::drag(int y)
{
    m_pageText.lower();
    m_note.lower();
    m_bar.raise();
    // y counts from the bar's own top edge, so adding it brings that edge to the pointer: a bar at
    // 200 with y 6 goes to 206.
    m_bar.move(m_bar.x(), m_bar.y() + y);
    m_display.NoteHeight = qint16(splitterDragNoteHeight(
        m_layout.famHidden.height, m_layout.txtMain.top, toTwips(m_window, m_bar.y())));
}

void NoteSplitter::release()
{
    m_display.NoteHeight = qint16(limitNoteHeight(m_display.NoteHeight, m_layout.famHidden.height));
    m_arrange();
}

bool NoteSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_bar) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragging = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            drag(int(static_cast<QMouseEvent *>(event)->position().y()));
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (m_dragging)
                release();
            m_dragging = false;
            // Runs for the release of any button, dragged or not.
            m_note.setFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
