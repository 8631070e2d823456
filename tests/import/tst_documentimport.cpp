// orvalis-import with documents: the report line of each kind, and one
// clear line with no book left for every damaged or refused document.
#include "documentfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// A crash leaves the exit code at -1, which matches none of the codes the rows expect (0, 1, 2 and
// 4).
struct Run {
    int exitCode = -1;
    QStringList output;
    QStringList errors;
};

// input: what the command reads on its standard input, which is then closed.
Run runImport(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(ORVALIS_IMPORT_COMMAND), arguments);
    // The bytes are buffered, and closeWriteChannel() closes the pipe once they are written.
    // Without the close, a command that reads its input to the end would wait until the time runs
    // out.
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Empty parts are skipped so that the line break at the end adds no blank last line: "a\nb\n"
    // gives two lines, and last() is "b".
    run.output
        = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// Reads the book's name back with plain SQLite calls. A file that will not open, a missing table
// or no row gives an empty string, which fails the comparison with the expected name.
QString bookName(const QString &book)
{
    sqlite3 *db = nullptr;
    QString name;
    if (sqlite3_open_v2(QFile::encodeName(book).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // The text belongs to the statement and is gone after sqlite3_finalize(), so it is copied
        // into a QString first.
        if (sqlite3_prepare_v2(
                db, "SELECT ApplicationName FROM tblSettings", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            name = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        // Finalizing comes before closing: sqlite3_close() refuses a connection with open
        // statements. After a failed prepare the statement is null, which sqlite3_finalize()
        // accepts.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return name;
}

QByteArray docxBody(const QByteArray &paragraphs)
{
    return "<?xml version=\"1.0\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + paragraphs + "</w:body></w:document>";
}

bool writeDocx(const QString &path, const QByteArray &document)
{
    return writeZip(path,
        { { QStringLiteral("[Content_Types].xml"), "<Types/>" },
            { QStringLiteral("word/document.xml"), document } });
}

} // namespace

class TestDocumentImport : public QObject {
    Q_OBJECT

private slots:
    void reportsWhatItFound_data();
    void reportsWhatItFound();
    void badDocumentsGiveOneLineAndNoBook_data();
    void badDocumentsGiveOneLineAndNoBook();
    void passwordOnStandardInput_data();
    void passwordOnStandardInput();

private:
    // Shared by the tests and removed with the object. The _data functions put their files here
    // and the test functions read them later, so names must not clash between rows.
    QTemporaryDir m_dir;
};

void TestDocumentImport::reportsWhatItFound_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("report");
    // The sample: a title page and a preface (pages i and ii), ten
    // paragraphs in "Beginnings", one, a table of two rows and a Hebrew line
    // in "Measures", four in "Two Columns"; eight pages numbered from 1.
    QTest::newRow("PDF") << "sample.pdf" << QString()
                         << "21 paragraphs, 5 sections, printed pages 0-8 from the document";
    QTest::newRow("encrypted PDF")
        << "encrypted.pdf"
        << "sesame"
        << "21 paragraphs, 5 sections, printed pages 0-8 from the document";
    QTest::newRow("ODT") << "sample.odt" << QString()
                         << "22 paragraphs, 4 sections, printed pages 0-8 from the document";
    QTest::newRow("DOCX with hard breaks")
        << "sample.docx" << QString()
        << "22 paragraphs, 4 sections, printed pages 0-4 from the document";
    QTest::newRow("DOCX without pages")
        << "sample-pandoc.docx" << QString()
        << "21 paragraphs, 3 sections, printed pages 1-4 laid out (the document records none)";
    QTest::newRow("EPUB")
        << "sample.epub" << QString()
        << "20 paragraphs, 3 sections, printed pages 1-4 laid out (the document records none)";
}

void TestDocumentImport::reportsWhatItFound()
{
    QFETCH(QString, fixture);
    QFETCH(QString, password);
    QFETCH(QString, report);
    // The fixture's full name goes into the book's: sample.pdf and sample.odt give sample.pdf.mdb
    // and sample.odt.mdb, and no row meets another's book.
    const QString book = m_dir.filePath(fixture + QStringLiteral(".mdb"));
    QStringList arguments;
    if (!password.isEmpty())
        arguments << QStringLiteral("--password") << password;
    arguments << documentFixture(fixture) << book;
    const Run run = runImport(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors.join(u'\n')));
    QVERIFY(run.errors.isEmpty());
    QCOMPARE(run.output.last(), report);
    QCOMPARE(bookName(book), QStringLiteral("A Study of Small Things"));
}

void TestDocumentImport::badDocumentsGiveOneLineAndNoBook_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("why");
    // Copies the first part of a fixture: a share of 0.5 keeps 500 of 1000 bytes. The lambda
    // returns a value, so QVERIFY, which returns without one, cannot be used, and qFatal ends the
    // run instead. The copy is flushed when out goes out of scope.
    auto cut = [&](const QString &fixture, const QString &name, double share) {
        QFile file(documentFixture(fixture));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(fixture));
        const QByteArray whole = file.readAll();
        QFile out(m_dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        out.write(whole.left(qsizetype(whole.size() * share)));
        return out.fileName();
    };
    // Exit code 4 stands for a password that is absent or wrong, 1 for a document that is refused
    // for what it holds.
    const QString encrypted = documentFixture(QStringLiteral("encrypted.pdf"));
    QTest::newRow("encrypted PDF, no password")
        << encrypted << QString() << 4 << "is protected by a password";
    QTest::newRow("encrypted PDF, wrong password")
        << encrypted << "sesam" << 4 << "the password is wrong";
    QTest::newRow("truncated PDF") << cut(QStringLiteral("sample.pdf"), QStringLiteral("cut.pdf"),
        0.5) << QString() << 1 << "damaged: the PDF is cut short";
    QTest::newRow("truncated DOCX")
        << cut(QStringLiteral("sample.docx"), QStringLiteral("cut.docx"), 0.9) << QString() << 1
        << "damaged: the zip archive inside it is cut short or broken";

    const QString scanned = m_dir.filePath(QStringLiteral("scanned.pdf"));
    {
        // The inner block ends the painter, then the writer, before the file is used: the PDF is
        // complete once both are gone. The order of declaration matters, since the painter must go
        // first.
        QPdfWriter writer(scanned);
        QPainter painter(&writer);
        QImage page(300, 400, QImage::Format_Grayscale8);
        page.fill(Qt::white);
        painter.drawImage(QRect(0, 0, 3000, 4000), page);
    }
    QTest::newRow("scanned PDF") << scanned << QString() << 1
                                 << "holds no text; it may be scanned pages";

    // 300 << 20 is 314,572,800 blanks, past the limit of 256 MB in the message.
    const QString bomb = m_dir.filePath(QStringLiteral("bomb.docx"));
    QVERIFY(writeDocx(bomb, docxBody(QByteArray(300 << 20, ' '))));
    QTest::newRow("zip bomb")
        << bomb << QString() << 1
        << "unpacks to more than 256 MB, more than a document holds; it may be an archive bomb";

    QByteArray empty;
    for (int i = 0; i < 10000; ++i)
        empty += "<w:p/>";
    const QString emptyDocx = m_dir.filePath(QStringLiteral("empty.docx"));
    QVERIFY(writeDocx(emptyDocx, docxBody(empty)));
    QTest::newRow("10,000 empty paragraphs") << emptyDocx << QString() << 1 << "holds no text";

    // 40,000 is 7,233 above the limit of 32,767, the largest signed 16-bit number. The message
    // gives the full count, so the counting has to go on past the limit.
    QByteArray many;
    for (int i = 1; i <= 40000; ++i)
        many += "<w:p><w:r><w:t>Paragraph " + QByteArray::number(i) + "</w:t></w:r></w:p>";
    const QString large = m_dir.filePath(QStringLiteral("large.docx"));
    QVERIFY(writeDocx(large, docxBody(many)));
    QTest::newRow("40,000 paragraphs")
        << large << QString() << 1 << "holds 40000 paragraphs; a book holds at most 32767";
}

void TestDocumentImport::badDocumentsGiveOneLineAndNoBook()
{
    QFETCH(QString, source);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QString, why);
    const QString book = m_dir.filePath(QStringLiteral("refused.mdb"));
    QStringList arguments;
    if (!password.isEmpty())
        arguments << QStringLiteral("--password") << password;
    const Run run = runImport(arguments << source << book);
    QCOMPARE(run.exitCode, exitCode);
    // Comparing the whole list asserts that there is one line and no more, made of the path as
    // given, a colon and the reason.
    QCOMPARE(run.errors, QStringList(source + QStringLiteral(": ") + why));
    QVERIFY(!QFileInfo::exists(book));
    // The pattern also catches what a broken-off import could leave beside the book, such as a
    // file named refused.mdb-journal.
    QCOMPARE(
        QDir(m_dir.path()).entryList({ QStringLiteral("refused*") }, QDir::Files), QStringList());
}

// --password-stdin: the first line of standard input is the password, so
// that it is not among the arguments, which every user can read.
void TestDocumentImport::passwordOnStandardInput_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine"); // of the output, or of the errors
    const QString report
        = QStringLiteral("21 paragraphs, 5 sections, printed pages 0-8 from the document");
    const QString source = documentFixture(QStringLiteral("encrypted.pdf"));
    const QStringList onInput { QStringLiteral("--password-stdin") };
    QTest::newRow("the right one, a line") << onInput << QByteArray("sesame\n") << 0 << report;
    QTest::newRow("the right one, CR LF") << onInput << QByteArray("sesame\r\n") << 0 << report;
    // "sesam" is the wrong password of the other rows, so this row fails if the second line is
    // read instead of the first, or joined to it.
    QTest::newRow("only the first line") << onInput << QByteArray("sesame\nsesam\n") << 0 << report;
    QTest::newRow("the right one, no line break") << onInput << QByteArray("sesame") << 0 << report;
    QTest::newRow("a wrong one") << onInput << QByteArray("sesam\n") << 4
                                 << source + QStringLiteral(": the password is wrong");
    // The blank is part of the password: a reader that trimmed the line would open the document,
    // and this row would fail.
    QTest::newRow("blanks count") << onInput << QByteArray(" sesame\n") << 4
                                  << source + QStringLiteral(": the password is wrong");
    QTest::newRow("none: the input is closed")
        << onInput << QByteArray() << 4 << source + QStringLiteral(": is protected by a password");
    // Exit code 2 answers a misuse of the options. The expected text is the end of the usage help,
    // not a message about the document.
    QTest::newRow("both ways at once")
        << QStringList { QStringLiteral("--password"), QStringLiteral("sesame"),
               QStringLiteral("--password-stdin") }
        << QByteArray("sesame\n") << 2
        << QStringLiteral("orvalis-import --list-sword | --help | --version");
}

void TestDocumentImport::passwordOnStandardInput()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);
    const QString book = m_dir.filePath(QStringLiteral("from-input.mdb"));
    // The rows share one name, and a book left by a row that succeeded would spoil the last check
    // of a row that must fail.
    QFile::remove(book);
    const Run run
        = runImport(options << documentFixture(QStringLiteral("encrypted.pdf")) << book, input);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList &lines = exitCode == 0 ? run.output : run.errors;
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last().trimmed(), lastLine);
    QCOMPARE(QFileInfo::exists(book), exitCode == 0);
}

QTEST_MAIN(TestDocumentImport)
#include "tst_documentimport.moc"
