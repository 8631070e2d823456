#include "benchmarks.h"

#include "books/datasource.h"
#include "reading/pagecomposer.h"
#include "text/findtext.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <memory>

// A book whose second paragraph is 10 MB of text, as a damaged or a
// hand-made book could hold: showing it and searching it must stay as quick
// as the reader's next key press.
namespace {

constexpr int LongParagraphBytes = 10 << 20;

// The book is written once, into a folder that lives as long as the program.
const QString &longParagraphBook()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("95long.mdb"));
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db,
            "CREATE TABLE tblMain (ID INTEGER NOT NULL UNIQUE, page INTEGER, roman TEXT,"
            " body TEXT, note TEXT);"
            "CREATE TABLE tblSettings (ApplicationName TEXT, ApplicationNumberofParagraphs"
            " INTEGER, ApplicationNumberofPages INTEGER, ApplicationNumberofSections INTEGER,"
            " ApplicationStartingPage INTEGER, ApplicationSectionsToShow INTEGER);"
            "INSERT INTO tblSettings VALUES ('Long', 3, 1, 1, 1, 3);",
            nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(
            db, "INSERT INTO tblMain VALUES (?1, 1, 'I', ?2, NULL)", -1, &insert, nullptr);
        QByteArray verse = "And the words of the book went on and on without an end. ";
        const QByteArray bodies[] = { "A short first paragraph.",
            verse.repeated(LongParagraphBytes / verse.size()), "A short last paragraph." };
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_int(insert, 1, i + 1);
            sqlite3_bind_text(
                insert, 2, bodies[i].constData(), int(bodies[i].size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

bool bindLongBook(DataSource &source, benchmark::State &state)
{
    source.setDatabaseFile(longParagraphBook());
    if (source.refresh() && source.moveNext())
        return true;
    state.SkipWithError("cannot write or open the book with the long paragraph");
    return false;
}

} // namespace

void composeLongParagraphPage(benchmark::State &state)
{
    DataSource source;
    if (!bindLongBook(source, state))
        return;
    for (auto _ : state) {
        ComposedPage page = composePage(source, 10);
        benchmark::DoNotOptimize(page);
    }
}

void findMissInLongParagraph(benchmark::State &state)
{
    DataSource source;
    if (!bindLongBook(source, state))
        return;
    const auto criterion = Criterion::like(
        TextField::Body, worstCasePattern(WorstCasePattern::NonDigitRunThenDigit), nullptr);
    for (auto _ : state) {
        source.find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}

void findNextInLongParagraphPage(benchmark::State &state)
{
    DataSource source;
    if (!bindLongBook(source, state))
        return;
    const ComposedPage page = composePage(source, 10);
    // The page is the long paragraph cut at 31,500 characters: "end. and"
    // (letter case ignored) stands every 58 characters up to its end.
    const QString findText = QStringLiteral("end. and");
    const qsizetype last = page.text.lastIndexOf(findText, -1, Qt::CaseInsensitive);
    const qsizetype beforeLast
        = last > 0 ? page.text.lastIndexOf(findText, last - 1, Qt::CaseInsensitive) : -1;
    if (beforeLast < 30000 || nextInPage(page.text, beforeLast, findText) != last
        || nextInPage(page.text, last, findText) != -1) {
        state.SkipWithError("the page does not end with the occurrences this times");
        return;
    }
    for (auto _ : state) {
        // From the one before it, Next selects the last occurrence on the
        // page; from there, the next Next misses on the page.
        benchmark::DoNotOptimize(nextInPage(page.text, beforeLast, findText));
        benchmark::DoNotOptimize(nextInPage(page.text, last, findText));
    }
}
