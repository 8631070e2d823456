#include "feast/nawruz.h"

#include <QTest>

// Naw-Rúz from the equinox and Tehran's sunset, against the dates the Bahá'í
// World Centre published for the years 172 to 221 (2015 to 2064), and the
// equinox against the almanac's minute.
class TestNawRuz : public QObject {
    Q_OBJECT

private slots:
    void nawRuzOfEveryYearFrom2015To2064_data();
    void nawRuzOfEveryYearFrom2015To2064();
    void equinoxFallsOnTheAlmanacsMinute_data();
    void equinoxFallsOnTheAlmanacsMinute();
    void yearsBefore2015BeginOnMarch21();
};

void TestNawRuz::nawRuzOfEveryYearFrom2015To2064_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("day"); // of March
    // The years whose Naw-Rúz is March 21; every other year's is March 20.
    // 2026 is the year whose equinox lies closest to sunset (seconds after
    // it); 2059's lies two minutes before it.
    const QList<int> march21 { 2015, 2018, 2019, 2022, 2023, 2026, 2027, 2031, 2035, 2039, 2043,
        2047, 2051, 2055 };
    for (int year = 2015; year <= 2064; ++year)
        QTest::addRow("%d", year) << year << (march21.contains(year) ? 21 : 20);
}

void TestNawRuz::nawRuzOfEveryYearFrom2015To2064()
{
    QFETCH(int, year);
    QFETCH(int, day);
    QCOMPARE(nawRuz(year), QDate(year, 3, day));
}

void TestNawRuz::equinoxFallsOnTheAlmanacsMinute_data()
{
    QTest::addColumn<QDateTime>("almanac");
    const auto utc = [](int year, int day, int hour, int minute) {
        return QDateTime(QDate(year, 3, day), QTime(hour, minute), Qt::UTC);
    };
    QTest::newRow("2015") << utc(2015, 20, 22, 45);
    QTest::newRow("2016") << utc(2016, 20, 4, 30);
    QTest::newRow("2017") << utc(2017, 20, 10, 29);
    QTest::newRow("2018") << utc(2018, 20, 16, 15);
    QTest::newRow("2019") << utc(2019, 20, 21, 58);
    QTest::newRow("2020") << utc(2020, 20, 3, 50);
    QTest::newRow("2021") << utc(2021, 20, 9, 37);
    QTest::newRow("2022") << utc(2022, 20, 15, 33);
    QTest::newRow("2023") << utc(2023, 20, 21, 24);
    QTest::newRow("2024") << utc(2024, 20, 3, 6);
    QTest::newRow("2025") << utc(2025, 20, 9, 1);
}

void TestNawRuz::equinoxFallsOnTheAlmanacsMinute()
{
    QFETCH(QDateTime, almanac);
    const qint64 seconds = almanac.secsTo(vernalEquinox(almanac.date().year()));
    // The almanac rounds to the minute.
    QVERIFY2(qAbs(seconds) <= 60, qPrintable(QString::number(seconds)));
}

void TestNawRuz::yearsBefore2015BeginOnMarch21()
{
    QCOMPARE(nawRuz(2014), QDate(2014, 3, 21));
    QCOMPARE(nawRuz(1999), QDate(1999, 3, 21));
}

QTEST_GUILESS_MAIN(TestNawRuz)
#include "tst_nawruz.moc"
