#pragma once

#include "sourcebook.h"

#include <QString>

#include <functional>

// What a book file's tblSettings says of the book: its paragraphs, the
// paragraphs that begin a section, and its printed pages, from the lowest
// (the starting page) to the highest (the number of pages).
struct BookCounts {
    qsizetype paragraphs = 0;
    qsizetype sections = 0;
    int startingPage = 1;
    int lastPage = 1;
};

BookCounts countBook(const SourceBook &book);

struct BookWriteOptions {
    // Told the temporary file's name as soon as it exists, so that a caller
    // that may be stopped can remove it.
    std::function<void(const QString &)> temporaryFileCreated;
    // How far the writing has come, 0 to 100.
    ImportProgress progress;
};

// Writes the book as a book file at path: tblMain with one row per paragraph
// in reading order (ID 1, 2, 3, ..., its page, its section label in roman or
// NULL where none begins, its body, an empty note) and tblSettings with one
// row (the name, the counts above, 3 sections to show), as the sample
// library's books have them.
//
// The book is built under a temporary name beside path in one transaction and
// renamed over path only when whole, so a failed write leaves the old file (or
// none) and never half a book. The program keeps IDs, counts and pages in
// 16-bit integers, so a book of more than 32767 paragraphs, or whose pages
// fall outside -32768..32767, is refused before anything is written: false,
// *error one line for the user ("holds 40000 paragraphs; a book holds at most
// 32767").
bool writeBook(const SourceBook &book, const QString &path, QString *error,
    const BookWriteOptions &options = {});
