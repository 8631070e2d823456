/*
 * Checks the list of paragraph headers: the format of a line, where the list starts, and what ends
 * it. The tests write small books into a temporary folder, open them through a DataSource and call
 * fillHeaders(), which returns lines, IDs, a caption and how the fill ended. On the whole book the
 * list runs from the current row; with a query it runs from the first result. In both cases the
 * current row should stay where it was, except after a failure, which puts the source back on the
 * whole book.
 */
#include "books/datasource.h"
#include "reading/headerslist.h"
#include "testbook.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {
const QString Limit = QStringLiteral("Only 500 headers can be shown");
// More than the 500 lines a list may hold, so that a fill can reach the limit with rows to spare.
constexpr int BookSize = 600;
} // namespace

class TestHeadersList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lineFormat_data();
    void lineFormat();
    void fillStartsAtThePageAndStopsAt500_data();
    void fillStartsAtThePageAndStopsAt500();
    void queryModeStartsAtTheFirstResultRow();
    void noCurrentRowLeavesTheListEmpty();
    void idOutside16BitsStopsTheFill_data();
    void idOutside16BitsStopsTheFill();

private:
    QString bookPath() const { return m_dir.filePath(QStringLiteral("book.mdb")); }
    void bind(DataSource &source) const
    {
        source.setDatabaseFile(bookPath());
        QVERIFY(source.refresh());
    }

    QTemporaryDir m_dir;
};

void TestHeadersList::initTestCase()
{
    // The 3 puts three paragraphs on each page; the page numbers expected below are worked out
    // from it.
    QVERIFY(writeTestBook(bookPath(), numberedParagraphs(BookSize, 3)));
}

void TestHeadersList::lineFormat_data()
{
    QTest::addColumn<QVariant>("page");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("line");

    // 77 characters, of which a line keeps 74: the 70 letters a and then "bcde".
    const QString longBody = QString(70, u'a') + QStringLiteral("bcdefgh");
    QTest::newRow("short body, trimmed") << QVariant(12) << QStringLiteral("  In the beginning  ")
                                         << QStringLiteral(" Page: 12  In the beginning...");
    QTest::newRow("74 characters of a longer body")
        << QVariant(3) << longBody << QStringLiteral(" Page: 3  ") + QString(70, u'a') + "bcde...";
    // The dots are added even when nothing was cut off.
    QTest::newRow("exactly 74") << QVariant(3) << longBody.left(74)
                                << QStringLiteral(" Page: 3  ") + longBody.left(74) + "...";
    QTest::newRow("no page, no body") << QVariant() << QString() << QStringLiteral(" Page:   ...");
    // The last sign takes two QChars, so the 74 characters kept are 75 units long. A cut after 74
    // units would split the sign in half.
    QTest::newRow("a character beyond 16 bits counts once")
        << QVariant(1) << QString(73, u'x') + QStringLiteral("\U0001D11Ey")
        << QStringLiteral(" Page: 1  ") + QString(73, u'x') + QStringLiteral("\U0001D11E...");
}

void TestHeadersList::lineFormat()
{
    QFETCH(QVariant, page);
    QFETCH(QString, body);
    QFETCH(QString, line);
    Paragraph paragraph;
    // An invalid QVariant leaves the page unset, as in a row without a page number.
    if (page.isValid())
        paragraph.page = page.toInt();
    paragraph.body = body;
    QCOMPARE(headerLine(paragraph), line);
}

void TestHeadersList::fillStartsAtThePageAndStopsAt500_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("caption");

    const auto onward = [](int n) {
        return QStringLiteral("All headers from current page onward (%1 displayed)").arg(n);
    };
    QTest::newRow("the last page") << BookSize - 2 << 2 << onward(2);
    QTest::newRow("37 left") << BookSize - 37 << 37 << onward(37);
    QTest::newRow("499 left") << BookSize - 499 << 499 << onward(499);
    // With exactly 500 rows left nothing is missing from the list, yet the caption already names
    // the limit; 499 still gets the count.
    QTest::newRow("exactly 500 left") << BookSize - 500 << 500 << Limit;
    QTest::newRow("more than 500") << 0 << 500 << Limit;
}

void TestHeadersList::fillStartsAtThePageAndStopsAt500()
{
    QFETCH(int, position);
    QFETCH(int, lines);
    QFETCH(QString, caption);

    DataSource source;
    bind(source);
    // IDs in the test book start at 1 and positions at 0, hence the one added here.
    QVERIFY(source.find(DataSource::Find::First, Criterion::idEquals(position + 1)));
    int repositions = 0;
    // Comparing positions alone would miss a walk that moved the current row and then put it back;
    // the signal count shows it.
    connect(&source, &DataSource::repositioned, this, [&] { ++repositions; });
    bool pageBusy = false;
    bool sectionListBusy = false;

    const HeadersFill fill = fillHeaders(source, pageBusy, sectionListBusy);
    QCOMPARE(fill.lines.size(), lines);
    QCOMPARE(int(fill.ids.size()), lines);
    QCOMPARE(fill.caption, caption);
    QVERIFY(!fill.failed);
    // From position 563, say, the first line is page 1 + 563 / 3 = 188, paragraph 564.
    QCOMPARE(fill.lines[0],
        QStringLiteral(" Page: %1  Paragraph %2...").arg(1 + position / 3).arg(position + 1));
    QCOMPARE(fill.ids[0], position + 1);
    QCOMPARE(fill.ids.back(), position + lines);
    // The walk leaves the current row and the flags as they were.
    QCOMPARE(source.position(), position);
    QCOMPARE(repositions, 0);
    QVERIFY(!pageBusy && !sectionListBusy);
}

void TestHeadersList::queryModeStartsAtTheFirstResultRow()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    // The # stands for one digit, so the pattern finds paragraphs 50 to 59, ten rows.
    source.setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*Paragraph 5#"), nullptr));
    QVERIFY(source.refresh());
    // Standing on the last result shows that the list does not start at the current row: it would
    // then hold one line, not ten.
    source.moveLast();
    bool pageBusy = false;
    bool sectionListBusy = false;
    const HeadersFill fill = fillHeaders(source, pageBusy, sectionListBusy);
    QCOMPARE(fill.caption, QStringLiteral("Headers from your 'Query' (10 displayed)"));
    // Paragraph 50 is at position 49 in the book, and 1 + 49 / 3 = 17.
    QCOMPARE(fill.lines[0], QStringLiteral(" Page: 17  Paragraph 50..."));
    QCOMPARE(source.position(), 9);
}

void TestHeadersList::noCurrentRowLeavesTheListEmpty()
{
    DataSource source;
    bind(source);
    source.moveLast();
    source.moveNext(); // past the end
    QVERIFY(source.eof());
    bool pageBusy = false;
    bool sectionListBusy = false;
    const HeadersFill fill = fillHeaders(source, pageBusy, sectionListBusy);
    QVERIFY(fill.lines.isEmpty());
    // With no row to start from, the caption carries no count.
    QCOMPARE(fill.caption, QStringLiteral("All Headers"));
    QVERIFY(!pageBusy && !sectionListBusy);
}

// The list keeps each ID in 16 bits, so it can hold -32,768 to 32,767. An ID above that range ends
// the list early but in order; one below it makes the fill fail.
void TestHeadersList::idOutside16BitsStopsTheFill_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("endsTheList"); // else a failure that leaves the query
    QTest::newRow("above 32,767: the list ends there") << 40000 << true;
    QTest::newRow("32,767 itself is listed") << 32767 << false;
    QTest::newRow("below -32,768: a failure") << -40000 << false;
}

void TestHeadersList::idOutside16BitsStopsTheFill()
{
    QFETCH(int, id);
    QFETCH(bool, endsTheList);
    const QString path = m_dir.filePath(QStringLiteral("wide%1.mdb").arg(id));
    QVERIFY(writeTestBook(path, numberedParagraphs(20)));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Only the ID of paragraph 8 changes, and its text still matches the query. The change is made
    // through SQLite itself, before the DataSource opens the book.
    const QByteArray update = "UPDATE tblMain SET ID = " + QByteArray::number(id) + " WHERE ID = 8";
    QCOMPARE(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // In query mode, so that a failure is seen to put the source back on
    // the whole book.
    DataSource source;
    source.setDatabaseFile(path);
    // One digit from 1 to 9 must end the text, so the query finds nine rows and leaves out 10 to
    // 20.
    source.setRecordSource(
        Criterion::like(TextField::Body, QStringLiteral("*Paragraph [1-9]"), nullptr));
    QVERIFY(source.refresh());
    source.moveLast();
    bool pageBusy = false;
    bool sectionListBusy = false;
    const HeadersFill fill = fillHeaders(source, pageBusy, sectionListBusy);
    QVERIFY(!pageBusy && !sectionListBusy);
    if (id == 32767) {
        QVERIFY(!fill.failed && !fill.endedAtLargeId);
        QCOMPARE(fill.lines.size(), 9);
        // The changed row is still the eighth in the list, so the rows do not follow the order of
        // their IDs.
        QCOMPARE(fill.ids[7], qint16(32767));
        return;
    }
    // Both IDs stop the fill at the same row, and the lines gathered before it are kept even after
    // a failure.
    QCOMPARE(fill.lines.size(), 7); // the rows before the one of that ID
    QCOMPARE(fill.ids.back(), 7);
    QCOMPARE(fill.endedAtLargeId, endsTheList);
    QCOMPARE(fill.failed, !endsTheList);
    if (endsTheList) {
        QCOMPARE(fill.caption, QStringLiteral("Headers from your 'Query' (7 displayed)"));
        QVERIFY(!source.isWholeBook()); // the query and its row stay
        QCOMPARE(source.position(), 8);
        QCOMPARE(headersEndMessage(),
            QStringLiteral(
                "Paragraphs after this one cannot be listed: their ID is above 32,767."));
    } else {
        // After a failure the query is gone: the source shows all 20 paragraphs again, from the
        // first.
        QCOMPARE(fill.caption, QStringLiteral("All Headers"));
        QVERIFY(source.isWholeBook());
        QCOMPARE(source.position(), 0);
        QCOMPARE(source.recordCount(), 20);
    }
}

QTEST_GUILESS_MAIN(TestHeadersList)
#include "tst_headerslist.moc"
