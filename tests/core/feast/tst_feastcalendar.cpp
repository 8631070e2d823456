/*
 * Exercises the feast calendar in its two forms: a fixed table with the same month and day each
 * year, and observed dates that follow the first day of the Badí' year. Rows run from 1 to 19, and
 * rows 17 to 19 fall in the calendar year after the one the feast year begins in. The early tests
 * check the table's dates and the feast proposed for a given day; the later ones check the
 * observed starts and the complete list built by feastList. Tests with a _data twin run once per
 * row of that twin.
 */
#include "feast/feastcalendar.h"

#include <QLocale>
#include <QTest>

class TestFeastCalendar : public QObject {
    Q_OBJECT

private slots:
    void startingDaysLieNineteenDaysApart();
    void listEntriesNameTheFeastAndItsDay();
    void proposesTheComingFeast_data();
    void proposesTheComingFeast();
    void observedYearsBeginAtNawRuzAndEndWithLoftiness();
    void proposesTheObservedFeastAroundEachMonthsStart_data();
    void proposesTheObservedFeastAroundEachMonthsStart();
    void theFixedTableAndDaysBefore2015KeepTheTable();
};

void TestFeastCalendar::startingDaysLieNineteenDaysApart()
{
    // Splendor opens the year on March 21; Sovereignty and Dominion fall in the
    // next calendar year, so they are read one year on here.
    for (int year : { 2026, 2027, 2028 }) {
        // Row 1 seeds the chain. Each later row is measured from the one before, so a single wrong
        // date breaks the step into it and the step out of it.
        QDate previous = feastStartDate(1, year);
        QVERIFY(previous.isValid());
        for (int row = 2; row <= FeastCount; ++row) {
            // For 2027, row 16 is December 31, 2027 and row 17 must be read as January 19, 2028.
            // Reading it in 2027 would give a negative distance.
            const QDate start = feastStartDate(row, row >= 17 ? year + 1 : year);
            QVERIFY2(start.isValid(), FeastMonthTable[size_t(row)].FeastDate);
            // The leap day that matters is in the year after the opening one, since February of
            // the feast year lies there. From February 7 to March 2 is 23 days, or 24 when
            // February has 29, as in the run that opens in 2027.
            const bool leap = QDate::isLeapYear(year + 1);
            QCOMPARE(previous.daysTo(start), row == 19 ? (leap ? 24 : 23) : 19);
            previous = start;
        }
    }
}

void TestFeastCalendar::listEntriesNameTheFeastAndItsDay()
{
    // The entries carry no year, so row 1 and row 19 look alike whichever year is meant.
    QCOMPARE(feastListEntry(1), QStringLiteral("Splendor (March 21)"));
    QCOMPARE(feastListEntry(16), QStringLiteral("Honour (December 31)"));
    QCOMPARE(feastListEntry(19), QStringLiteral("Loftiness (March 2)"));
}

// Pins down the proposal rule for the fixed table: a feast is proposed on its own day and on the
// 18 days before it. March 3, 2027 plus 18 days is March 21, so Splendor is proposed the day after
// Loftiness.
void TestFeastCalendar::proposesTheComingFeast_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("Loftiness starts today") << QDate(2027, 3, 2) << "Loftiness";
    QTest::newRow("Splendor 18 days ahead") << QDate(2027, 3, 3) << "Splendor";
    QTest::newRow("Splendor starts today") << QDate(2027, 3, 21) << "Splendor";
    QTest::newRow("Glory 18 days ahead") << QDate(2027, 3, 22) << "Glory";
    QTest::newRow("mid month proposes the next") << QDate(2027, 5, 8) << "Grandeur";
    QTest::newRow("Beauty starts today") << QDate(2027, 4, 28) << "Beauty";
    QTest::newRow("Dominion's day") << QDate(2027, 2, 7) << "Dominion";
    // Dominion and Loftiness lie more than 19 days apart, so some days have no feast within 18
    // days and must still yield Loftiness. On February 8, 2027 it is 22 days off and on February
    // 11 it is 19; from February 12 the ordinary rule applies.
    QTest::newRow("gap after Dominion, common year") << QDate(2027, 2, 8) << "Loftiness";
    QTest::newRow("last day of the gap, common year") << QDate(2027, 2, 11) << "Loftiness";
    QTest::newRow("Loftiness by the rule, common year") << QDate(2027, 2, 12) << "Loftiness";
    // The leap day moves the end of the gap by one: February 12, 2028 is still 19 days before
    // March 2, and February 13 is the first day within 18.
    QTest::newRow("gap, leap year") << QDate(2028, 2, 12) << "Loftiness";
    QTest::newRow("Loftiness by the rule, leap year") << QDate(2028, 2, 13) << "Loftiness";
    QTest::newRow("Questions starts today") << QDate(2027, 12, 12) << "Questions";
    QTest::newRow("Honour 18 days ahead") << QDate(2027, 12, 13) << "Honour";
    QTest::newRow("Honour starts today") << QDate(2027, 12, 31) << "Honour";
    // The search has to cross the turn of the year: January 1 lies 18 days before January 19.
    QTest::newRow("new year proposes Sovereignty") << QDate(2028, 1, 1) << "Sovereignty";
    QTest::newRow("Sovereignty starts today") << QDate(2028, 1, 19) << "Sovereignty";
    QTest::newRow("Dominion 18 days ahead") << QDate(2028, 1, 20) << "Dominion";
}

void TestFeastCalendar::proposesTheComingFeast()
{
    QFETCH(QDate, today);
    QFETCH(QString, proposed);
    QCOMPARE(
        QString::fromLatin1(FeastMonthTable[size_t(comingFeastRow(today))].FeastName), proposed);
}

void TestFeastCalendar::observedYearsBeginAtNawRuzAndEndWithLoftiness()
{
    // The year 185 begins on March 20, 2028 and the next on March 20, 2029.
    const std::array<QDate, FeastCount + 1> starts = observedFeastStarts(2028);
    // Index 0 of the array is left out of the checks, so that indices match the table's rows. Rows
    // 2 to 18 follow from the first by steps of 19 days, such as 15 steps, or 285 days, from March
    // 20 to December 30 for row 16.
    QCOMPARE(starts[1], QDate(2028, 3, 20));
    QCOMPARE(starts[2], QDate(2028, 4, 8));
    QCOMPARE(starts[16], QDate(2028, 12, 30));
    QCOMPARE(starts[17], QDate(2029, 1, 18));
    QCOMPARE(starts[18], QDate(2029, 2, 6));
    // Loftiness is counted back from the next Naw-Rúz and not forward from Dominion: 19 days
    // before March 20, 2029 is March 1.
    QCOMPARE(starts[19], QDate(2029, 3, 1));
    // The year 184 began on March 21, 2027: the table's dates but Loftiness.
    const std::array<QDate, FeastCount + 1> before = observedFeastStarts(2027);
    for (int row = 1; row < FeastCount; ++row)
        QCOMPARE(before[size_t(row)], feastStartDate(row, row >= 17 ? 2028 : 2027));
    // The year starts on the table's March 21, but the next one starts on March 20, 2028, so its
    // last month begins a day before the table's March 2.
    QCOMPARE(before[19], QDate(2028, 3, 1));
}

// The calendar observed since 2015 in the Badí' years 184 (Naw-Rúz on
// March 21, 2027) and 185 (Naw-Rúz on March 20, 2028): the day before a
// month, its first day and the day after it. The list shows the Feasts of the
// year of the proposed one.
void TestFeastCalendar::proposesTheObservedFeastAroundEachMonthsStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("firstEntry");
    QTest::addColumn<QString>("lastEntry");

    // Spelled out here so that the expected names do not come from the table under test. These
    // indices start at 0, one below the table's rows.
    const char *names[] = { "Splendor", "Glory", "Beauty", "Grandeur", "Light", "Mercy", "Words",
        "Perfection", "Names", "Might", "Will", "Knowledge", "Power", "Speech", "Questions",
        "Honour", "Sovereignty", "Dominion", "Loftiness" };
    struct Year {
        QList<QDate> starts; // rows 1 to 19
        QDate nextNawRuz;
    };
    // Eighteen months follow each other without a break, so the last of them starts 17 × 19 = 323
    // days after the first. Loftiness is passed in because the days between it and Dominion break
    // the step.
    const auto every19Days = [](QDate first, QDate loftiness) {
        QList<QDate> starts;
        for (int row = 0; row < 18; ++row)
            starts.append(first.addDays(19 * row));
        starts.append(loftiness);
        return starts;
    };
    const Year years[] = {
        { every19Days(QDate(2027, 3, 21), QDate(2028, 3, 1)), QDate(2028, 3, 20) },
        { every19Days(QDate(2028, 3, 20), QDate(2029, 3, 1)), QDate(2029, 3, 20) },
    };
    // Spot checks of the hand-made lists against the published dates.
    QCOMPARE(years[0].starts[15], QDate(2027, 12, 31)); // Honour
    QCOMPARE(years[1].starts[3], QDate(2028, 5, 16)); // Grandeur
    QCOMPARE(years[1].starts[17], QDate(2029, 2, 6)); // Dominion

    // The C locale gives English month names whatever the machine's settings, which keeps the
    // expected text stable.
    const auto entry = [&](int row, QDate start) {
        return QString::fromLatin1(names[row]) + QStringLiteral(" (")
            + QLocale::c().toString(start, QStringLiteral("MMMM d")) + u')';
    };
    for (const Year &year : years) {
        const QString first = entry(0, year.starts[0]);
        const QString last = entry(18, year.starts[18]);
        // The day before row 0 already expects the new year's list: March 19, 2028 shows the year
        // that opens on March 20, 2028.
        for (int row = 0; row < 19; ++row) {
            const QDate start = year.starts[row];
            const QString feast = entry(row, start);
            QTest::addRow("%s", qPrintable(start.addDays(-1).toString(Qt::ISODate)))
                << start.addDays(-1) << feast << first << last;
            QTest::addRow("%s", qPrintable(start.toString(Qt::ISODate)))
                << start << feast << first << last;
            // The last row gets no day-after case in this loop, because the list has moved on to
            // the next year by then; those cases are added below the loop.
            const QDate after = start.addDays(1);
            if (row == 17) // the Intercalary Days: Loftiness by the fall-back
                QTest::addRow("%s", qPrintable(after.toString(Qt::ISODate)))
                    << after << entry(18, year.starts[18]) << first << last;
            else if (row < 18)
                QTest::addRow("%s", qPrintable(after.toString(Qt::ISODate)))
                    << after << entry(row + 1, year.starts[row + 1]) << first << last;
        }
    }
    // The day after Loftiness proposes Splendor of the next year, 18 days on.
    QTest::newRow("2028-03-02") << QDate(2028, 3, 2) << "Splendor (March 20)"
                                << "Splendor (March 20)"
                                << "Loftiness (March 1)";
    QTest::newRow("2029-03-02") << QDate(2029, 3, 2) << "Splendor (March 20)"
                                << "Splendor (March 20)"
                                << "Loftiness (March 1)";
}

void TestFeastCalendar::proposesTheObservedFeastAroundEachMonthsStart()
{
    QFETCH(QDate, today);
    QFETCH(QString, proposed);
    QFETCH(QString, firstEntry);
    QFETCH(QString, lastEntry);
    const FeastList list = feastList(today, FeastDates::Observed);
    // Checked first, since a failed comparison ends the test here and first() and last() need a
    // list that is not empty.
    QCOMPARE(list.entries.size(), FeastCount);
    // The proposed number counts from 1 and the entries from 0. value() returns an empty string
    // for an index out of range, so a bad number shows up as a failed comparison.
    QCOMPARE(list.entries.value(list.proposed - 1), proposed);
    QCOMPARE(list.entries.first(), firstEntry);
    QCOMPARE(list.entries.last(), lastEntry);
}

void TestFeastCalendar::theFixedTableAndDaysBefore2015KeepTheTable()
{
    const FeastList table = feastList(QDate(2028, 2, 29), FeastDates::FixedTable);
    QCOMPARE(table.entries.size(), FeastCount);
    QCOMPARE(table.entries.first(), QStringLiteral("Splendor (March 21)"));
    QCOMPARE(table.entries.last(), QStringLiteral("Loftiness (March 2)"));
    QCOMPARE(table.proposed, 19);
    // March 20, 2028 is Naw-Rúz observed, but the table's Splendor is a day on.
    QCOMPARE(feastList(QDate(2028, 3, 20), FeastDates::FixedTable).proposed, 1);
    // Both forms agree again here: Glory is 18 days ahead by the table (April 9) and 17 days ahead
    // as observed (April 8).
    QCOMPARE(feastList(QDate(2028, 3, 22), FeastDates::FixedTable).proposed, 2);
    QCOMPARE(feastList(QDate(2028, 3, 22), FeastDates::Observed).proposed, 2);

    // Asking for observed dates before the 2015 change still gives the table's entries, with
    // Honour proposed on its own day.
    const FeastList old = feastList(QDate(2014, 12, 31), FeastDates::Observed);
    QCOMPARE(old.entries.last(), QStringLiteral("Loftiness (March 2)"));
    QCOMPARE(old.proposed, 16);
}

QTEST_GUILESS_MAIN(TestFeastCalendar)
#include "tst_feastcalendar.moc"
