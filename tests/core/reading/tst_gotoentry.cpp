/*
 * Checks what happens to a typed page number: the number at the start of the text is read, then
 * held against the book's first and last page, which gives either nothing or a message for the
 * user. A separate test covers the list of pages offered for choosing. The range test runs the
 * reading and the check together, so its rows show what a user's entry leads to.
 */
#include "reading/gotoentry.h"

#include <QTest>

class TestGotoEntry : public QObject {
    Q_OBJECT

private slots:
    void readsLeadingNumberAsVal_data();
    void readsLeadingNumberAsVal();
    void checksEntryAgainstBookRange_data();
    void checksEntryAgainstBookRange();
    void listsEveryPageOfTheBook_data();
    void listsEveryPageOfTheBook();
};

void TestGotoEntry::readsLeadingNumberAsVal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole number") << "37" << 37.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("fraction") << "12.5" << 12.5;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << " \t " << 0.0;
    QTest::newRow("leading blank") << " 12" << 12.0;
    // Blanks are skipped wherever they stand, even between digits, so this is twelve and not one.
    QTest::newRow("blank between digits") << "1 2" << 12.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("second point stops") << "12.5.3" << 12.5;
    QTest::newRow("comma stops") << "1,000" << 1.0;
    QTest::newRow("exponent") << "1e2" << 100.0;
    // D marks an exponent just as E does: 15 times 10 to the power -1 is 1.5.
    QTest::newRow("D exponent") << "15D-1" << 1.5;
    // An exponent mark without digits after it is dropped, and the number before it still counts.
    QTest::newRow("exponent without digits") << "12e" << 12.0;
    QTest::newRow("letters then digits") << "page 12" << 0.0;
    QTest::newRow("hex prefix not read") << "&H10" << 0.0;
    // Only a point starts the fraction, whatever the user's language, so reading stops at the
    // comma.
    QTest::newRow("locale decimal comma not read") << "12,5" << 12.0;
}

void TestGotoEntry::readsLeadingNumberAsVal()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(leadingNumber(text), expected);
}

void TestGotoEntry::checksEntryAgainstBookRange_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");

    // A book from page 3 to page 165.
    QTest::newRow("first page") << "3" << true;
    QTest::newRow("last page") << "165" << true;
    QTest::newRow("one below the first") << "2" << false;
    QTest::newRow("one above the last") << "166" << false;
    QTest::newRow("zero") << "0" << false;
    // Text without a number reads as 0, which is refused only because this book starts above 0.
    QTest::newRow("no digits") << "abc" << false;
    QTest::newRow("digits then letters") << "12abc" << true;
    QTest::newRow("fraction within the range") << "12.5" << true;
    // The fraction is compared as it is; rounded to 3 it would have been accepted.
    QTest::newRow("fraction just below the first") << "2.9" << false;
    QTest::newRow("too large for a number") << "1e999" << false;
}

void TestGotoEntry::checksEntryAgainstBookRange()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);

    // No value means that the page is within the range; otherwise the value is the message to
    // show.
    const std::optional<QString> message = gotoRangeMessage(leadingNumber(entry), 3, 165);

    if (accepted)
        QCOMPARE(message, std::nullopt);
    else
        QCOMPARE(message, QStringLiteral("Please enter or choose a number between 3 and 165"));
}

void TestGotoEntry::listsEveryPageOfTheBook_data()
{
    QTest::addColumn<int>("startingPage");
    // Despite its name this is the last page's number, not a count: 3 and 7 list the five pages 3
    // to 7.
    QTest::addColumn<int>("numberOfPages");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("several pages") << 3 << 7 << QStringList { "3", "4", "5", "6", "7" };
    QTest::newRow("one page") << 5 << 5 << QStringList { "5" };
    QTest::newRow("from page 0") << 0 << 2 << QStringList { "0", "1", "2" };
    // A start beyond the last page gives an empty list, not one that runs backwards.
    QTest::newRow("start after the last page") << 6 << 5 << QStringList {};
}

void TestGotoEntry::listsEveryPageOfTheBook()
{
    QFETCH(int, startingPage);
    QFETCH(int, numberOfPages);
    QFETCH(QStringList, expected);
    QCOMPARE(gotoPageList(startingPage, numberOfPages), expected);
}

QTEST_GUILESS_MAIN(TestGotoEntry)
#include "tst_gotoentry.moc"
