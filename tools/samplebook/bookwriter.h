#pragma once

#include "bookcomposer.h"

#include <string>

// Writes a book database: tblMain with one row per paragraph in reading
// order (ID 1, 2, 3, ...), tblSettings with one row of name and counts.
//
// The book is built in a temporary file beside `path` inside one transaction
// and renamed over `path` only when complete, so a failed run leaves the old
// book (or none) but never half of one. The program keeps IDs and counts in
// 16-bit integers, so a book with more than 32767 paragraphs, pages or
// sections is refused.
bool writeBook(
    const std::string &path, const std::string &name, const ComposedBook &book, std::string *error);
