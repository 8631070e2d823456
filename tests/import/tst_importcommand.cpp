// orvalis-import as a caller sees it: its arguments, its progress lines, its
// one report line, and one clear line with no book left for every bad source.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// What one run of the command left behind. An exitCode of -1 stands for a child that crashed; the
// tests expect 0, 1 or 2, so a crash is not taken for a refusal.
struct Run {
    int exitCode = -1;
    QStringList output;
    QStringList errors;
};

// Runs the built command as a child process and waits up to a minute for it. An empty environment,
// the default, leaves the child with the environment of this test.
Run runCommand(const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVALIS_IMPORT_COMMAND), arguments);
    process.waitForFinished(60000);
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Skipping empty parts drops the piece after the last newline, so "a\nb\n" gives two lines. It
    // also hides blank lines, which these tests therefore cannot notice.
    run.output
        = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// Comparing the count written with the size catches a failed write (-1) as well as a short one. An
// empty array still creates the file, as 0 equals 0. The file is closed on return, so the child
// started next reads all of it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Joins the first row of tblSettings with bars, in column order, or gives an empty string when the
// book cannot be opened or has no row. Opening read-only matters: a missing book must not be
// created by the check for it.
QString settingsOf(const QString &book)
{
    sqlite3 *db = nullptr;
    QString row;
    if (sqlite3_open_v2(QFile::encodeName(book).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM tblSettings", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                values << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            row = values.join(u'|');
        }
        sqlite3_finalize(statement);
    }
    // The handle has to be closed even when opening failed, since SQLite may have allocated it by
    // then.
    sqlite3_close(db);
    return row;
}

} // namespace

class TestImportCommand : public QObject {
    Q_OBJECT
private slots:
    void answersHelpAndVersion();
    void refusesWrongArguments_data();
    void refusesWrongArguments();
    void printsProgressThenTheReport();
    void badSourcesGiveOneLineAndNoBook_data();
    void badSourcesGiveOneLineAndNoBook();
    void listsSwordModulesAsFiveFields();
};

// Both answers go to standard output with code 0, unlike the usage text for wrong arguments, which
// goes to standard error with code 2.
void TestImportCommand::answersHelpAndVersion()
{
    const Run help = runCommand({ QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.errors.isEmpty());
    QVERIFY(help.output.join(u'\n').contains(QLatin1String("sword:NAME")));
    QVERIFY(help.output.join(u'\n').contains(QLatin1String("--progress")));

    const Run version = runCommand({ QStringLiteral("--version") });
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output.size(), 1);
    QVERIFY(version.output[0].startsWith(QLatin1String("orvalis-import ")));
}

// An import takes exactly two arguments besides its options, so none, one and three are tried. In
// the last row "--password" ends the line and has nothing after it to take as its value.
void TestImportCommand::refusesWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("one") << QStringList { QStringLiteral("a.txt") };
    QTest::newRow("three") << QStringList { QStringLiteral("a"), QStringLiteral("b"),
        QStringLiteral("c") };
    QTest::newRow("unknown option")
        << QStringList { QStringLiteral("--fast"), QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("password without its value")
        << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--password") };
}

void TestImportCommand::refusesWrongArguments()
{
    QFETCH(QStringList, arguments);
    const Run run = runCommand(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.output.isEmpty());
    QVERIFY(!run.errors.isEmpty());
    QVERIFY(run.errors[0].startsWith(QLatin1String("usage: orvalis-import")));
}

// Imports a text long enough to give at least ten progress lines, then checks their order, the
// report, the stored settings and what is left in the folder.
void TestImportCommand::printsProgressThenTheReport()
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 1; i <= 3000; ++i)
        text += "Paragraph " + QByteArray::number(i) + " of a long text file.\n\n";
    const QString source = dir.filePath(QStringLiteral("Long Text.txt"));
    QVERIFY(writeFile(source, text));
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    const Run run = runCommand({ QStringLiteral("--progress"), source, book });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.errors.isEmpty());
    QVERIFY(run.output.size() > 10);
    // Starting at -1 lets the first line be 0%. Each later one must be greater than the line
    // before, so a repeated percentage fails as well as a falling one.
    int last = -1;
    // The last line is the report, so it is kept out of the percentages.
    for (const QString &line : run.output.mid(0, run.output.size() - 1)) {
        QVERIFY2(line.endsWith(u'%'), qPrintable(line));
        const int percent = line.chopped(1).toInt();
        QVERIFY2(percent > last && percent <= 100, qPrintable(line));
        last = percent;
    }
    QCOMPARE(last, 100);
    // 3000 one-line paragraphs, 45 lines a page: 67 pages.
    QCOMPARE(run.output.last(),
        QStringLiteral("3000 paragraphs, 0 sections, printed pages 1-67 laid out (the document "
                       "records none); read as UTF-8"));
    // The name comes from the source file without its suffix, not from book.mdb. After it come
    // 3000 paragraphs, last page 67, no sections and first page 1.
    QCOMPARE(settingsOf(book), QStringLiteral("Long Text|3000|67|0|1|3"));
    // Just the source and the book may remain; counting hidden files too catches a temporary file
    // or journal left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The kind chooses how the test below prepares the source; the other column is the exact text
// expected after the source's name and a colon.
void TestImportCommand::badSourcesGiveOneLineAndNoBook_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing file") << "missing"
                                  << "cannot be read: no such file";
    QTest::newRow("folder") << "folder"
                            << "is a folder, not a file";
    QTest::newRow("empty file") << "empty"
                                << "is empty";
    QTest::newRow("binary file as text") << "binary"
                                         << "is not text (it holds binary data)";
    QTest::newRow("no read permission") << "unreadable"
                                        << "cannot be read (permission denied)";
    QTest::newRow("only blank lines") << "blank"
                                      << "holds no text";
    // The message must give the full count, not the number at which the limit was passed.
    QTest::newRow("40,000 paragraphs") << "large"
                                       << "holds 40000 paragraphs; a book holds at most 32767";
    QTest::newRow("missing module") << "module"
                                    << "no SWORD module of that name is installed";
    QTest::newRow("a book of this program")
        << "sqlite"
        << "is an SQLite file (a book already, or other data), not a source to make "
           "a book from";
}

void TestImportCommand::badSourcesGiveOneLineAndNoBook()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("books"));
    // The book gets a folder of its own, so that whatever is found there afterwards came from the
    // command and not from preparing the source.
    const QString books = dir.filePath(QStringLiteral("books"));
    // For the kind "missing" this path is used as it is, with nothing written to it.
    QString source = dir.filePath(QStringLiteral("source.txt"));
    if (kind == QLatin1String("folder")) {
        // The folder carries a .txt suffix, so its name alone does not give it away.
        source = dir.filePath(QStringLiteral("folder.txt"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeFile(source, {}));
    } else if (kind == QLatin1String("binary")) {
        QByteArray bytes;
        // As 7 and 256 share no factor, each run of 256 bytes holds every byte value once, zero
        // included, and the file repeats that run 16 times.
        for (int i = 0; i < 4096; ++i)
            bytes += char(i * 7 % 256);
        QVERIFY(writeFile(source, bytes));
    } else if (kind == QLatin1String("unreadable")) {
        // This has to be asked first: for root the import would succeed and the test would fail
        // for no fault of the command.
        if (::geteuid() == 0)
            QSKIP("root reads every file, whatever its permissions");
        QVERIFY(writeFile(source, "text\n"));
        QVERIFY(QFile::setPermissions(source, QFileDevice::WriteOwner));
    } else if (kind == QLatin1String("blank")) {
        // Spaces and a tab count as blank. The file has bytes, so the answer differs from that for
        // an empty file.
        QVERIFY(writeFile(source, "\n\n   \n\t\n"));
    } else if (kind == QLatin1String("large")) {
        QByteArray text;
        for (int i = 0; i < 40000; ++i)
            text += "p\n\n";
        QVERIFY(writeFile(source, text));
    } else if (kind == QLatin1String("html")) {
        source = dir.filePath(QStringLiteral("big.html"));
        QByteArray html = "<!DOCTYPE html><html><body>\n";
        const QByteArray paragraph = "<p>" + QByteArray(496, 'w') + "</p>\n";
        for (int i = 0; i < 100000; ++i)
            html += paragraph;
        QVERIFY(html.size() > 50'000'000);
        QVERIFY(writeFile(source, html));
    } else if (kind == QLatin1String("headings")) {
        source = dir.filePath(QStringLiteral("headings.md"));
        QByteArray markdown;
        for (int i = 0; i < 100000; ++i)
            markdown += "# Heading " + QByteArray::number(i) + "\n\ntext\n\n";
        QVERIFY(writeFile(source, markdown));
    } else if (kind == QLatin1String("module")) {
        source = QStringLiteral("sword:NoSuchModuleHere");
    } else if (kind == QLatin1String("sqlite")) {
        // The length is given because the header has a zero byte after "3", where a plain C string
        // would end. The 30 bytes are 15 letters and blanks, that zero, 13 more characters and the
        // closing zero.
        QVERIFY(writeFile(source, QByteArray("SQLite format 3\0 and the rest", 30)));
    }
    const Run run = runCommand({ source, books + QStringLiteral("/book.mdb") });
    QCOMPARE(run.exitCode, 1);
    // Comparing the whole list proves there is one line and no more, and that it begins with the
    // source as the caller typed it.
    QCOMPARE(run.errors, QStringList { source + QStringLiteral(": ") + why });
    QVERIFY(run.output.isEmpty());
    QCOMPARE(QDir(books).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestImportCommand::listsSwordModulesAsFiveFields()
{
    // An empty library of modules: no lines, and success.
    QTemporaryDir dir;
    // SWORD looks for the descriptions of its modules in mods.d, so an empty one makes a valid
    // library without modules.
    QDir(dir.path()).mkpath(QStringLiteral("mods.d"));
    // A copy of the real environment keeps what the child needs to start. HOME is replaced along
    // with SWORD_PATH because SWORD also searches the user's own folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SWORD_PATH"), dir.path());
    environment.insert(QStringLiteral("HOME"), dir.path());
    const Run empty = runCommand({ QStringLiteral("--list-sword") }, environment);
    QCOMPARE(empty.exitCode, 0);
    QCOMPARE(empty.errors, QStringList());

    // This run sees the modules of the machine, which may be none; the loop then checks nothing.
    const Run installed = runCommand({ QStringLiteral("--list-sword") });
    QCOMPARE(installed.exitCode, 0);
    for (const QString &line : installed.output) {
        const QStringList fields = line.split(u'\t');
        // Must come before the fields are indexed, as a shorter line would be read past its end.
        QCOMPARE(fields.size(), 5);
        QVERIFY2(
            QStringList({ "Bible", "Commentary", "Book" }).contains(fields[3]), qPrintable(line));
        QVERIFY(fields[4] == QLatin1String("0") || fields[4] == QLatin1String("1"));
    }
    // The file is looked for under two spellings of its name, since file names here are
    // case-sensitive. Skipping this late keeps the checks above in force on every machine.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/sword/mods.d/engkjv2006eb.conf"))
        && !QFileInfo::exists(QStringLiteral("/usr/share/sword/mods.d/engKJV2006eb.conf")))
        QSKIP("sword-text-kjv is not installed");
    QVERIFY(installed.output.contains(
        QStringLiteral("engKJV2006eb\tKing James Version\ten\tBible\t0")));
}

QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
