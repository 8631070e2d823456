#pragma once

#include "books/datasource.h"

#include <functional>
#include <vector>

class BookLibrary;
class Prompts;
class QComboBox;
struct DisplaySettings;
struct MainMenu;

// DoBookChange and AssignBookData: opening another book of the library in
// datMain, with its section list, its page range on the scroll bar and its
// own paragraphs per page. A book that cannot be opened leaves the open one,
// with its check mark, caption and page, as it was.
class BookChange {
public:
    // What of the main window a book change sets.
    struct Window {
        QComboBox &sectionList; // cmbGoto
        bool &SectionListBusy;
        // The page scroll bar's range, from the book's first printed page.
        std::function<void(int minimum, int maximum)> setScrollRange;
        std::function<void()> showPage;
    };

    BookChange(BookLibrary &library, DataSource &datMain, DisplaySettings &display,
        const MainMenu &menu, Prompts &prompts, Window window);

    // False when the book could not be opened (told to the reader).
    bool DoBookChange(int index);
    // False when datMain could not be bound to the current book.
    bool AssignBookData();
    // An installed book is opened through the user's writable copy.
    void prepareBook(int index);
    // A section list filled from a query's rows (a book opened in query
    // mode) is filled again from the whole book once datMain is back on it
    // (UnQuery, an empty result). Called at every reposition of datMain.
    void followRecordSource();
    // The item of the section list for the page whose first row is at
    // `position` of datMain: the last section that begins at or before it;
    // -1 when none does.
    int sectionItemAt(int position) const;
    // Where the section of an item begins in datMain; -1 for no such item.
    int sectionPosition(int item) const
    {
        return item >= 0 && item < int(m_sectionPositions.size()) ? m_sectionPositions[size_t(item)]
                                                                  : -1;
    }

private:
    enum class SelectFirstSection { Now, Later };
    // cmbGoto from datMain's record source: the sections of the whole book,
    // or of a query's rows. False, after the message, when it cannot be read.
    bool fillSectionList(SelectFirstSection select);
    void selectFirstSection();

    BookLibrary &m_library;
    DataSource &m_datMain;
    // Reads the section labels without moving datMain.
    DataSource m_datGetInfo;
    DisplaySettings &m_display;
    const MainMenu &m_menu;
    Prompts &m_prompts;
    Window m_window;
    bool m_sectionsOfAQuery = false;
    std::vector<int> m_sectionPositions; // of each item of the section list
};
