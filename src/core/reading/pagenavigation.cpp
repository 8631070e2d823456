/*
 * Moves a data source to another page or row and decides whether the page shown must change.
 * Searches look for a page number and try the pages after it when it is missing; paging goes by
 * row position and bookmark instead. Of the methods here only reposition() sets PageFound, so the
 * search loop depends on it having run by the time find() returns.
 */
#include "reading/pagenavigation.h"

#include "books/datasource.h"
#include "program/prompts.h"

#include <QScopedValueRollback>

namespace {
constexpr int FurtherPageTries = 10;
}

PageNavigation::PageNavigation(DataSource &data, Prompts &prompts)
    : m_data(data)
    , m_prompts(prompts)
{
}

QString PageNavigation::noMoreTextMessage()
{
    return QStringLiteral("No more text found with your attributes.");
}

QString PageNavigation::noParagraphsMessage()
{
    return QStringLiteral(
        "There were no paragraphs with the text you chose. Try other text, or less text.");
}

QString PageNavigation::unQueryFirstMessage()
{
    return QStringLiteral("Please press the UnQuery button to return all the paragraphs back "
                          "before using this tool.");
}

QString PageNavigation::notInQueryMessage()
{
    return QStringLiteral(
        "You can't use this tool in a query. Press the UnQuery button if need be.");
}

PageNavigation::Step PageNavigation::reposition(bool pageBusy)
{
    // Only a silent miss turns this back to false. A miss that is reported to the user leaves it
    // true, so no further pages are tried, and the current row may still be shown.
    PageFound = true;
    if (m_data.noMatch()) {
        if (PageSearchSilent) {
            PageFound = false;
            return Step::Nothing;
        }
        m_prompts.message(noMoreTextMessage(), MessageIcon::Information);
    }
    if (m_data.isBound() && m_data.recordCount() == 0) {
        // The whole book being empty is a book that cannot be read: whoever
        // bound it reports that. The fall-back runs once per move, so a book
        // that is empty again after it ends here too.
        if (m_data.isWholeBook() || m_fallingBack)
            return Step::Nothing;
        m_prompts.message(noParagraphsMessage(), MessageIcon::Information);
        // Set before the source changes, so that a reposition() reached from the refresh stops at
        // the test above instead of falling back again.
        const QScopedValueRollback fallingBack(m_fallingBack, true);
        m_data.setRecordSource(std::nullopt);
        m_data.refresh();
        return Step::Nothing;
    }
    return !pageBusy && m_data.hasRowAt(m_data.position()) ? Step::ShowPage : Step::Nothing;
}

void PageNavigation::searchPage(double page)
{
    m_data.find(DataSource::Find::First, Criterion::pageEquals(page));
    searchFurtherPages(page);
}

// Tries the following pages in order until one is found: for a missing page 40, pages 41 to 50. If
// all are missing, PageFound stays false.
void PageNavigation::searchFurtherPages(double page)
{
    for (int further = 1; !PageFound && further <= FurtherPageTries; ++further)
        m_data.find(DataSource::Find::First, Criterion::pageEquals(page + further));
}

void PageNavigation::goToPage(double page)
{
    // Silences the "no more text" message for each page tried; the earlier value returns when the
    // method ends.
    const QScopedValueRollback silent(PageSearchSilent, true);
    searchPage(page);
}

void PageNavigation::scrollTo(int value)
{
    const QScopedValueRollback silent(PageSearchSilent, true);
    const QScopedValueRollback reading(Reading, true);
    // In a query the source is not moved at all, only the message appears.
    if (!m_data.isWholeBook())
        m_prompts.message(unQueryFirstMessage(), MessageIcon::Information);
    else
        searchPage(value);
}

bool PageNavigation::moveToPosition(int position)
{
    // A row position in the current set is first turned into an index into the contents, whose row
    // ID serves as the bookmark. A negative index means no such row, and nothing moves.
    const int index = m_data.contentsIndexAt(position);
    return index >= 0 && m_data.setBookmark(m_data.contents()->rowid(index));
}

bool PageNavigation::pageDown(int rowsShown)
{
    const QScopedValueRollback reading(Reading, true);
    // Moves at least one row, even if no paragraph was counted as shown: from position 10, 2 rows
    // lead to 12 and 0 rows to 11.
    const int next = m_data.position() + std::max(1, rowsShown);
    return next < m_data.recordCount() && moveToPosition(next);
}

bool PageNavigation::pageUp(int paragraphsPerPage)
{
    const QScopedValueRollback reading(Reading, true);
    if (m_data.position() <= 0)
        return false;
    // Stops at the first row: from position 4 with 10 paragraphs per page it goes to 0, not -6.
    return moveToPosition(std::max(0, m_data.position() - std::max(1, paragraphsPerPage)));
}
