#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class BookContents;

// A paragraph's reference, as Copy with Reference, Search All Books and the
// bookmark editor name it: its section (the nearest section label at or
// before it, blanks around it removed) and, where the book's paragraphs
// begin with a verse number, ":" and that number.
//   "Genesis 2" and "12 And the gold of that land is good" -> "Genesis 2:12"

// The verse number a paragraph begins with: digits followed by a blank.
//   "12 And the gold" -> 12;  "1:1 In" -> none;  "Chapter 1" -> none
std::optional<int> leadingVerseNumber(QStringView body);

// Whether a book numbers its verses: of its first 200 paragraphs with a
// body, at least nine in ten begin with a verse number.
bool numbersVerses(const BookContents &contents);

// The index of the nearest paragraph at or before `index` whose section
// label is not blank, or -1.
int sectionStartAtOrBefore(const BookContents &contents, int index);

// The reference of paragraph `index` of the book's contents.
QString paragraphReference(const BookContents &contents, int index, bool withVerses);

// The reference the bookmark editor lists beside a bookmark on the
// paragraph whose ID is `id`: only in a book that numbers its verses, so
// "Genesis 2:12"; empty in other books and for an ID the book lacks.
QString verseReferenceOfId(const BookContents &contents, qint32 id);
