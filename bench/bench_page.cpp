#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "reading/pagecomposer.h"

#include <string>

namespace {
constexpr int FirstPageParagraphs = 3;
constexpr int MidBookParagraphs = 10;
constexpr double MidBookId = 15000;
} // namespace

// The DataSource lives inside the loop: with it goes the last reference to the
// shared BookFile, so every iteration opens the file and reads all of tblMain.
void openBookAndComposeFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        DataSource source;
        source.setDatabaseFile(benchBookPath());
        if (!source.refresh()) {
            state.SkipWithError(
                ("cannot open the book: " + source.lastError().toStdString()).c_str());
            break;
        }
        ComposedPage page = composePage(source, FirstPageParagraphs);
        benchmark::DoNotOptimize(page);
    }
}

void composeTenParagraphsMidBook(benchmark::State &state)
{
    DataSource source;
    source.setDatabaseFile(benchBookPath());
    if (!source.refresh() || !source.find(DataSource::Find::First, Criterion::idEquals(MidBookId))
        || source.noMatch()) {
        state.SkipWithError("cannot open the book or find ID = 15000 in it");
        return;
    }
    for (auto _ : state) {
        ComposedPage page = composePage(source, MidBookParagraphs);
        benchmark::DoNotOptimize(page);
    }
}

// Page Down in the data source from ID = 15000 on, as the reader turns a
// 3-paragraph page: the row 3 further on becomes current by its bookmark
// (its note checked against the file), and its page is composed. After 300
// turns it starts again from ID = 15000.
void turnPageMidBook(benchmark::State &state)
{
    DataSource source;
    source.setDatabaseFile(benchBookPath());
    if (!source.refresh() || !source.find(DataSource::Find::First, Criterion::idEquals(MidBookId))
        || source.noMatch()) {
        state.SkipWithError("cannot open the book or find ID = 15000 in it");
        return;
    }
    const int start = source.position();
    int turns = 0;
    for (auto _ : state) {
        const int next = turns++ % 300 == 0 ? start : source.position() + FirstPageParagraphs;
        if (!source.setBookmark(source.contents()->rowid(source.contentsIndexAt(next)))) {
            state.SkipWithError("the page could not be turned");
            break;
        }
        ComposedPage page = composePage(source, FirstPageParagraphs);
        benchmark::DoNotOptimize(page);
    }
}
