// Small text, Markdown and HTML files made into books by orvalis-import, each
// compared with the book written out here by hand: every row of tblMain
// (ID, page, section or "-", body), tblSettings and the report line.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

QStringList rows(const QString &book, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList result;
    if (sqlite3_open_v2(QFile::encodeName(book).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            result << fields.join(u'|');
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

class TestGoldenBooks : public QObject {
    Q_OBJECT
private slots:
    void fixtureBecomesItsBook_data();
    void fixtureBecomesItsBook();
};

void TestGoldenBooks::fixtureBecomesItsBook_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("paragraphs");

    // CR LF lines, Markdown headings (one closed by #s), a form feed: the
    // file's own pages. Its é, — and ï are not UTF-8: Windows-1252.
    QTest::newRow("text in Windows-1252 with headings and a form feed")
        << "psalms-1252.txt"
        << "4 paragraphs, 2 sections, printed pages 1-2 from the document; read as Windows-1252"
        << "psalms-1252|4|2|2|1|3"
        << QStringList { "1|1|Psalm 1|Blessed is the man that walketh not in the counsel of the "
                         "ungodly.",
               QString::fromUtf8("2|1|-|But his delight is in the law of the LORD; café — naïve."),
               "3|2|Psalm 2|Why do the heathen rage?",
               "4|2|-|And the people imagine a vain thing." };

    QTest::newRow("UTF-16 text with a byte-order mark, Hebrew and Arabic")
        << "greetings-utf16.txt"
        << "2 paragraphs, 0 sections, printed pages 1-1 laid out (the document records none); "
           "read as UTF-16"
        << "greetings-utf16|2|1|0|1|3"
        << QStringList { "1|1|-|First paragraph, in two lines.",
               QString::fromUtf8("2|1|-|Second paragraph: שלום and سلام.") };

    // Setext and ATX headings, emphasis, a link and an image's alternative
    // text, a nested list, a block quote, a table, a code block, a script
    // (left out), an HTML block, two headings in a row (the nearer names the
    // section) and an entity.
    QTest::newRow("Markdown")
        << "guide.md"
        << "12 paragraphs, 3 sections, printed pages 1-1 laid out (the document records none); "
           "read as UTF-8"
        << "guide|12|1|3|1|3"
        << QStringList { "1|1|Study Guide|An opening paragraph with a link and a lamp.",
               "2|1|Part One|first item", "3|1|-|second item", "4|1|-|nested item",
               "5|1|-|A quotation over two lines.", "6|1|-|Word", "7|1|-|Meaning", "8|1|-|agape",
               "9|1|-|love", "10|1|-|code stays text", "11|1|-|Raw HTML & more",
               QString::fromUtf8("12|1|Part Three|Last paragraph — done.") };

    // The document's own charset, its <title> as the name, a style and a
    // script left out, a line break, list items, table cells, a block quote,
    // an image's alternative text.
    QTest::newRow("HTML in the Windows-1252 it declares")
        << "letter-1252.html"
        << "7 paragraphs, 2 sections, printed pages 1-1 laid out (the document records none); "
           "read as Windows-1252"
        << "A Letter|7|1|2|1|3"
        << QStringList { QString::fromUtf8("1|1|Greeting|Dear friend, café & tea."), "2|1|-|One",
               "3|1|-|Two links", "4|1|-|Head", "5|1|-|Cell", "6|1|-|Quoted words",
               "7|1|Close|Farewell signature" };

    // XHTML under a .txt name: the content decides. Its page markers give
    // the pages: "xi" is front matter (page 0), the marker inside the second
    // paragraph moves only the paragraphs after it.
    QTest::newRow("XHTML with page markers, named .txt")
        << "paged-xhtml.txt"
        << "3 paragraphs, 1 section, printed pages 0-2 from the document; read as UTF-8"
        << "Paged|3|2|1|0|3"
        << QStringList { "1|0|-|Preface text.",
               "2|1|Chapter One|Begins here and runs onto page two.", "3|2|-|On page two." };
}

void TestGoldenBooks::fixtureBecomesItsBook()
{
    QFETCH(QString, fixture);
    QFETCH(QString, report);
    QFETCH(QString, settings);
    QFETCH(QStringList, paragraphs);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    QProcess process;
    process.start(QStringLiteral(ORVALIS_IMPORT_COMMAND),
        { QStringLiteral(ORVALIS_IMPORT_TEST_DATA "/") + fixture, book });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), report + u'\n');
    QCOMPARE(rows(book, "SELECT * FROM tblSettings"), QStringList { settings });
    QCOMPARE(rows(book,
                 "SELECT ID, page, ifnull(roman, '-'), body || ifnull(note, '') FROM tblMain "
                 "ORDER BY ID"),
        paragraphs);
}

QTEST_GUILESS_MAIN(TestGoldenBooks)
#include "tst_goldenbooks.moc"
