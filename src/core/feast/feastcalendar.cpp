/*
 * Works out which Feasts the wizard lists and which one it proposes for a day. feastList is the
 * entry point: it either reads the fixed table through feastListEntry and comingFeastRow, or takes
 * computed starts from observedFeastStarts, which rests on nawRuz. In both cases a row number
 * doubles as the array index, and the same window of 0 to 18 days picks the proposal.
 */
#include "feast/feastcalendar.h"

#include "feast/nawruz.h"

#include <QLocale>

const std::array<FeastMonth, FeastCount + 1> FeastMonthTable = { {
    { "", "" },
    { "Splendor", "March 21" },
    { "Glory", "April 9" },
    { "Beauty", "April 28" },
    { "Grandeur", "May 17" },
    { "Light", "June 5" },
    { "Mercy", "June 24" },
    { "Words", "July 13" },
    { "Perfection", "August 1" },
    { "Names", "August 20" },
    { "Might", "September 8" },
    { "Will", "September 27" },
    { "Knowledge", "October 16" },
    { "Power", "November 4" },
    { "Speech", "November 23" },
    { "Questions", "December 12" },
    { "Honour", "December 31" },
    { "Sovereignty", "January 19" },
    { "Dominion", "February 7" },
    { "Loftiness", "March 2" },
} };

QDate feastStartDate(int row, int year)
{
    // The C locale's month names are the English ones, whatever the user's
    // locale: the table's texts are read the same way everywhere.
    const QString text = QString::fromLatin1(FeastMonthTable[size_t(row)].FeastDate) + u' '
        + QString::number(year);
    // Row 0 has no month or day to read, so it would give an invalid date.
    return QLocale::c().toDate(text, QStringLiteral("MMMM d yyyy"));
}

QString feastListEntry(int row)
{
    const FeastMonth &feast = FeastMonthTable[size_t(row)];
    return QString::fromLatin1(feast.FeastName) + QStringLiteral(" (")
        + QString::fromLatin1(feast.FeastDate) + u')';
}

int comingFeastRow(const QDate &today)
{
    int chosen = 0;
    for (int row = 1; row <= FeastCount; ++row) {
        const qint64 days = today.daysTo(feastStartDate(row, today.year()));
        if (days >= 0 && days <= 18)
            chosen = row; // a later row that also matches wins
    }
    // In 2027 February 8 to 11 match no row: Dominion on February 7 is past, and Loftiness on
    // March 2 is still 22 to 19 days ahead.
    return chosen == 0 ? FeastCount : chosen;
}

namespace {

// The first day that is read by the observed calendar.
const QDate FirstObservedDay(FirstObservedNawRuzYear, 1, 1);

constexpr int MonthDays = 19;
constexpr int LastMonthBeforeTheIntercalaryDays = 18; // Dominion

QString observedListEntry(int row, const QDate &start)
{
    return QString::fromLatin1(FeastMonthTable[size_t(row)].FeastName) + QStringLiteral(" (")
        + QLocale::c().toString(start, QStringLiteral("MMMM d")) + u')';
}

}

std::array<QDate, FeastCount + 1> observedFeastStarts(int year)
{
    std::array<QDate, FeastCount + 1> starts;
    const QDate first = nawRuz(year);
    for (int row = 1; row <= LastMonthBeforeTheIntercalaryDays; ++row)
        starts[size_t(row)] = first.addDays(qint64(row - 1) * MonthDays);
    // Counted back from the next Naw-Rúz, because the gap after Dominion's month varies with the
    // year's length. For 2028 that month ends on 2029-02-24 and Loftiness starts on 2029-03-01,
    // leaving four days between.
    starts[FeastCount] = nawRuz(year + 1).addDays(-MonthDays);
    return starts;
}

FeastList feastList(const QDate &today, FeastDates dates)
{
    FeastList list;
    if (dates == FeastDates::FixedTable || today < FirstObservedDay) {
        for (int row = 1; row <= FeastCount; ++row)
            list.entries.append(feastListEntry(row));
        list.proposed = comingFeastRow(today);
        return list;
    }

    const int holdingToday = today < nawRuz(today.year()) ? today.year() - 1 : today.year();
    // The second year is needed near the year's end: on 2028-03-02 the coming Splendor, 18 days
    // ahead on March 20, belongs to the year that begins then.
    const std::array<QDate, FeastCount + 1> years[]
        = { observedFeastStarts(holdingToday), observedFeastStarts(holdingToday + 1) };
    const std::array<QDate, FeastCount + 1> *proposedYear = &years[0];
    list.proposed = FeastCount;
    // Iterating by reference keeps proposedYear pointing into years after the loop; a copy would
    // leave it dangling.
    for (const std::array<QDate, FeastCount + 1> &starts : years) {
        for (int row = 1; row <= FeastCount; ++row) {
            const qint64 days = today.daysTo(starts[size_t(row)]);
            if (days >= 0 && days <= 18) {
                list.proposed = row; // a later row that also matches wins
                proposedYear = &starts;
            }
        }
    }
    for (int row = 1; row <= FeastCount; ++row)
        list.entries.append(observedListEntry(row, (*proposedYear)[size_t(row)]));
    return list;
}
