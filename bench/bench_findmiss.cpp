#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <memory>

#include <vector>

// The same miss three ways. The needle occurs nowhere in body, so each way
// reads every paragraph once and stops at the end: the times are the cost of
// one full scan, and their ratios show what the engine costs over the others.
namespace {
const QString MissPattern = QStringLiteral("*zqxj nothing*");
const QString MissText = QStringLiteral("zqxj nothing");
constexpr char SqliteMissQuery[]
    = "SELECT rowid FROM tblMain WHERE body LIKE '%zqxj nothing%' LIMIT 1";

// Owns the benchmark's own connection, apart from the engine's.
struct SqliteHandles {
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    ~SqliteHandles()
    {
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }
};
} // namespace

void findMissEngineLike(benchmark::State &state)
{
    findMissEngineLikeOn(state, BenchBook::Kjv);
}

void findMissEngineLikeOn(benchmark::State &state, BenchBook book)
{
    DataSource source;
    if (!bindBook(&source, state, book))
        return;
    QString error;
    const std::optional<Criterion> criterion
        = Criterion::like(TextField::Body, MissPattern, &error);
    if (!criterion) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The first find makes the folded copy of the bodies and checks that the
    // needle really misses; neither is timed.
    source.find(DataSource::Find::First, *criterion);
    if (!source.noMatch()) {
        state.SkipWithError("the miss pattern matched a paragraph");
        return;
    }
    for (auto _ : state) {
        source.find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}

void findMissFirstAfterOpen(benchmark::State &state)
{
    QString error;
    const std::optional<Criterion> criterion
        = Criterion::like(TextField::Body, MissPattern, &error);
    for (auto _ : state) {
        // The book is opened afresh, untimed; its first find makes the folded
        // copy of the bodies before it looks, and that is timed.
        state.PauseTiming();
        auto source = std::make_unique<DataSource>();
        if (!bindWholeBook(source.get(), state))
            return;
        state.ResumeTiming();
        source->find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source->noMatch());
        state.PauseTiming();
        const bool missed = source->noMatch();
        source.reset(); // closes the book: the next one opens it again
        state.ResumeTiming();
        if (!missed) {
            state.SkipWithError("the miss pattern matched a paragraph");
            return;
        }
    }
}

void findMissSqliteLike(benchmark::State &state)
{
    SqliteHandles sqlite;
    const QByteArray path = QFileInfo(benchBookPath()).absoluteFilePath().toUtf8();
    if (sqlite3_open_v2(path.constData(), &sqlite.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(sqlite.db, SqliteMissQuery, -1, &sqlite.statement, nullptr)
            != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(sqlite.db));
        return;
    }
    // The engine holds all its texts in memory; a page cache as large as the
    // file does the same for SQLite, so both times are scans and not reads.
    const qint64 cacheKiB = QFileInfo(benchBookPath()).size() / 1024 + 1024;
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(cacheKiB);
    sqlite3_exec(sqlite.db, pragma.constData(), nullptr, nullptr, nullptr);
    // One scan before timing fills that cache.
    if (sqlite3_step(sqlite.statement) != SQLITE_DONE) {
        state.SkipWithError("the SQLite LIKE query did not come back empty");
        return;
    }
    sqlite3_reset(sqlite.statement);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sqlite3_step(sqlite.statement));
        sqlite3_reset(sqlite.statement);
    }
}

// The naive baseline: texts folded once into a vector, searched one by one.
void findMissPlainFoldedScan(benchmark::State &state)
{
    std::vector<QString> folded;
    {
        DataSource source;
        if (!bindWholeBook(&source, state))
            return;
        folded.reserve(size_t(source.recordCount()));
        for (int i = 0; i < source.recordCount(); ++i)
            folded.push_back(source.paragraphAt(i)->body.toCaseFolded());
    }
    const QString needle = MissText.toCaseFolded();
    for (auto _ : state) {
        bool found = false;
        for (const QString &text : folded) {
            if (QStringView(text).contains(needle)) {
                found = true;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
