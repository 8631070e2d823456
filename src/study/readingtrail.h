#pragma once

#include "reading/readinghistory.h"

#include <QObject>

#include <optional>

struct AppSettings;
class BookLibrary;
class StudyHost;

// Where the reader is and has been: View, "&Back" (Alt+Left) and
// "&Forward" (Alt+Right) with the mouse's back and forward buttons, and the
// place each book was left at, for "Open where I left off".
//
// Every page shown after a jump (a find, go to page, a section, a header
// line, a note found, a bookmark, a change of book, a search result) records
// the place the reader was at; the moves of one command count as one jump,
// so a bookmark into another book records the place before the book
// changed, not the other book's first page. Paging (the scroll bar, Page Up
// and Down, the record buttons) is reading and records nothing.
class ReadingTrail : public QObject {
    Q_OBJECT
public:
    ReadingTrail(StudyHost &host, QObject *parent = nullptr);

    // At start-up, once the first book is shown: the remembered page of the
    // book open, when "Open where I left off" is on and its paragraph is
    // still there. Records no jump.
    void resume();
    // The book to open at start-up: the book last read, when the option is
    // on and the book is still in the library; otherwise 0.
    static int startBook(const StudyHost &host);
    static int startBook(const BookLibrary &library, const AppSettings &settings);

    bool Back();
    bool Forward();
    const ReadingHistory &history() const { return m_history; }
    // The place shown: the book file and the ID of the page's first paragraph.
    std::optional<ReadingPlace> currentPlace() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onPageShown();
    void endCommand();
    bool goTo(const ReadingPlace &place);
    bool exists(const ReadingPlace &place) const;
    int bookIndexOf(const QString &bookFile) const;
    void refreshCommands();

    StudyHost &m_host;
    ReadingHistory m_history;
    std::optional<ReadingPlace> m_shown; // as the last command left it
    std::optional<ReadingPlace> m_before; // where the command under way began
    bool m_jumped = false; // a move of the command under way was no paging
    bool m_commandPending = false;
    bool m_travelling = false; // Back or Forward under way
};
