#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Verse {
    std::string book;
    int chapter = 0;
    int number = 0;
    std::string text;
};

// One verse a line, four fields separated by tabs: book, chapter, verse, text.
// A trailing CR is dropped, so files written on Windows read the same.
//
//   "Genesis\t1\t1\tIn the beginning God created the heaven and the earth."
//       -> { "Genesis", 1, 1, "In the beginning God created the heaven and the earth." }
//   "Song of Solomon\t2\t1\tI am the rose of Sharon, ..."
//       -> { "Song of Solomon", 2, 1, "I am the rose of Sharon, ..." }
//   "Genesis\t1\t1"            -> nullopt, "expected 4 tab-separated fields, found 3"
//   "Genesis\tone\t1\tIn ..."  -> nullopt, "chapter is not a positive number: \"one\""
//   "Genesis\t1\t1\t"          -> nullopt, "verse text is empty"
std::optional<Verse> parseVerseLine(std::string_view line, std::string *error);
