/*
 * Times searches over many books, and finds and queries in one book with marks kept or ignored.
 * The library and the LibrarySearch object are function statics, made on first use and shared by
 * the benchmarks that follow, so the copying and the first reading are paid once and outside the
 * timing. A timed search runs through the Qt event loop and reports its own clock reading to the
 * benchmark.
 */
#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "books/librarysearch.h"
#include "text/findtext.h"
#include "text/querycondition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Search All Books over a library of 40 books the size of the King James
// Bible (40 copies of the bench book), with the paragraphs already read
// once, as every search after a window's first is.
namespace {
constexpr int LibrarySize = 40;

const std::vector<LibraryBook> &library(benchmark::State &state)
{
    static std::unique_ptr<QTemporaryDir> folder;
    static std::vector<LibraryBook> books;
    if (books.empty()) {
        folder = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < LibrarySize; ++i) {
            const QString path = folder->filePath(QStringLiteral("95copy%1.mdb").arg(i));
            if (!QFile::copy(benchBookPath(), path)) {
                state.SkipWithError("the bench book could not be copied");
                // A list left partly filled would pass for the whole library on the next call: a
                // failure at the eighth copy would leave seven books. Emptied, it makes the next
                // call start over with a new folder.
                books.clear();
                return books;
            }
            books.push_back({ QStringLiteral("Copy %1").arg(i), path });
        }
    }
    return books;
}

// The books are used only by the first call, which reads them once for each way of treating marks;
// later calls return the same object and ignore the argument.
LibrarySearch &engine(const std::vector<LibraryBook> &books)
{
    static LibrarySearch search;
    static bool read = false;
    if (!read) { // each book read once, as by the window's first search
        search.start(books, QStringLiteral("zqxj nothing"), Marks::Keep);
        search.waitForDone();
        search.start(books, QStringLiteral("zqxj nothing"), Marks::Ignore);
        search.waitForDone();
        read = true;
    }
    return search;
}

// Times one search, to its first result or to its end.
void timeSearch(benchmark::State &state, const std::vector<LibraryBook> &books,
    const QString &findText, bool toFirstResult, Marks marks = Marks::Keep)
{
    ensureApplication();
    // The whole library is passed here even when a single book is to be timed, because the first
    // call decides which books are read in advance.
    LibrarySearch &search = engine(library(state));
    qint64 hits = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 firstAt = -1;
        int found = 0;
        // Connected before the search starts, so no result is missed. The lambda refers to locals
        // of this iteration, so it must be disconnected before they go.
        const auto connection = QObject::connect(
            &search, &LibrarySearch::found, [&](const LibraryBookResult &result) {
                // A result with a count of zero does not stop the clock; only a book with a hit
                // does.
                if (firstAt < 0 && result.count > 0)
                    firstAt = clock.nsecsElapsed();
                found += result.count;
            });
        clock.start();
        search.start(books, findText, marks);
        while (search.isRunning() && !(toFirstResult && firstAt >= 0)) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        // The time of a first hit was noted as it came in, so the wait for the loop to notice it
        // is left out. A search with no hit counts to its end.
        const qint64 elapsed = toFirstResult && firstAt >= 0 ? firstAt : clock.nsecsElapsed();
        search.stop();
        QObject::disconnect(connection);
        // Nanoseconds become seconds. Google Benchmark uses this value only when the benchmark is
        // registered with UseManualTime.
        state.SetIterationTime(double(elapsed) / 1e9);
        // Holds the last iteration's count; when the search is stopped at its first result, that
        // is only what had arrived by then.
        hits = found;
    }
    state.counters["paragraphs"] = double(hits);
}
} // namespace

void searchAllFirstResult(benchmark::State &state)
{
    timeSearch(state, library(state), QStringLiteral("Jesus"), true);
}

void searchAllWordInEveryBook(benchmark::State &state)
{
    timeSearch(state, library(state), QStringLiteral("Jesus"), false);
}

void searchAllMiss(benchmark::State &state)
{
    timeSearch(state, library(state), QStringLiteral("zqxj nothing"), false);
}

void searchAllMissOneBook(benchmark::State &state)
{
    const std::vector<LibraryBook> one { library(state).front() };
    timeSearch(state, one, QStringLiteral("zqxj nothing"), false);
}

// Find and query with accents and vowel marks ignored, against the same
// without, on the bench book: a miss that reads every paragraph.
void findMissMarks(benchmark::State &state, Marks marks)
{
    DataSource source;
    if (!bindWholeBook(&source, state))
        return;
    const Criterion criterion = findCriterion(QStringLiteral("zqxj nothing"), marks);
    source.find(DataSource::Find::First, criterion); // the folded copies made
    for (auto _ : state) {
        source.find(DataSource::Find::First, criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}

void queryMarks(benchmark::State &state, Marks marks)
{
    DataSource source;
    if (!bindWholeBook(&source, state))
        return;
    QueryTermTexts terms { QStringLiteral("lord"), QStringLiteral("god"), QStringLiteral("king"),
        QStringLiteral("israel"), QStringLiteral("jesus"), QStringLiteral("zqxj"),
        QStringLiteral("faith") };
    QueryConnectors connectors {};
    // With Or throughout, one matching term is enough to make a paragraph a row.
    connectors.fill(Connector::Or);
    const QueryCondition condition = buildQueryCondition(terms, connectors, marks);
    source.setRecordSource(condition.criterion);
    // Run once untimed, so that work done only by the first query stays out of the figures.
    source.refresh();
    for (auto _ : state) {
        source.refresh();
        benchmark::DoNotOptimize(source.recordCount());
    }
}
