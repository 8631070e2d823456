#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"

// The longest patterns the boxes take (a line edit holds 32,767 characters),
// each a miss over the whole book, compiled anew in every iteration as a
// press of a find button compiles it.
namespace {

// A passage of the book's own kind, so its letters are those of the text.
QString pastedPassage(qsizetype length)
{
    QString passage;
    while (passage.size() < length)
        passage += QStringLiteral("And God said, Let there be light: and there was light. ");
    passage.truncate(length);
    return passage;
}

QString longPattern(LongPattern which)
{
    switch (which) {
    case LongPattern::AnyRun100ThenDigit:
        return u'*' + QString(100, u'?') + QStringLiteral("#*");
    case LongPattern::NonDigitRun500ThenDigit:
        return u'*' + QStringLiteral("[!#]").repeated(500) + QStringLiteral("#*");
    case LongPattern::AnyRun1024ThenDigit:
        return u'*' + QString(1024, u'?') + QStringLiteral("#*");
    case LongPattern::AnyRunLongestThenDigit:
        return u'*' + QString(32764, u'?') + QStringLiteral("#*");
    case LongPattern::PastedPassageOneAny: {
        // 1,100 characters with one "?", found nowhere: the light is "lighz".
        QString passage = pastedPassage(1100);
        passage[3] = u'?';
        passage.replace(QStringLiteral("light"), QStringLiteral("lighz"));
        return u'*' + passage + u'*';
    }
    case LongPattern::LongestPlainText:
        return u'*' + pastedPassage(32765) + u'*';
    case LongPattern::LongestStarsAndLetters:
        return QStringLiteral("*a").repeated(16383) + u'*';
    case LongPattern::LongestShortPieces:
        return QStringLiteral("*?e").repeated(10922) + u'*';
    }
    return {};
}

} // namespace

void findMissLongPattern(benchmark::State &state, LongPattern which)
{
    DataSource source;
    if (!bindWholeBook(&source, state))
        return;
    const QString pattern = longPattern(which);
    QString error;
    std::optional<Criterion> criterion = Criterion::like(TextField::Body, pattern, &error);
    if (!criterion) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    source.find(DataSource::Find::First, *criterion);
    if (!source.noMatch()) {
        state.SkipWithError("the long pattern matched a paragraph");
        return;
    }
    for (auto _ : state) {
        criterion = Criterion::like(TextField::Body, pattern, &error);
        source.find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
    state.counters["characters"] = double(pattern.size());
}
