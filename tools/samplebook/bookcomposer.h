#pragma once

#include "pagelayout.h"
#include "sourcebook.h"
#include "versereader.h"

#include <set>
#include <string>

// Turns verses, given in reading order, into the paragraphs of a book: one
// verse a paragraph, one chapter a section, pages laid out on the book page
// (PageLayout: 45 lines of 70 characters).
//
//   {"Genesis", 1, 1, "In the beginning ..."}
//       -> { page 1, section "Genesis 1", body "1 In the beginning ..." }
//   {"Genesis", 1, 2, "And the earth ..."}
//       -> { page 1, no section, body "2 And the earth ..." }
//
// A chapter's label is what the section list shows and what a section is
// found by, so add() refuses a chapter that comes back after another one and
// a verse number that does not rise within its chapter.
class BookComposer {
public:
    explicit BookComposer(const std::string &name);

    bool add(const Verse &verse, std::string *error);
    SourceBook finish();

private:
    SourceBook m_book;
    PageLayout m_layout;
    std::set<std::string> m_chapterLabels;
    std::string m_currentLabel;
    int m_lastVerse = 0;
};
