#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class DataSource;
class QPlainTextEdit;

// Keeps the note box txtNote and its row's note together: the empty-note
// rule when the box loses the focus or the mouse moves over it, and a write
// of the note being typed about two seconds after the last keystroke, so a
// crash or a power cut loses at most those two seconds. Leaving the row and
// closing the window still write at once (the data source does that). The
// first character typed into a box that holds only the rule's blank takes
// the blank's place.
class NoteBoxKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultWriteDelay { 2000 };

    // Lives as long as the box, as its child.
    NoteBoxKeeper(QPlainTextEdit &txtNote, DataSource &datMain);

    void setWriteDelay(std::chrono::milliseconds delay) { m_writeTimer.setInterval(delay); }
    bool writePending() const { return m_writeTimer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyEmptyNoteRule();
    void onTextChanged();
    void writeWhileTyping();

    QPlainTextEdit &m_txtNote;
    DataSource &m_datMain;
    QTimer m_writeTimer;
};
