#include "bookchange.h"

#include "books/bookfile.h"
#include "books/booklibrary.h"
#include "books/fileexists.h"
#include "busycursor.h"
#include "mainmenu.h"
#include "program/prompts.h"
#include "settings/appsettings.h"

#include <QComboBox>

#include <algorithm>
#include <optional>

namespace {
constexpr int SectionListLimit = 499;
} // namespace

BookChange::BookChange(BookLibrary &library, DataSource &datMain, DisplaySettings &display,
    const MainMenu &menu, Prompts &prompts, Window window)
    : m_library(library)
    , m_datMain(datMain)
    , m_display(display)
    , m_menu(menu)
    , m_prompts(prompts)
    , m_window(std::move(window))
{
}

void BookChange::prepareBook(int index)
{
    const QString notice = m_library.prepareBook(index);
    if (!notice.isEmpty())
        m_prompts.message(notice, MessageIcon::Exclamation);
}

bool BookChange::DoBookChange(int index)
{
    // A note that cannot be saved keeps the reader on its book, and the
    // check mark on it (the menu has already checked the chosen entry).
    if (index < 0 || index >= m_library.count() || !m_datMain.commitNote()) {
        m_menu.checkBook(m_library.CurrentBook);
        return false;
    }
    // A book that has gone or been damaged since start-up, or holds no
    // paragraph, leaves the open book, its caption, check mark and page alone.
    const int previous = m_library.CurrentBook;
    prepareBook(index);
    if (auto failure = BookLibrary::checkBook(m_library.bookPath(index))) {
        m_menu.checkBook(previous);
        m_prompts.message(
            LibraryMessages::withReason(LibraryMessages::assignNewDatabaseError(), *failure),
            MessageIcon::None);
        return false;
    }
    m_menu.checkBook(index);
    m_menu.checkParagraphs(0);
    m_library.CurrentBook = index;
    if (!AssignBookData()) {
        m_library.CurrentBook = previous;
        m_menu.checkBook(previous);
        m_menu.checkParagraphs(m_display.ParagraphsPerPage);
        return false;
    }

    const qint16 count = m_library.book(index).SectionsToShow;
    if (count < 1 || count > 10) {
        m_prompts.message(LibraryMessages::doBookChangeError(), MessageIcon::None);
        return true; // open, with the paragraphs per page it had
    }
    m_menu.checkParagraphs(count);
    m_display.ParagraphsPerPage = count;
    m_window.showPage();
    return true;
}

bool BookChange::AssignBookData()
{
    const BookEntry &book = m_library.book(m_library.CurrentBook);
    const QString path = m_library.bookPath(m_library.CurrentBook);
    const QString previous = m_datMain.databaseFile();
    // The hourglass while the book is read from its file and its sections
    // listed. A book already in memory (the first one, read while the
    // windows were built, or the open book chosen again) is bound and listed
    // in about a millisecond, sooner than the pointer could change.
    std::optional<BusyCursor> busy;
    if (!BookFile::paragraphsInMemory(path))
        busy.emplace();
    m_datMain.setDatabaseFile(path);
    if (!m_datMain.refresh()) {
        busy.reset();
        m_datMain.setDatabaseFile(previous);
        BookLibrary::ReadFailure failure { m_library.CurrentBook, path,
            FileExists(path) ? BookFile::Problem::CannotOpen : BookFile::Problem::Missing,
            m_datMain.lastError() };
        m_prompts.message(
            LibraryMessages::withReason(LibraryMessages::assignNewDatabaseError(), failure),
            MessageIcon::None);
        return false;
    }

    if (!fillSectionList(SelectFirstSection::Later))
        return true;
    m_window.setScrollRange(book.StartingPage, book.NumberofPages);
    selectFirstSection();
    return true;
}

bool BookChange::fillSectionList(SelectFirstSection select)
{
    m_datGetInfo.setDatabaseFile(m_datMain.databaseFile());
    m_datGetInfo.setRecordSource(m_datMain.recordSource());
    if (!m_datGetInfo.refresh()) {
        m_prompts.message(LibraryMessages::assignGetInfoError(), MessageIcon::None);
        return false;
    }
    m_sectionsOfAQuery = !m_datMain.isWholeBook();
    m_window.sectionList.clear();
    m_sectionPositions.clear();
    // The rows that match "roman <> ''", in order, read from the record set
    // in memory: a find per row would make each match the current row and
    // read its note from the file again.
    QStringList sections;
    int examined = 0;
    for (int row = 0; examined < SectionListLimit; ++row) {
        if (!m_datGetInfo.hasRowAt(row))
            break;
        const QString roman = m_datGetInfo.textAt(row, TextField::Roman);
        if (roman.isEmpty())
            continue;
        ++examined;
        if (!roman.trimmed().isEmpty()) {
            sections.append(roman);
            m_sectionPositions.push_back(row);
        }
    }
    // Handed over in one call, the list lays itself out once.
    m_window.sectionList.addItems(sections);
    m_datGetInfo.moveFirst();
    if (select == SelectFirstSection::Now)
        selectFirstSection();
    return true;
}

void BookChange::selectFirstSection()
{
    m_window.SectionListBusy = true;
    if (m_window.sectionList.count() > 0)
        m_window.sectionList.setCurrentIndex(0);
    m_window.SectionListBusy = false;
}

void BookChange::followRecordSource()
{
    if (m_sectionsOfAQuery && m_datMain.isWholeBook() && m_datMain.isBound()) {
        BusyCursor busy;
        fillSectionList(SelectFirstSection::Now);
    }
}

int BookChange::sectionItemAt(int position) const
{
    const auto after
        = std::upper_bound(m_sectionPositions.begin(), m_sectionPositions.end(), position);
    return int(after - m_sectionPositions.begin()) - 1;
}
