#pragma once

#include <QDate>
#include <QString>

#include <array>

// The 19 Feasts of the Badí' year, each opening a month of 19 days, with the
// day it starts as an English month name and a day of the month. The day has
// no year: it is read in the year of whatever date it is compared with.
struct FeastMonth {
    const char *FeastName;
    const char *FeastDate;
};

// Rows 1 to 19 in the order the wizard lists them; row 0 is unused, so that
// a row number is its index.
//   FeastMonthTable[1] -> { "Splendor", "March 21" }
//   FeastMonthTable[19] -> { "Loftiness", "March 2" }
inline constexpr int FeastCount = 19;
extern const std::array<FeastMonth, FeastCount + 1> FeastMonthTable;

// The starting day of a row in the given year: (1, 2027) -> 2027-03-21.
QDate feastStartDate(int row, int year);

// The wizard's list entry of a row: 3 -> "Beauty (April 28)".
QString feastListEntry(int row);

// The row of the coming Feast on the given day: the last row, in table order,
// whose starting day this year lies 0 to 18 days ahead; Loftiness (19) when
// none does. A Feast that starts today is chosen, one 19 days ahead not yet.
//   March 2 -> 19 (Loftiness)    March 3 -> 1 (Splendor, March 21 is 18 ahead)
//   March 22 -> 2 (Glory)        February 8 -> 19 (nothing lies 0-18 ahead)
//   December 13 -> 16 (Honour)   January 1 -> 17 (Sovereignty)
int comingFeastRow(const QDate &today);
