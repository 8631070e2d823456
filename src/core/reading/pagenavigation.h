#pragma once

#include <QString>

class DataSource;
class Prompts;

// The rules that follow every change of the main data source's current row,
// and the page search by printed page number. The window forwards the data
// source's repositioned() to reposition() and composes the page when the
// answer is ShowPage; which message is due, when to fall back to the whole
// book and whether a page search missed are decided here.
class PageNavigation {
public:
    PageNavigation(DataSource &data, Prompts &prompts);

    enum class Step { Nothing, ShowPage };

    // The reposition handling. A find that matched nothing is reported (or,
    // during a page search, recorded in PageFound); an empty query result
    // says so and returns to "tblMain", at most once per move, so an empty
    // book never brings the message again and again.
    Step reposition(bool pageBusy);

    // Finds the first row of printed page n; when it has none, up to ten
    // further pages in turn. Eleven misses change nothing. Silent only while
    // PageSearchSilent is set, as scrollTo() and goToPage() do.
    void searchPage(double page);
    // The ten further tries after a first find that missed.
    void searchFurtherPages(double page);
    // "&Go!" of the go-to-page dialog: a silent page search, also within a
    // query result.
    void goToPage(double page);
    // A Change of the page scroll bar: a silent page search, refused with a
    // message while a query result is shown.
    void scrollTo(int value);

    // Page Down and Page Up from the page text once it can scroll no
    // further: on by the paragraphs the page shows (the row after the last
    // one shown comes first, also after a page cut at the character limit),
    // or back by a page of paragraphs, down to the first row. False when
    // there is nowhere to go (the last page, the first row).
    bool pageDown(int rowsShown);
    bool pageUp(int paragraphsPerPage);

    bool PageSearchSilent = false;
    // Set while the reader pages on (the scroll bar, Page Up and Down, the
    // record buttons): reading, not a jump, so no place is recorded for
    // View, "&Back". Moves made meanwhile count as reading.
    bool Reading = false;
    // False only after a find that matched nothing during a page search.
    bool PageFound = false;

    static QString noMoreTextMessage();
    static QString noParagraphsMessage();
    static QString unQueryFirstMessage();
    static QString notInQueryMessage();

private:
    bool moveToPosition(int position);

    DataSource &m_data;
    Prompts &m_prompts;
    bool m_fallingBack = false;
};
