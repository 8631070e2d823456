#pragma once

#include "feast/feastdates.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// The 19 Feasts of the Badí' year, each opening a month of 19 days, with the
// day it starts in the fixed table of the older usage, as an English month
// name and a day of the month. The day has no year: it is read in the year
// of whatever date it is compared with.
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

// The starting days of rows 1 to 19 (index 0 unused) of the Badí' year that
// begins at the Naw-Rúz of `year` (see nawruz.h): Splendor on Naw-Rúz, each
// month 19 days after the one before, Loftiness 19 days before the next
// Naw-Rúz, the Intercalary Days filling the days between Dominion's month
// and Loftiness.
//   2028: Splendor 2028-03-20, Glory 2028-04-08, ... Honour 2028-12-30,
//         Sovereignty 2029-01-18, Dominion 2029-02-06, Loftiness 2029-03-01
std::array<QDate, FeastCount + 1> observedFeastStarts(int year);

// What step 2 of the wizard lists and proposes on a day.
struct FeastList {
    QStringList entries; // rows 1 to 19 in order, "Splendor (March 20)"
    int proposed = FeastCount; // the row of the coming Feast
};

// The list on `today`. With the fixed table, or on a day before 2015, each
// entry is the table's (feastListEntry) and the proposal is comingFeastRow.
// Observed, the same rule (0 to 18 days ahead, the later row wins,
// Loftiness as the fall-back) runs on the Feasts of the Badí' year that
// holds today and of the one after it; the Loftiness of the fall-back is
// the one of the year that holds today. The entries then give each Feast
// with its starting day in the Badí' year of the proposed Feast:
//   2028-02-29 -> Loftiness, "Loftiness (March 1)" (year 184)
//   2028-03-20 -> Splendor, "Splendor (March 20)", "Loftiness (March 1)" (year 185)
//   2027-03-02 -> Loftiness, "Loftiness (March 2)" (Naw-Rúz 2027 is March 21)
FeastList feastList(const QDate &today, FeastDates dates);
