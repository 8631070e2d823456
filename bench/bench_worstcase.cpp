#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"

// The patterns that cost a backtracking matcher the most, each one a miss
// over the whole book, so every paragraph is read to its end. Each reaches
// the matcher as a query term does: with "*" before and after it.
namespace {

QString worstCaseTerm(WorstCasePattern which)
{
    switch (which) {
    case WorstCasePattern::AnyRunThenDigit:
        return QString(30, u'?') + u'#';
    case WorstCasePattern::NonDigitRunThenDigit:
        return QStringLiteral("[!#]").repeated(30) + u'#';
    case WorstCasePattern::ManyStars:
        return QStringLiteral("a*").repeated(100) + QStringLiteral("zq");
    case WorstCasePattern::LetterRangeRun:
        return QStringLiteral("[a-zà-ÿ]").repeated(30);
    }
    return {};
}

} // namespace

QString worstCasePattern(WorstCasePattern which)
{
    return u'*' + worstCaseTerm(which) + u'*';
}

void findMissWorstCase(benchmark::State &state, WorstCasePattern which, BenchBook book)
{
    DataSource source;
    if (!bindBook(&source, state, book))
        return;
    QString error;
    const std::optional<Criterion> criterion
        = Criterion::like(TextField::Body, worstCasePattern(which), &error);
    if (!criterion) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    source.find(DataSource::Find::First, *criterion);
    if (!source.noMatch()) {
        state.SkipWithError("the worst-case pattern matched a paragraph");
        return;
    }
    for (auto _ : state) {
        source.find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}
