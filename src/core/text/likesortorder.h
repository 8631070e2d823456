#pragma once

#include <QtGlobal>

// The order in which the ends of a range in a Like pattern ("[a-z]") are
// compared, the order of the book files' own Like: a letter with diacritics
// (its canonical decomposition is a base letter and combining marks) sorts
// right after its base letter, every other character by its code point. Both
// sides are case-folded first, so the key is given a folded character.
//
//   likeSortKey(U'e') < likeSortKey(U'é') < likeSortKey(U'ê') < likeSortKey(U'f')
//   likeSortKey(U'z') < likeSortKey(U'ź')        so "[a-z]" holds "é" but not "ź"
//   likeSortKey(U'ǖ') sorts after "u" (ǖ = u + diaeresis + macron)
//   likeSortKey(U'≠') is that of U+2260 itself ("=" is no letter)
//
// Distinct characters have distinct keys, so the order is total.
quint64 likeSortKey(char32_t foldedCharacter);
