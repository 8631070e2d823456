/*
 * Checks the copying of Access files into SQLite in two ways: by calling importAccessFile() in
 * this process and by running the import command as a child process. Whole fixtures are compared
 * by row counts, hashes and selected values; damaged copies go through the command, where a crash
 * shows as an exit status and does not end the test. Data tables feed the larger tests, and
 * query() turns what a target holds into one text to compare. The tests share one temporary
 * folder, so imported() can reuse a target and damaged copies are named after their test row.
 */
#include "accessimport.h"
#include "jetfixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Gives an empty array when the file cannot be opened. Otherwise the hash object reads the open
// file itself until its end, so no buffer for the whole file is needed here.
QByteArray sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The rows of one query, each row's columns joined by '|', rows by '\n';
// NULL reads as "NULL".
QString query(const QString &database, const QString &sql)
{
    sqlite3 *db = nullptr;
    // Without the CREATE flag a missing database is an error, not a new empty file, so a target
    // that was never written shows up as "cannot open".
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle must still be
        // closed. Closing a null handle does nothing.
        sqlite3_close(db);
        return QStringLiteral("cannot open");
    }
    sqlite3_stmt *statement = nullptr;
    QStringList rows;
    // When the SQL cannot be prepared, the error message becomes the result, so the failed
    // comparison in the test prints it. The statement stays null and the loop below is skipped.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // The type is asked before the text, because sqlite3_column_text() may convert the
            // value and the type is not defined after that. A NULL would come back as a null
            // pointer and read as an empty string, so it gets a word of its own: a NULL beside the
            // text "x" gives "NULL|x".
            columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                    ? QStringLiteral("NULL")
                    : QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
        }
        rows << columns.join(u'|');
    }
    // The statement goes first: sqlite3_close() refuses to close a connection that still has an
    // unfinalized statement. Finalizing null does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows.join(u'\n');
}

// What one run of the import command left behind. The defaults stand for a run that did not
// succeed; runImport() overwrites them with what the process reports.
struct CommandRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QStringList errorLines;
    QByteArray output;
};

CommandRun runImport(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ORVALIS_IMPORT_COMMAND), arguments);
    // The 30 seconds are well above the 3 seconds of processor time after which the import stops
    // by itself, which one row of damaged files relies on.
    process.waitForFinished(30000);
    CommandRun run;
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Empty parts are dropped, so the line break at the end of a message adds no second entry, and
    // a size of 1 means one line with text in it.
    run.errorLines = error.split(u'\n', Qt::SkipEmptyParts);
    // Standard output is kept as raw bytes, unlike the error lines, so even a lone blank line
    // makes it differ from an empty array.
    run.output = process.readAllStandardOutput();
    return run;
}

} // namespace

// The object lives through the whole run and its folder with it, so files made by one test are
// still there for the next. A new test needs file names of its own.
class TestAccessImport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Path of the SQLite copy of a fixture, imported the first time it is asked for. A file
    // already there under that name is reused, including the one
    // everyFixtureIsCopiedWholeAndLeftUntouched() writes, so several value rows share one import.
    // The result is not looked at here: if no file came of it, query() answers "cannot open".
    QString imported(const QString &fixture)
    {
        const QString target = m_dir.filePath(fixture + QStringLiteral(".sqlite"));
        if (!QFileInfo::exists(target))
            importAccessFile(jetFixture(fixture), target);
        return target;
    }

    // Damaged copies are made in the temporary folder, never in the fixtures.
    QString damagedCopy(const QString &fixture, const QString &name, qint64 keepBytes,
        qint64 overwriteAt, int overwriteLength)
    {
        QFile source(jetFixture(fixture));
        if (!source.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = source.readAll();
        // A negative keepBytes keeps the whole file, and a length beyond the end changes nothing.
        if (keepBytes >= 0)
            bytes.truncate(keepBytes);
        // The fixed seed gives the same noise in each run, so a failing row can be repeated. The
        // overwritten range must lie inside the bytes kept by the cut; a length of 0, which
        // damagedFixture() passes, leaves them alone.
        QRandomGenerator random(11);
        for (int i = 0; i < overwriteLength; ++i)
            bytes[overwriteAt + i] = char(random.bounded(256));
        const QString path = m_dir.filePath(name);
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly))
            return {};
        copy.write(bytes);
        return path;
    }

    // Names of "*.importing" files still in the shared folder, hidden ones included, which
    // entryList() would otherwise pass over. The tests expect none after success and none after
    // refusal; as the folder is shared, a file left by one row makes later checks fail too.
    QStringList leftovers() const
    {
        return QDir(m_dir.path())
            .entryList({ QStringLiteral("*.importing") }, QDir::Files | QDir::Hidden);
    }

    // "cut-inside-the-last-page.accdb": the current test row's copy of fixture.
    static QString copyName(const QString &fixture)
    {
        // Works only inside a data-driven test, since the name comes from the tag of the current
        // row. One row can name two files with it, as the suffix of the argument keeps them apart:
        // a copy ending in ".accdb" and a target ending in ".sqlite".
        QString name = QString::fromLatin1(QTest::currentDataTag());
        // Spaces, colons, quotes and the like become one hyphen each: "list of tables overwritten:
        // every table lost" turns into "list-of-tables-overwritten--every-table-lost". Tags that
        // differ only in such characters would share a file.
        for (QChar &c : name) {
            if (!c.isLetterOrNumber())
                c = u'-';
        }
        // suffix() takes what follows the last dot, so "office-agile-4.2.accdb" gives "accdb".
        return name + u'.' + QFileInfo(fixture).suffix();
    }

    // Damage made in a copy of a fixture: the copy cut to keepBytes (-1:
    // whole), random bytes over each (offset, length) of `random`, then each
    // (offset, byte) of `bytes` set.
    QString damagedFixture(const QString &fixture, const QString &name, qint64 keepBytes,
        const QList<qint64> &random, const QList<qint64> &bytes)
    {
        // Only the cut is made by damagedCopy(); the length of 0 leaves the overwriting to the
        // loops below.
        QString path = damagedCopy(fixture, name, keepBytes, 0, 0);
        QFile copy(path);
        // ReadWrite keeps the content of the copy, where WriteOnly alone would empty it.
        if (path.isEmpty() || !copy.open(QIODevice::ReadWrite))
            return {};
        // One generator serves all the ranges, so the noise in a second range depends on the
        // length of the first. Adding or resizing a range changes the bytes of those after it.
        QRandomGenerator generator(11);
        // The list is flat, two numbers to a range: { 8192, 4096 } is one range of 4096 bytes at
        // offset 8192. The test on i + 1 passes over a number left without its partner.
        for (qsizetype i = 0; i + 1 < random.size(); i += 2) {
            QByteArray noise(random[i + 1], Qt::Uninitialized);
            for (char &c : noise)
                c = char(generator.bounded(256));
            if (!copy.seek(random[i]) || copy.write(noise) != noise.size())
                return {};
        }
        // Single bytes are set after the noise, so they win where both touch the same place.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const char byte = char(bytes[i + 1]);
            if (!copy.seek(bytes[i]) || copy.write(&byte, 1) != 1)
                return {};
        }
        // The copy is closed as the function returns, which writes out what is still buffered
        // before the command opens the file.
        return path;
    }

private slots:
    // Tables and rows are totals for the whole file: nwind.mdb must give 9 tables that hold 4032
    // rows between them.
    void everyFixtureIsCopiedWholeAndLeftUntouched_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("rows");
        const struct {
            const char *name;
            int tables, rows;
        } fixtures[] = { { "nwind.mdb", 9, 4032 }, { "testV1997.mdb", 4, 2 },
            { "testIndexCodesV1997.mdb", 29, 1536 }, { "overflowTestV1997.mdb", 1, 7 },
            { "Northwind.mdb", 9, 3204 }, { "DateTestDatabase.mdb", 1, 6 },
            { "testV2000.mdb", 4, 2 }, { "testUnicodeCompV2003.mdb", 1, 8 },
            { "fixedNumericTestV2000.mdb", 1, 1 }, { "fixedTextTestV2000.mdb", 1, 2 },
            { "V2000_with-password.mdb", 1, 3 }, { "ASampleDatabase.accdb", 1, 65 },
            { "longtext.accdb", 1, 1 }, { "currency.accdb", 1, 1 }, { "oldDatesV2007.accdb", 1, 4 },
            { "testV2010.accdb", 4, 2 }, { "testEmoticonsV2010.accdb", 1, 80 },
            { "binIdxTestV2010.accdb", 1, 105 }, { "complexDataTestV2010.accdb", 1, 4 },
            { "bigint.accdb", 1, 1 }, { "extDateTestV2019.accdb", 1, 9 } };
        for (const auto &f : fixtures)
            QTest::newRow(f.name) << QString::fromLatin1(f.name) << f.tables << f.rows;
    }
    void everyFixtureIsCopiedWholeAndLeftUntouched()
    {
        REQUIRE_JET_FIXTURES();
        QFETCH(QString, fixture);
        QFETCH(int, tables);
        QFETCH(int, rows);
        const QString source = jetFixture(fixture);
        // Hash and time are taken before the import so that they can be compared with the file
        // afterwards.
        const QByteArray before = sha256(source);
        const QDateTime modified = QFileInfo(source).lastModified();
        const QString target = m_dir.filePath(fixture + QStringLiteral(".sqlite"));
        // imported() may already have put a copy here; without it, what is checked below comes
        // from this import.
        QFile::remove(target);

        const AccessImportResult result = importAccessFile(source, target);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.tables, tables);
        QCOMPARE(result.rows, qint64(rows));
        // sqlite_master also lists indexes, views and triggers, so a count equal to the number of
        // tables means the import made tables and nothing else.
        QCOMPARE(query(target, QStringLiteral("SELECT count(*) FROM sqlite_master")),
            QString::number(tables));
        // Both are needed: the hash shows a changed byte, the time shows a rewrite with the same
        // bytes.
        QCOMPARE(sha256(source), before);
        QCOMPARE(QFileInfo(source).lastModified(), modified);
        QVERIFY(leftovers().isEmpty());
    }

    // The expected text has the form query() gives: columns joined by '|', rows by line breaks.
    // None of the queries sorts, so the rows must also arrive in the order written here.
    void valuesKeepTheirExactForm_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // 15 October 1582 is the first day of the Gregorian calendar. The day before it is
        // expected as the 14th, so dates run on backwards without the ten days dropped at the
        // change.
        QTest::newRow("dates before 1899")
            << "oldDatesV2007.accdb"
            << "SELECT DateField FROM Table1"
            << "1582-10-15T00:00:00\n1582-10-14T00:00:00\n1492-01-10T00:00:00\n"
               "1392-01-10T00:00:00";
        // Years are padded to four digits: 632 reads as 0632.
        QTest::newRow("years 1898, 0632, 9999")
            << "DateTestDatabase.mdb"
            << "SELECT DateTimeCol FROM DateTest WHERE IDCol IN (2, 3, 4)"
            << "9999-01-01T00:00:00\n1898-01-01T00:00:00\n0632-01-01T00:00:00";
        // hex() makes the line break visible: the 0D0A in the middle is a carriage return and a
        // line feed, which must both survive.
        QTest::newRow("line breaks in memo and text")
            << "DateTestDatabase.mdb"
            << "SELECT hex(LongTextCol), ShortTextCol FROM DateTest WHERE IDCol = 6"
            << "4E6577206C696E650D0A696E206669656C64|No new line";
        // A fraction of a second is expected with seven digits, and a time without one ends at the
        // seconds, as the middle row shows.
        QTest::newRow("extended dates with time of day")
            << "extDateTestV2019.accdb"
            << "SELECT DateExt FROM Table1 WHERE ID IN (6, 8, 9)"
            << "2021-06-14T22:45:12.3456789\n1265-06-14T12:45:00\n0100-06-14T12:45:00.1234567";
        QTest::newRow("calculated date, NULL when empty")
            << "extDateTestV2019.accdb"
            << "SELECT DateNormalCalc FROM Table1 WHERE ID IN (3, 5)"
            << "2021-06-14T12:45:00\nNULL";
        // The keys are the code points: 128512 is U+1F600, F0 9F 98 80 in UTF-8. The literal is
        // broken before each closing "a" because 'a' is a hex digit and would otherwise be taken
        // into the escape \x80 or \x8F.
        QTest::newRow("emoji outside the BMP")
            << "testEmoticonsV2010.accdb"
            << "SELECT data FROM data WHERE key IN (128512, 128591)"
            << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                 "a\na\xF0\x9F\x99\x8F"
                                 "a");
        // Table is an SQL keyword, so as a name it has to stand in double quotes.
        QTest::newRow("compressed unicode") << "testUnicodeCompV2003.mdb"
                                            << "SELECT Unicode FROM \"Table\" WHERE ID IN (3, 5)"
                                            << QString::fromUtf8("Мир\n漢字仮名交じり文");
        // Printed alone, an empty blob would be an empty string. typeof() and length() tell the
        // two apart: a NULL gives "null" and NULL, an empty blob gives "blob" and 0.
        QTest::newRow("empty kept apart from NULL")
            << "binIdxTestV2010.accdb"
            << "SELECT ID, typeof(BinAsc), length(BinAsc) FROM Test WHERE ID IN (200, 201)"
            << "200|null|NULL\n201|blob|0";
        QTest::newRow("large number") << "bigint.accdb"
                                      << "SELECT typeof(Numeric), Numeric FROM \"Table\""
                                      << "integer|42";
        // The value is text with four decimals, 42.0000 and not 42, so it never passes through a
        // floating-point column.
        QTest::newRow("currency as exact text") << "currency.accdb"
                                                << "SELECT typeof(Money), Money FROM \"Table\""
                                                << "text|42.0000";
        // The second row shows the forms side by side: a float as 444.555, a date with its time,
        // currency as 3.5000 and true as 1.
        QTest::newRow("currency, float, date, boolean in Jet 3")
            << "testV1997.mdb"
            << "SELECT F, G, H, I FROM Table1"
            << "0.0|1981-12-12T00:00:00|0.0000|0\n444.555|1974-09-21T00:00:00|3.5000|1";
        QTest::newRow("decimal as exact text") << "fixedNumericTestV2000.mdb"
                                               << "SELECT typeof(col2), col2, col6 FROM test"
                                               << "text|1|-1";
        QTest::newRow("GUID in Access form") << "testIndexCodesV1997.mdb"
                                             << "SELECT data FROM Table13 WHERE rowid = 1"
                                             << "{8E39276A-BCA8-4AC4-891E-49911D8438DD}";
        // The comparison gives 0 or 1 for each row, so max() is 1 as soon as one row holds the
        // city with its umlaut intact.
        QTest::newRow("umlaut in a table name, CP1252 text")
            << "nwind.mdb"
            << "SELECT count(*), max(ShipCity = 'München') FROM \"Umsätze\""
            << "830|1";
        // 8364 is the euro sign, byte 0x80 in CP1252, and 255 is byte 0xFF: the two ends of the
        // upper half. instr() gives 0 when the character is absent, which counts as false.
        QTest::newRow("every CP1252 byte") << "testIndexCodesV1997.mdb"
                                           << "SELECT count(*) FROM Table14 WHERE instr(data, "
                                              "char(8364)) OR instr(data, char(255))"
                                           << "2";
        QTest::newRow("5000-character memo") << "longtext.accdb"
                                             << "SELECT length(LongText) FROM Table1"
                                             << "5000";
        // The comparison gives 1, so the row checks that the blob has a real length without fixing
        // the exact size.
        QTest::newRow("OLE picture as a blob")
            << "nwind.mdb"
            << "SELECT typeof(Picture), length(Picture) > 1000 FROM Categories LIMIT 1"
            << "blob|1";
        // The hyphen makes quotes necessary; without them SQL would read attach minus data.
        QTest::newRow("complex columns as their id")
            << "complexDataTestV2010.accdb"
            << "SELECT typeof(\"attach-data\"), \"attach-data\" FROM Table1 WHERE id = 'row2'"
            << "integer|2";
        QTest::newRow("database password needs none") << "V2000_with-password.mdb"
                                                      << "SELECT count(*) FROM Table1"
                                                      << "3";
    }
    void valuesKeepTheirExactForm()
    {
        REQUIRE_JET_FIXTURES();
        QFETCH(QString, fixture);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(query(imported(fixture), sql), expected);
    }

    void theCommandSucceedsQuietly()
    {
        REQUIRE_JET_FIXTURES();
        const QString target = m_dir.filePath(QStringLiteral("command.sqlite"));
        const CommandRun run = runImport({ jetFixture(QStringLiteral("bigint.accdb")), target });
        // The status comes before the exit code, which has a meaning only when the process ended
        // by itself.
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errorLines, QStringList());
        QCOMPARE(query(target, QStringLiteral("SELECT Numeric FROM \"Table\"")), "42");
    }

    void unreadableFilesGiveOneClearLine_data()
    {
        // The file is `fixture` damaged as damagedFixture() says, or, for
        // "binary" and "missing", no Access file at all.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qint64>("keepBytes");
        QTest::addColumn<QList<qint64>>("random");
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<QString>("expectedWords");
        // An empty list stands for no damage of that kind; damagedFixture() then skips the loop.
        const QList<qint64> none;
        QTest::newRow("neither Access nor text")
            << "binary" << -1LL << none << none << ": is not text";
        QTest::newRow("missing") << "missing" << -1LL << none << none << ": cannot be read";
        QTest::newRow("Agile-encrypted ACE")
            << "office-agile-4.2.accdb" << -1LL << none << none << ": encrypted";
        // 100 whole pages of 2048 bytes and 300 bytes of the next one, 205100 bytes in all. Jet 3
        // files have pages of 2048 bytes, the later formats pages of 4096, so offsets here are
        // written as page times page size, with pages counted from 0.
        QTest::newRow("truncated")
            << "nwind.mdb" << qint64(100 * 2048 + 300) << none << none << ": damaged";
        QTest::newRow("random bytes over the catalogue")
            << "Northwind.mdb" << -1LL << QList<qint64> { 2 * 4096, 4096 } << none << ": damaged";
        // Random bytes over the page holding the rows of the list of tables
        // (MSysObjects): the tables named there are lost without another sign.
        QTest::newRow("list of tables overwritten: every table lost")
            << "testV2010.accdb" << -1LL << QList<qint64> { 17 * 4096, 4096 } << none
            << ": damaged: the table defined on page 18 is missing from its list of tables";
        QTest::newRow("one page of the list of tables overwritten")
            << "Northwind.mdb" << -1LL << QList<qint64> { 21 * 4096, 4096 } << none
            << "is missing from its list of tables";
        QTest::newRow("a page of the Jet 3 list of tables overwritten")
            << "nwind.mdb" << -1LL << QList<qint64> { 22 * 2048, 2048 } << none
            << "is missing from its list of tables";
        // Rows lie from the end of their page backwards: a cut inside the
        // page leaves their offsets, and their data reads as zeros.
        QTest::newRow("cut inside the table's last data page")
            << "testEmoticonsV2010.accdb" << qint64(86 * 4096 + 2048) << none << none
            << ": damaged: a row of table \"data\" lies past the end of the file";
        // 4000 of the page's 4096 bytes remain. Rows fill a page from its end, so the 96 bytes cut
        // off belong to the row stored first.
        QTest::newRow("cut inside the page's first row")
            << "testEmoticonsV2010.accdb" << qint64(86 * 4096 + 4000) << none << none
            << "lies past the end of the file";
        // Sets the stored row count to 90 while the table holds 80 rows. Only a count above the
        // rows found is damage; the same byte set to 70 is accepted in
        // whatTheDamageLeavesWholeIsRead().
        QTest::newRow("fewer rows than the stored count")
            << "testEmoticonsV2010.accdb" << -1LL << none << QList<qint64> { 84 * 4096 + 16, 90 }
            << ": damaged: table \"data\" holds 90 rows, 80 of them could be read";
        // The memo's page has lost its type byte and its "LVAL" tag, and then
        // its text too; the row's place on the page is left as it was.
        QTest::newRow("long-value page without its tag")
            << "longtext.accdb" << -1LL << QList<qint64> { 91 * 4096, 8 } << none
            << ": damaged: a long value of column \"LongText\" cannot be read";
        // Two ranges in one page: bytes 0 to 7, then 24 to 4095, since 24 + 4072 = 4096. Bytes 8
        // to 23 are all that survives.
        QTest::newRow("long-value page overwritten but for its row's place")
            << "longtext.accdb" << -1LL << QList<qint64> { 91 * 4096, 8, 91 * 4096 + 24, 4072 }
            << none << ": damaged: a long value of column \"LongText\" cannot be read";
        // Column "B" of Table1 renamed "A" in the table's definition.
        QTest::newRow("a column named twice")
            << "testV1997.mdb" << -1LL << none << QList<qint64> { 59616, 'A' }
            << ": damaged: the definition of table \"Table1\" is damaged: it names column \"A\" "
               "twice";
        // Found by fuzzing: with this one byte cleared, libmdb reads the
        // catalogue's properties for ever; the import stops at its limit of
        // processor time (3 s for a file under 4 MB) like any other damage.
        QTest::newRow("a catalogue libmdb reads for ever")
            << "fixedNumericTestV2000.mdb" << -1LL << none << QList<qint64> { 130081, 0 }
            << ": damaged: reading it did not end within 3 seconds";
        // Found by fuzzing: a table whose definition has lost its page map,
        // which libmdb would read through a null pointer.
        QTest::newRow("a table without a list of its pages")
            << "testIndexCodesV1997.mdb" << qint64(42310) << none
            << QList<qint64> { 24590, 0, 24591, 0, 24592, 0, 24593, 0, 24594, 0, 24595, 0, 38523,
                   0 }
            << ": damaged";
        // Also found by fuzzing: four bytes cleared make libmdb grow without end.
        QTest::newRow("a catalogue libmdb reads without end of memory")
            << "fixedNumericTestV2000.mdb" << -1LL << none
            << QList<qint64> { 129017, 0, 129020, 0, 129021, 0, 129043, 0 } << ": damaged";
    }
    // Builds the file the row describes, runs the command on it and checks the whole outcome: exit
    // code 1, one line of error, nothing on standard output, and neither a target nor a work file
    // left.
    void unreadableFilesGiveOneClearLine()
    {
        QFETCH(QString, fixture);
        QFETCH(qint64, keepBytes);
        QFETCH(QList<qint64>, random);
        QFETCH(QList<qint64>, bytes);
        QFETCH(QString, expectedWords);
        QString source;
        if (fixture == QLatin1String("binary")) {
            source = m_dir.filePath(QStringLiteral("notes.mdb"));
            // The file object ends with this branch, which closes it and writes out its content
            // before the command runs.
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The length is given because the first byte is zero, where a plain C string would
            // end. 25 counts the 24 characters written out and the zero that closes the literal.
            file.write(QByteArray("\0\1\2 not an Access header", 25));
        } else if (fixture == QLatin1String("missing")) {
            source = m_dir.filePath(QStringLiteral("nowhere.mdb"));
        } else {
            // The two rows above need no fixture, so the requirement stands in this branch and not
            // at the top.
            REQUIRE_JET_FIXTURES();
            source = damagedFixture(fixture, copyName(fixture), keepBytes, random, bytes);
            QVERIFY(!source.isEmpty());
        }
        // The target carries the row's tag as well, so no other row can have left a file there
        // that would upset the check for its absence.
        const QString target = m_dir.filePath(copyName(QStringLiteral("damaged.sqlite")));
        const CommandRun run = runImport({ source, target });
        // A crash while reading damaged data is caught here, before its exit code could be taken
        // for a refusal.
        QCOMPARE(run.status, QProcess::NormalExit);
        // Every file that cannot be read, damaged or not, ends the same way.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errorLines.size(), 1);
        QVERIFY2(run.errorLines[0].contains(expectedWords), qPrintable(run.errorLines[0]));
        // libmdb prints blank lines of its own on damaged pages; the command
        // prints nothing but its one line.
        QCOMPARE(run.output, QByteArray());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(leftovers().isEmpty());
    }

    // Damage, or what looks like it, that leaves every value readable.
    void whatTheDamageLeavesWholeIsRead_data()
    {
        // There is no keepBytes column as in the table of unreadable files: nothing is cut here,
        // and the test passes -1.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QList<qint64>>("random");
        QTest::addColumn<QList<qint64>>("bytes");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const QList<qint64> none;
        // Files in use often store fewer rows than they hold.
        QTest::newRow("a stored count below the rows")
            << "testEmoticonsV2010.accdb" << none << QList<qint64> { 84 * 4096 + 16, 70 }
            << "SELECT count(*), min(key), max(key) FROM data"
            << "80|128512|128591";
        // The page of the list of tables that held MSysObjects' own row:
        // every user table is still listed.
        QTest::newRow("only a system table lost from the list of tables")
            << "Northwind.mdb" << QList<qint64> { 17 * 4096, 4096 } << none
            << "SELECT count(*) FROM sqlite_master"
            << "9";
        // The calculated column DateNormalCalc (ResultType Date/Time) with
        // another type in its definition: its value is read as a date.
        const QString calculated
            = QStringLiteral("SELECT DateNormalCalc FROM Table1 WHERE ID IN (3, 5)");
        // The same values that valuesKeepTheirExactForm() expects of the undamaged fixture. The
        // three rows below change one byte of the definition, at offset 364768, and must not
        // change the result.
        const QString dates = QStringLiteral("2021-06-14T12:45:00\nNULL");
        QTest::newRow("calculated column defined as Decimal")
            << "extDateTestV2019.accdb" << none << QList<qint64> { 364768, 0x10 } << calculated
            << dates;
        QTest::newRow("calculated column defined as Yes/No")
            << "extDateTestV2019.accdb" << none << QList<qint64> { 364768, 0x01 } << calculated
            << dates;
        QTest::newRow("calculated column defined as Integer")
            << "extDateTestV2019.accdb" << none << QList<qint64> { 364768, 0x03 } << calculated
            << dates;
    }
    void whatTheDamageLeavesWholeIsRead()
    {
        REQUIRE_JET_FIXTURES();
        QFETCH(QString, fixture);
        QFETCH(QList<qint64>, random);
        QFETCH(QList<qint64>, bytes);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QString source = damagedFixture(fixture, copyName(fixture), -1, random, bytes);
        QVERIFY(!source.isEmpty());
        const QString target = m_dir.filePath(copyName(QStringLiteral("whole.sqlite")));
        const CommandRun run = runImport({ source, target });
        // The error lines are compared first because QCOMPARE leaves the test at the first
        // mismatch: a failure then prints the command's own message and not just an exit code.
        QCOMPARE(run.errorLines, QStringList());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(query(target, sql), expected);
    }

    void theAccessFileIsNeverTheTarget()
    {
        REQUIRE_JET_FIXTURES();
        const QString copy = m_dir.filePath(QStringLiteral("self.mdb"));
        // A copy stands in for the fixture, so an import that did write over its source would not
        // spoil the fixture itself.
        QVERIFY(QFile::copy(jetFixture(QStringLiteral("testV1997.mdb")), copy));
        const QByteArray before = sha256(copy);
        const CommandRun run = runImport({ copy, copy });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errorLines.size(), 1);
        QCOMPARE(sha256(copy), before);
    }

    void wrongArgumentsShowTheUsage()
    {
        const CommandRun run = runImport({ QStringLiteral("only-one") });
        // Wrong arguments end with 2, a file that cannot be imported with 1, so a caller can tell
        // them apart.
        QCOMPARE(run.exitCode, 2);
        // Guards the access to errorLines[0] on the next line.
        QVERIFY(!run.errorLines.isEmpty());
        QVERIFY2(run.errorLines[0].startsWith(QLatin1String("usage: orvalis-import ")),
            qPrintable(run.errorLines[0]));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included at the end, after
// the class is defined.
ORVALIS_GUILESS_TEST_MAIN(TestAccessImport)
#include "tst_accessimport.moc"
