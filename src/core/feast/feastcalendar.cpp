#include "feast/feastcalendar.h"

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
    return chosen == 0 ? FeastCount : chosen;
}
