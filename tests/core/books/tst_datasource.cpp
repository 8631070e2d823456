/*
 * Tests DataSource, the cursor over a book file, together with BookFile::open and the Criterion
 * conditions. Before each test function and each data row, init() writes the same five paragraphs
 * to the same path, so a test may change notes and still count on IDs 1 to 5. A test names the
 * file with setDatabaseFile, may narrow the rows with setRecordSource, and calls refresh before it
 * moves, finds or edits. An edited note stays pending until commitNote or a move writes it;
 * readNote and separate SQLite connections check or change the file apart from the source.
 */
#include "books/datasource.h"
#include "jetfixtures.h"
#include "testbook.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <thread>
#include <utility>

class TestDataSource : public QObject {
    Q_OBJECT

private slots:
    void init();

    void refreshMakesTheFirstRowCurrentAndRepositions();
    void movesStopAtBothEnds();
    void emptyRecordSetIsBothBofAndEof();
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row; the two have to be renamed together.
    void findsInEveryDirection_data();
    void findsInEveryDirection();
    void failedFindKeepsTheRowAndStillRepositions();
    void conditionNarrowsTheRecordSet();
    void findsWithinAQueryInBothDirections_data();
    void findsWithinAQueryInBothDirections();
    void noteWrittenAfterTheFirstFindIsFoundAtOnce_data();
    void noteWrittenAfterTheFirstFindIsFoundAtOnce();
    void bookmarkReturnsToTheRow();
    void fieldsAreReadByNameInAnyCaseAndNullAware();
    void unreadableFilesAreRefusedWithAReason_data();
    void unreadableFilesAreRefusedWithAReason();
    void noteSurvivesClosingAndReopeningTheBook();
    void noteOnAReadOnlyBookIsReportedAndKept();
    void seesNotesWrittenByAnotherCopyOfTheProgram();
    void rowThatBecomesCurrentShowsTheNoteAsTheBookHoldsIt();
    void noteWrittenElsewhereIsSeenOnTheNextTurn_data();
    void noteWrittenElsewhereIsSeenOnTheNextTurn();
    void clearedNoteIsStoredAsOneBlankAndUneditedRowsAreNotWritten();
    void failedWriteWhileTypingIsToldOncePerEdit();
    void writeWaitsForAnotherCopyHoldingTheLock();

private:
    // One name for all tests, so init() writes over the book of the test before. A test that takes
    // away write permission gives it back at its end for that reason.
    QString bookPath() const { return m_dir.filePath(QStringLiteral("95test.mdb")); }
    // Lives as long as the test object, not just one test, so files left by one function or data
    // row are still there for the next.
    QTemporaryDir m_dir;
};

void TestDataSource::init()
{
    // Page, label, body and note; the IDs are 1 to 5 in this order. A null QString is stored as
    // NULL, so row 4 has only its page, and only row 2 starts with a note. Labels are on 1, 3 and
    // 5, and the word light is in the bodies of 3 and 5; the IDs and counts expected below rest on
    // this.
    std::vector<TestParagraph> rows = {
        { 1, QStringLiteral("I"), QStringLiteral("In the beginning"), QString() },
        { 1, QString(), QStringLiteral("El CORAZÓN del hombre"), QStringLiteral("a note") },
        { 2, QStringLiteral("Gideon's band"), QStringLiteral("Let there be light"), QString() },
        { 2, QString(), QString(), QString() },
        { 3, QStringLiteral("III"), QStringLiteral("light again"), QString() },
    };
    QVERIFY(writeTestBook(bookPath(), rows));
}

void TestDataSource::refreshMakesTheFirstRowCurrentAndRepositions()
{
    DataSource source;
    // Attached before refresh, since a spy counts only the signals sent after it is made.
    QSignalSpy repositioned(&source, &DataSource::repositioned);
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    QCOMPARE(repositioned.count(), 1);
    QCOMPARE(source.recordCount(), 5);
    QCOMPARE(source.field(u"body").toString(), QStringLiteral("In the beginning"));
    QCOMPARE(source.recordSourceText(), QStringLiteral("tblMain"));
    QVERIFY(!source.bof());
    QVERIFY(!source.eof());
}

// BOF and EOF are places of their own, one step outside the rows, where no row is current. A step
// back inwards lands on the nearest row: from EOF, movePrevious gives row 5, not row 4.
void TestDataSource::movesStopAtBothEnds()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    source.movePrevious();
    QVERIFY(source.bof());
    QVERIFY(!source.current());
    source.moveLast();
    QCOMPARE(source.field(u"ID").toInt(), 5);
    source.moveNext();
    QVERIFY(source.eof());
    source.movePrevious();
    QCOMPARE(source.field(u"ID").toInt(), 5);
}

void TestDataSource::emptyRecordSetIsBothBofAndEof()
{
    QString error;
    DataSource source;
    source.setDatabaseFile(bookPath());
    // No body holds this word. An empty result is not an error: refresh still succeeds, and
    // reading a field gives a null value.
    source.setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*nowhere*"), &error));
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), 0);
    QVERIFY(source.bof());
    QVERIFY(source.eof());
    QVERIFY(source.field(u"body").isNull());
}

void TestDataSource::findsInEveryDirection_data()
{
    // The ID to start from, or 0 for the place before the first row. The start row itself does not
    // count: from 3, which matches, Next goes on to 5.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expectedId");

    QTest::newRow("first") << 4 << int(DataSource::Find::First) << 3;
    QTest::newRow("next") << 3 << int(DataSource::Find::Next) << 5;
    QTest::newRow("previous") << 4 << int(DataSource::Find::Previous) << 3;
    QTest::newRow("last") << 1 << int(DataSource::Find::Last) << 5;
    QTest::newRow("next from before the first") << 0 << int(DataSource::Find::Next) << 3;
}

void TestDataSource::findsInEveryDirection()
{
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(int, expectedId);
    QString error;
    // The pattern is in capitals and the bodies are not, so a match also shows that case is
    // ignored.
    const auto light = Criterion::like(TextField::Body, QStringLiteral("*LIGHT*"), &error);
    QVERIFY(light);
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    // Stepping back from the first row is how BOF is reached; no ID stands for that place.
    if (from == 0)
        source.movePrevious();
    else
        source.find(DataSource::Find::First, Criterion::idEquals(from));
    source.find(DataSource::Find(direction), *light);
    QVERIFY(!source.noMatch());
    QCOMPARE(source.field(u"ID").toInt(), expectedId);
}

void TestDataSource::failedFindKeepsTheRowAndStillRepositions()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    source.moveNext();
    // Attached only now, so that signals from refresh and the first move are not in the count.
    QSignalSpy repositioned(&source, &DataSource::repositioned);
    // The pages are 1, 2 and 3, so nothing matches. The miss shows in noMatch alone: the source
    // stays on row 2, and repositioned is still sent once.
    source.find(DataSource::Find::First, Criterion::pageEquals(12.5));
    QCOMPARE(repositioned.count(), 1);
    QVERIFY(source.noMatch());
    QCOMPARE(source.field(u"ID").toInt(), 2);
    // A move that succeeds clears noMatch, which would otherwise go on telling of the earlier
    // miss.
    source.moveNext();
    QVERIFY(!source.noMatch());

    // A label holding an apostrophe is just text to the engine.
    source.find(DataSource::Find::First, Criterion::romanEquals(QStringLiteral("gideon's BAND")));
    QVERIFY(!source.noMatch());
    QCOMPARE(source.field(u"ID").toInt(), 3);
}

void TestDataSource::conditionNarrowsTheRecordSet()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    // Rows 1, 3 and 5 have a label. The other two hold NULL there, and in SQL a comparison with
    // NULL is not true, so the condition leaves them out without a separate test for NULL.
    source.setRecordSource(Criterion::romanNotEmpty());
    QVERIFY(!source.isWholeBook());
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), 3);
    QCOMPARE(source.recordSourceText(), QStringLiteral("select * from tblMain where roman <> ''"));
    source.moveLast();
    QCOMPARE(source.field(u"roman").toString(), QStringLiteral("III"));

    QString error;
    const auto light = Criterion::like(TextField::Body, QStringLiteral("*light*"), &error);
    // Rows 3 and 5 have both a label and the word light, and idEquals(2) adds row 2, which has
    // neither: three in all. Each allOf and anyOf puts parentheses around its own pair, so the
    // text keeps the nesting.
    source.setRecordSource(Criterion::anyOf(
        Criterion::allOf(Criterion::romanNotEmpty(), *light), Criterion::idEquals(2)));
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), 3);
    QCOMPARE(source.recordSourceText(),
        QStringLiteral("select * from tblMain where ((roman <> '' AND "
                       "body Like '*light*') OR ID = 2)"));
}

void TestDataSource::findsWithinAQueryInBothDirections_data()
{
    QTest::addColumn<QList<int>>("query"); // the IDs it holds
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("fromId");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expectedId"); // 0: no match
    // "e" is in the bodies of 1, 2, 3 and 5, "corazón" in 2's, "there" in 3's.
    const QList<int> odd = { 1, 3, 5 };
    // A search through the whole book would stop at row 2, whose body has an e in "del"; within
    // the query the next match is 3.
    QTest::newRow("next skips a match outside the query")
        << odd << QStringLiteral("*e*") << 1 << int(DataSource::Find::Next) << 3;
    QTest::newRow("previous skips it too")
        << odd << QStringLiteral("*E*") << 3 << int(DataSource::Find::Previous) << 1;
    QTest::newRow("first") << odd << QStringLiteral("*light*") << 5 << int(DataSource::Find::First)
                           << 3;
    QTest::newRow("last") << odd << QStringLiteral("*light*") << 1 << int(DataSource::Find::Last)
                          << 5;
    // Row 1 matches the pattern, but a find does not count the row it starts from, and nothing
    // comes before it.
    QTest::newRow("previous from the first row of the query")
        << odd << QStringLiteral("*e*") << 1 << int(DataSource::Find::Previous) << 0;
    QTest::newRow("back, only outside the query")
        << odd << QStringLiteral("*corazón*") << 5 << int(DataSource::Find::Previous) << 0;
    // This query holds row 2 and leaves out row 3, the one body with the word, so the search
    // reaches the end of the query empty-handed.
    QTest::newRow("on, only outside the query")
        << QList<int> { 1, 2, 5 } << QStringLiteral("*there*") << 1 << int(DataSource::Find::Next)
        << 0;
    // The question mark stands for one character, here the i of light. Row 5 would match too, but
    // it is the start.
    QTest::newRow("a pattern, not a plain text")
        << odd << QStringLiteral("*l?ght*") << 5 << int(DataSource::Find::Previous) << 3;
}

void TestDataSource::findsWithinAQueryInBothDirections()
{
    QFETCH(QList<int>, query);
    QFETCH(QString, pattern);
    QFETCH(int, fromId);
    QFETCH(int, direction);
    QFETCH(int, expectedId);
    QString error;
    const auto criterion = Criterion::like(TextField::Body, pattern, &error);
    QVERIFY(criterion);
    // Joined in pairs from the left: 1, 3, 5 becomes ((ID = 1 OR ID = 3) OR ID = 5). The first ID
    // starts the chain, so the list must not be empty.
    Criterion ids = Criterion::idEquals(query.first());
    for (qsizetype k = 1; k < query.size(); ++k)
        ids = Criterion::anyOf(ids, Criterion::idEquals(query[k]));
    DataSource source;
    source.setDatabaseFile(bookPath());
    source.setRecordSource(ids);
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), int(query.size()));
    // Puts the source on the start row. The check that follows keeps a wrong start from being
    // taken for a fault of the find under test.
    source.find(DataSource::Find::First, Criterion::idEquals(fromId));
    QCOMPARE(source.field(u"ID").toInt(), fromId);
    source.find(DataSource::Find(direction), *criterion);
    QCOMPARE(source.noMatch(), expectedId == 0);
    // A miss leaves the source where it was, so the start row is expected when expectedId is 0.
    QCOMPARE(source.field(u"ID").toInt(), expectedId == 0 ? fromId : expectedId);
}

void TestDataSource::noteWrittenAfterTheFirstFindIsFoundAtOnce_data()
{
    QTest::addColumn<bool>("withoutMarks");
    QTest::newRow("accents kept") << false;
    QTest::newRow("accents ignored") << true;
}

void TestDataSource::noteWrittenAfterTheFirstFindIsFoundAtOnce()
{
    QFETCH(bool, withoutMarks);
    const Marks marks = withoutMarks ? Marks::Ignore : Marks::Keep;
    QString error;
    // The notes written below have zébra in small letters, so this matches only if case is folded
    // for accented letters too.
    const auto zebra = Criterion::like(TextField::Note, QStringLiteral("*ZÉBRA*"), &error, marks);
    const auto oldNote
        = Criterion::like(TextField::Note, QStringLiteral("*a note*"), &error, marks);
    // Two stars accept whatever text there is, so the first hit is simply the first row that has a
    // note.
    const auto anyNote = Criterion::like(TextField::Note, QStringLiteral("**"), &error, marks);
    QVERIFY(zebra && oldNote && anyNote);
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    // The miss is needed: it makes the source go through the notes before one is edited. If later
    // finds relied on what was read here, they would miss both new notes and still find the old
    // one.
    source.find(DataSource::Find::First, *zebra); // the notes are folded here
    QVERIFY(source.noMatch());
    source.find(DataSource::Find::First, *anyNote); // NULL notes never match
    QCOMPARE(source.field(u"ID").toInt(), 2);

    // Row 2's note ("a note") is replaced, row 4's NULL note is written.
    source.editNote(QStringLiteral("now a zébra"));
    // editNote and commitNote work on the current row, so the note is committed before the find
    // below moves to row 4.
    QVERIFY(source.commitNote());
    QVERIFY(source.find(DataSource::Find::First, Criterion::idEquals(4)));
    source.editNote(QStringLiteral("another zébra"));
    QVERIFY(source.commitNote());

    // Rows 2 and 4 now match, so the four finds give 2, 4, 4 and 2; Last finds the row that is
    // already current.
    source.find(DataSource::Find::First, *zebra);
    QCOMPARE(source.field(u"ID").toInt(), 2);
    source.find(DataSource::Find::Next, *zebra);
    QCOMPARE(source.field(u"ID").toInt(), 4);
    source.find(DataSource::Find::Last, *zebra);
    QCOMPARE(source.field(u"ID").toInt(), 4);
    source.find(DataSource::Find::Previous, *zebra);
    QCOMPARE(source.field(u"ID").toInt(), 2);
    source.find(DataSource::Find::First, *oldNote);
    QVERIFY(source.noMatch());
    // Without its accent when the accents are ignored, and only then.
    const auto plain = Criterion::like(TextField::Note, QStringLiteral("*zebra*"), &error, marks);
    source.find(DataSource::Find::First, *plain);
    QCOMPARE(source.noMatch(), !withoutMarks);
    // A query over the notes sees them too.
    source.setRecordSource(*zebra);
    QVERIFY(source.refresh());
    QCOMPARE(source.recordCount(), 2);
}

void TestDataSource::bookmarkReturnsToTheRow()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    source.moveNext();
    source.moveNext();
    // Taken on row 3, after two moves. The source then goes back to row 1, so that setBookmark has
    // a real move to make.
    const auto mark = source.bookmark();
    QVERIFY(mark);
    source.moveFirst();
    QVERIFY(source.setBookmark(*mark));
    QCOMPARE(source.field(u"ID").toInt(), 3);
}

void TestDataSource::fieldsAreReadByNameInAnyCaseAndNullAware()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    QCOMPARE(source.field(u"Roman").toString(), QStringLiteral("I"));
    QCOMPARE(source.field(u"PAGE").toInt(), 1);
    QVERIFY(source.field(u"note").isNull());
    // An unknown name gives a null value just as a stored NULL does, so the value alone does not
    // show that a field name is mistyped.
    QVERIFY(source.field(u"nosuchfield").isNull());
    source.find(DataSource::Find::First, Criterion::idEquals(4));
    QVERIFY(source.field(u"body").isNull());
    QVERIFY(source.field(u"roman").isNull());
}

void TestDataSource::unreadableFilesAreRefusedWithAReason_data()
{
    // The content also says how to prepare the file: "jet:" names a fixture, "create table" is SQL
    // to run, "missing" leaves no file, and anything else is written as the bytes of the file.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("problem");

    QTest::newRow("garbage") << QByteArray("this is not a database at all")
                             << int(BookFile::Problem::NotABook);
    // SQLite itself accepts an empty file as a database without tables. Here it has to be refused
    // as no book at all, not as one with missing tables.
    QTest::newRow("empty") << QByteArray() << int(BookFile::Problem::NotABook);
    QByteArray jet(64, '\0');
    // The signature starts at byte 4. It is 15 characters long and replaces 15 zero bytes, so the
    // array keeps its length of 64.
    jet.replace(4, 15, "Standard Jet DB");
    QTest::newRow("access") << jet << int(BookFile::Problem::AccessDatabase);
    QTest::newRow("sqlite without tables")
        << QByteArray("create table other (x)") << int(BookFile::Problem::MissingTables);
    QTest::newRow("missing") << QByteArray("missing") << int(BookFile::Problem::Missing);
    QTest::newRow("real Access 97 file")
        << QByteArray("jet:testV1997.mdb") << int(BookFile::Problem::AccessDatabase);
    QTest::newRow("real Access 2010 file")
        << QByteArray("jet:testV2010.accdb") << int(BookFile::Problem::AccessDatabase);
}

void TestDataSource::unreadableFilesAreRefusedWithAReason()
{
    QFETCH(QByteArray, content);
    QFETCH(int, problem);
    QString path = m_dir.filePath(QStringLiteral("95bad.mdb"));
    // The rows share this path, and the directory outlives them. Without the removal, the
    // "missing" row would find a file, and SQLite would be given the bytes of the row before.
    QFile::remove(path);
    if (content.startsWith("jet:")) {
        REQUIRE_JET_FIXTURES();
        // mid(4) drops the "jet:" prefix and leaves a name such as testV1997.mdb.
        path = jetFixture(QString::fromLatin1(content.mid(4)));
    } else if (content.startsWith("create table")) {
        // SQLite creates the file when nothing is at the path. The result is a valid database, but
        // without the tables of a book.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, content.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else if (content != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The same file is tried in two ways: BookFile::open has to name the kind of problem, and
    // DataSource has to return false from refresh and keep a text in lastError.
    const BookFile::OpenResult opened = BookFile::open(path);
    QVERIFY(!opened.book);
    QCOMPARE(int(opened.problem), problem);
    QVERIFY(!opened.error.isEmpty());

    DataSource source;
    source.setDatabaseFile(path);
    QVERIFY(!source.refresh());
    QVERIFY(!source.lastError().isEmpty());
}

void TestDataSource::noteSurvivesClosingAndReopeningTheBook()
{
    {
        // This source ends with the inner block, before the book is opened again, so the notes
        // checked afterwards come from the file and not from its memory.
        DataSource source;
        source.setDatabaseFile(bookPath());
        QVERIFY(source.refresh());
        source.editNote(QStringLiteral("Remember this\r\nline two"));
        QVERIFY(source.moveNext()); // leaving the row writes the note
        QCOMPARE(readNote(bookPath(), 1).toString(), QStringLiteral("Remember this\r\nline two"));
        // Row 2 is current now. Its note takes the other way into the file, commitNote without a
        // move.
        source.editNote(QStringLiteral("kept at close"));
        QVERIFY(source.commitNote());
    }
    DataSource reopened;
    reopened.setDatabaseFile(bookPath());
    QVERIFY(reopened.refresh());
    QCOMPARE(reopened.field(u"note").toString(), QStringLiteral("Remember this\r\nline two"));
    reopened.moveNext();
    QCOMPARE(reopened.field(u"note").toString(), QStringLiteral("kept at close"));
}

void TestDataSource::noteOnAReadOnlyBookIsReportedAndKept()
{
    // Taking away write permission must not stop the book from opening: refresh succeeds, and only
    // writing a note fails.
    QVERIFY(
        QFile::setPermissions(bookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    QVERIFY(source.isReadOnly());
    QSignalSpy failed(&source, &DataSource::noteWriteFailed);
    QSignalSpy repositioned(&source, &DataSource::repositioned);
    source.editNote(QStringLiteral("precious"));
    // Leaving the row would have to write the note first. As that fails, the move is refused: the
    // source stays on the first row, sends no repositioned, and keeps the text pending and
    // readable through field, while the file still holds NULL.
    QVERIFY(!source.moveNext());
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("could not be saved")));
    QCOMPARE(repositioned.count(), 0);
    QCOMPARE(source.position(), 0);
    QVERIFY(source.hasPendingNote());
    QCOMPARE(source.field(u"note").toString(), QStringLiteral("precious"));
    QVERIFY(readNote(bookPath(), 1).isNull());
    QFile::setPermissions(bookPath(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDataSource::seesNotesWrittenByAnotherCopyOfTheProgram()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());

    // A connection of its own plays the other copy. Outside a transaction the UPDATE is committed
    // at once, before refresh reads the book.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(bookPath().toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "UPDATE tblMain SET note = 'from the other copy' WHERE ID = 1",
                 nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    QVERIFY(source.refresh());
    QCOMPARE(source.field(u"note").toString(), QStringLiteral("from the other copy"));
}

void TestDataSource::rowThatBecomesCurrentShowsTheNoteAsTheBookHoldsIt()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());

    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(bookPath().toUtf8().constData(), &other), SQLITE_OK);
    // Written after refresh, so a note remembered from that time would still read "a note".
    QCOMPARE(sqlite3_exec(other, "UPDATE tblMain SET note = 'written elsewhere' WHERE ID = 2",
                 nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);

    QVERIFY(source.moveNext()); // no refresh: the move alone rereads the note
    QCOMPARE(source.field(u"note").toString(), QStringLiteral("written elsewhere"));
}

void TestDataSource::noteWrittenElsewhereIsSeenOnTheNextTurn_data()
{
    // Each step turns to a row (its position, as Page Down does by its
    // bookmark) or, as "write POSITION TEXT", has another connection commit
    // that row's note; the note of the row current at the end is checked.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    // Positions start at 0, so position 1 is the row with ID 2. Its old note has been shown once
    // when the write comes, so turning back to it has to read the note again.
    QTest::newRow("a row shown before, written while another is current")
        << QStringList { "1", "2", "write 1 changed", "1" } << QStringLiteral("changed");
    // The write comes before the row is ever turned to. Turning to position 2 in between must not
    // use up the news of the change.
    QTest::newRow("another row turned to first")
        << QStringList { "write 4 changed", "2", "4" } << QStringLiteral("changed");
    // Having noticed the first write must not keep the source from noticing the second.
    QTest::newRow("written again after the first change was seen") << QStringList { "write 1 first",
        "1", "2", "write 1 second", "1" } << QStringLiteral("second");
    // A write step without text stores NULL, so a null QString is expected and not just an empty
    // one.
    QTest::newRow("cleared elsewhere") << QStringList { "1", "0", "write 1", "1" } << QString();
    QTest::newRow("no other writer: the note as read")
        << QStringList { "1", "2", "1" } << QStringLiteral("a note");
}

void TestDataSource::noteWrittenElsewhereIsSeenOnTheNextTurn()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    for (const QString &step : steps) {
        // Steps are split at blanks, so the text of a write step can be one word only.
        const QStringList words = step.split(u' ');
        if (words[0] != QLatin1String("write")) {
            const std::optional<Paragraph> row = source.paragraphAt(words[0].toInt());
            QVERIFY(row && source.setBookmark(row->rowid));
            continue;
        }
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(bookPath().toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_stmt *update = nullptr;
        QCOMPARE(sqlite3_prepare_v2(
                     other, "UPDATE tblMain SET note = ? WHERE rowid = ?", -1, &update, nullptr),
            SQLITE_OK);
        // With two words the first parameter stays unbound, which SQLite takes as NULL.
        // SQLITE_TRANSIENT makes SQLite copy the text at once, since the array from toUtf8 is gone
        // after the statement.
        if (words.size() > 2)
            sqlite3_bind_text(update, 1, words[2].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, source.paragraphAt(words[1].toInt())->rowid);
        QCOMPARE(sqlite3_step(update), SQLITE_DONE);
        // Finalized first, because sqlite3_close refuses a connection that still has open
        // statements.
        sqlite3_finalize(update);
        sqlite3_close(other);
    }
    // A null and an empty QString compare as equal, so isNull is compared as well to tell a
    // cleared note from an empty text.
    const QVariant note = source.field(u"note");
    QCOMPARE(note.toString(), expected);
    QCOMPARE(note.isNull(), expected.isNull());
}

void TestDataSource::clearedNoteIsStoredAsOneBlankAndUneditedRowsAreNotWritten()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    source.editNote(QStringLiteral(" ")); // the box's blank on a NULL note
    QVERIFY(source.moveNext());
    QVERIFY(readNote(bookPath(), 1).isNull());

    source.editNote(QString()); // row 2 held "a note"; the user cleared it
    QVERIFY(source.moveNext());
    // The null QString becomes a blank and not NULL, so in the file this row still differs from
    // row 1, which never had a note.
    QCOMPARE(readNote(bookPath(), 2).toString(), QStringLiteral(" "));
}

void TestDataSource::failedWriteWhileTypingIsToldOncePerEdit()
{
    QVERIFY(
        QFile::setPermissions(bookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());
    QSignalSpy failed(&source, &DataSource::noteWriteFailed);
    source.editNote(QStringLiteral("pre"));
    // The first failure of an edit is told. The next one, after more typing in the same note, only
    // shows in the return value.
    QVERIFY(!source.commitNote(DataSource::NoteCommit::WhileTyping));
    source.editNote(QStringLiteral("precious"));
    QVERIFY(!source.commitNote(DataSource::NoteCommit::WhileTyping));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!source.moveNext()); // leaving the row is refused, and says why
    QCOMPARE(failed.count(), 2);
    QCOMPARE(source.field(u"note").toString(), QStringLiteral("precious"));

    source.discardNote(); // a new edit is told again
    source.editNote(QStringLiteral("other"));
    QVERIFY(!source.commitNote(DataSource::NoteCommit::WhileTyping));
    QCOMPARE(failed.count(), 3);

    // The pause timer can fire while the message about leaving the row is
    // still open: the reader is not told a second time on top of it.
    source.discardNote();
    source.editNote(QStringLiteral("again"));
    bool timerFired = false;
    // Plays the timer: it commits from inside the signal, while moveNext is still running. The
    // exchange lets it do so once, or a signal from the nested commit would call it again without
    // end.
    connect(&source, &DataSource::noteWriteFailed, &source, [&] {
        if (!std::exchange(timerFired, true))
            source.commitNote(DataSource::NoteCommit::WhileTyping);
    });
    QVERIFY(!source.moveNext());
    QVERIFY(timerFired);
    // One more than before: the refused move told of the failure, the nested commit did not.
    QCOMPARE(failed.count(), 4);
    QFile::setPermissions(bookPath(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestDataSource::writeWaitsForAnotherCopyHoldingTheLock()
{
    DataSource source;
    source.setDatabaseFile(bookPath());
    QVERIFY(source.refresh());

    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(bookPath().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and the transaction is left open, so the lock
    // stays until the COMMIT in the thread below.
    QCOMPARE(
        sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE tblMain SET note = 'other copy' WHERE ID = 3",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The connection is left to this thread: the test does not touch it again until join has
    // returned.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The other copy holds the lock through the write: the write can only
    // succeed by waiting for it.
    source.editNote(QStringLiteral("mine"));
    // Checked only after join: a failing QVERIFY returns from the function, and destroying a
    // std::thread that is still joinable ends the program.
    const bool written = source.commitNote();
    release.join();
    sqlite3_close(other);
    QVERIFY(written);
    // The notes are on different rows, so both must be in the file: the write that waited must not
    // undo the other.
    QCOMPARE(readNote(bookPath(), 1).toString(), QStringLiteral("mine"));
    QCOMPARE(readNote(bookPath(), 3).toString(), QStringLiteral("other copy"));
}

ORVALIS_GUILESS_TEST_MAIN(TestDataSource)
#include "tst_datasource.moc"
