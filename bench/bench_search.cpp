/*
 * Times the search tools against one opened book: a query and its SQLite counterpart, finds that
 * miss, the filling of the headers list and a step to the next occurrence in a page. Each
 * benchmark opens its data and builds its condition before the loop, so only the search itself is
 * timed. The two that work on widgets first make sure of an application object, then hand a
 * FakeReader's view to the real window or command class.
 */
#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "findcommands.h"
#include "headerswindow.h"
#include "program/prompts.h"
#include "reading/headerslist.h"
#include "reading/pagecomposer.h"
#include "text/findtext.h"
#include "text/querycondition.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

// The search tools on the whole book: the seven-term query beside SQLite
// running the same condition, a find that misses, the headers index filled to
// its limit, and the in-page step of "&Next".
namespace {

const QueryTermTexts SevenTerms = { QStringLiteral("love"), QStringLiteral("god"),
    QStringLiteral("faith"), QStringLiteral("hope"), QStringLiteral("light"),
    QStringLiteral("dark"), QStringLiteral("peace") };
// Each connector stands between a term and the one after it, six for seven terms. This order must
// stay in step with the SQL text below, or the two query benchmarks no longer ask the same thing.
const QueryConnectors SevenConnectors = { Connector::And, Connector::Or, Connector::And,
    Connector::Or, Connector::And, Connector::Or };
// AND binds tighter than OR in SQL, so this reads as (love and god) or (faith and hope) or (light
// and dark) or peace.
constexpr char SqliteSevenTerms[]
    = "SELECT rowid FROM tblMain WHERE body LIKE '%love%' AND body LIKE '%god%' OR body LIKE "
      "'%faith%' AND body LIKE '%hope%' OR body LIKE '%light%' AND body LIKE '%dark%' OR body "
      "LIKE '%peace%'";
// Begins with common letters, so the scan stops often before it misses.
const QString MissWord = QStringLiteral("thee zqxj");

class SilentPrompts final : public Prompts {
public:
    void message(const QString &, MessageIcon) override { }
    bool ask(const QString &) override { return false; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &) override { return false; }
    void beep() override { }
};

// The main window's parts that the search windows see, without the window.
struct FakeReader {
    DataSource source;
    QLineEdit findBox;
    QRadioButton wholeWord;
    QPlainTextEdit pageText;
    QWidget window;
    bool pageBusy = false;
    bool sectionListBusy = false;
    SilentPrompts prompts;
    // The values are matched to ReaderView by position, so their order has to follow its
    // declaration. The callback is an empty lambda because there is no main window to act on.
    ReaderView view()
    {
        return { source, findBox, wholeWord, pageText, pageBusy, sectionListBusy, prompts, window,
            [] {}, {} };
    }
};

// The untimed find from the start proves that the text is nowhere in the book; a hit would end the
// search early and make the figure meaningless.
void findMiss(benchmark::State &state, bool wholeWord)
{
    DataSource source;
    if (!bindWholeBook(&source, state))
        return;
    const Criterion criterion = findCriterion(findBoxText(MissWord, wholeWord));
    source.find(DataSource::Find::First, criterion);
    if (!source.noMatch()) {
        state.SkipWithError("the miss text was found");
        return;
    }
    for (auto _ : state) {
        source.find(DataSource::Find::Next, criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}

} // namespace

void sevenTermQueryEngine(benchmark::State &state, BenchBook book)
{
    DataSource source;
    if (!bindBook(&source, state, book))
        return;
    const QueryCondition condition = buildQueryCondition(SevenTerms, SevenConnectors);
    int rows = 0;
    for (auto _ : state) {
        // The condition takes effect through the refresh, so the rows are counted after it. Both
        // steps are timed; building the condition is not.
        source.setRecordSource(condition.criterion);
        source.refresh();
        rows = source.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void sevenTermQuerySqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // Set up before the database is opened, so every return below cleans up. The statement is
    // finalized before its connection is closed, and SQLite accepts a null pointer in both calls.
    const auto close = qScopeGuard([&] {
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    });
    const QByteArray path = QFileInfo(benchBookPath()).absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, SqliteSevenTerms, -1, &statement, nullptr) != SQLITE_OK) {
        // SQLite normally gives a handle even when opening fails, which is why the message can be
        // read from it here.
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    // As in the find benchmark: a page cache as large as the file.
    const qint64 cacheKiB = QFileInfo(benchBookPath()).size() / 1024 + 1024;
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(cacheKiB);
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    int rows = 0;
    for (auto _ : state) {
        // Counted afresh in each iteration, so the counter shows the rows of one run and not their
        // sum.
        rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        // Takes the statement back to its start; the next iteration steps through the same
        // prepared query without compiling it again.
        sqlite3_reset(statement);
    }
    state.counters["rows"] = rows;
}

void findMissWholeWord(benchmark::State &state)
{
    findMiss(state, true);
}

void findMissAnyPart(benchmark::State &state)
{
    findMiss(state, false);
}

void fillHeadersToTheLimit(benchmark::State &state)
{
    ensureApplication();
    FakeReader reader;
    if (!bindWholeBook(&reader.source, state))
        return;
    // The window is made once, outside the timing, so each iteration refills the same list.
    auto window = std::make_unique<HeadersWindow>(reader.view(), nullptr);
    for (auto _ : state)
        window->FillHeaders();
    // The list is looked up by its object name, so this depends on the window still calling it
    // lstAll. The count is what the last fill left.
    state.counters["lines"]
        = double(window->findChild<QListWidget *>(QStringLiteral("lstAll"))->count());
}

void findNextInTenParagraphPage(benchmark::State &state)
{
    ensureApplication();
    FakeReader reader;
    if (!bindWholeBook(&reader.source, state)
        || !reader.source.find(DataSource::Find::First, Criterion::idEquals(15000))) {
        state.SkipWithError("cannot find ID = 15000");
        return;
    }
    reader.pageText.setPlainText(composePage(reader.source, 10).text.replace("\r\n", "\n"));
    const QString findText = QStringLiteral("the");
    // The offset is taken from the widget's own text and not from the composed page, so it fits
    // the selection made in the loop.
    const qsizetype first = occurrenceToSelect(reader.pageText.toPlainText(), findText);
    if (first <= 0) {
        state.SkipWithError("the page has no occurrence to start from");
        return;
    }
    FindCommands find(reader.view());
    for (auto _ : state) {
        // Puts the selection back on the same occurrence, so that each iteration makes the same
        // step instead of walking on to the end of the page. This reset is part of the time.
        selectInPage(reader.pageText, first, findText.size());
        benchmark::DoNotOptimize(find.FindNextInPage(findText));
    }
}
