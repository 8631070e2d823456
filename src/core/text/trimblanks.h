#pragma once

#include <QString>

// Blanks (U+0020) removed from both ends, and nothing else: a tab or line
// break at the edge of a field is part of its text.
//   "  In the beginning  " -> "In the beginning"
//   "\tLove "              -> "\tLove"
QString trimBlanks(const QString &text);
