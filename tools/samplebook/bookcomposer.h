#pragma once

#include "pagelayout.h"
#include "versereader.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// One row of tblMain. `roman` is set on the first verse of a chapter only.
struct BookParagraph {
    int page = 1;
    std::optional<std::string> roman;
    std::string body;
};

struct ComposedBook {
    std::vector<BookParagraph> paragraphs;
    int pageCount = 1;
    int sectionCount = 0;
};

// Turns verses, given in reading order, into the paragraphs of a book: one
// verse a paragraph, one chapter a section, pages as printed with 45 lines
// of 70 characters.
//
//   {"Genesis", 1, 1, "In the beginning ..."}
//       -> { page 1, roman "Genesis 1", body "1 In the beginning ..." }
//   {"Genesis", 1, 2, "And the earth ..."}
//       -> { page 1, roman none, body "2 And the earth ..." }
//
// A chapter's label is what the section list shows and what a section is
// found by, so add() refuses a chapter that comes back after another one and
// a verse number that does not rise within its chapter.
class BookComposer {
public:
    static constexpr int LineWidth = 70;
    static constexpr int LinesPerPage = 45;

    bool add(const Verse &verse, std::string *error);
    ComposedBook finish();

private:
    ComposedBook m_book;
    PageLayout m_layout { LineWidth, LinesPerPage };
    std::set<std::string> m_chapterLabels;
    std::string m_currentLabel;
    int m_lastVerse = 0;
};
