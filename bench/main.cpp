/*
 * Runs the benchmark program from its command line to its closing summary. main settles the book's
 * path, lets the library parse its own flags, registers the benchmarks, runs them through a
 * RecordingReporter and has printSummary look up the recorded times by name. Those names tie the
 * two halves together: registerBenchmarks and printSummary share the constants and case tables
 * below, and a name with no recorded time loses its summary line without a message. Targets are
 * only printed as met or MISSED and do not change the exit code.
 */
#include "benchbook.h"
#include "benchmarks.h"
#include "recordingreporter.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>
#include <memory>

// usage: orvalis-bench [BOOK] [--benchmark_...]
// BOOK, or else $ORVALIS_BENCH_BOOK, is a book file such as the sample
// library's 95kjv.mdb (scripts/bench builds it and runs this).
namespace {

// Only names that the summary looks up have a constant. Benchmarks registered under a literal,
// such as TurnPageMidBook, show in the run's own report alone.
const char OpenFirstPage[] = "OpenBookAndComposeFirstPage";
const char MidBookPage[] = "ComposeTenParagraphPageMidBook";
const char EngineMiss[] = "FindMissBody/EngineLike";
const char SqliteMiss[] = "FindMissBody/SqliteLike";
const char FirstMiss[] = "FindMissBody/FirstAfterOpen";
const char PlainMiss[] = "FindMissBody/PlainFoldedScan";
const char FeastTheme[] = "FeastThemeQueryWithList";
const char FeastDocument[] = "FeastDocumentOfNineteen";
const char ExportSaveFile[] = "ExportLargestPage/SaveFile";
const char ExportDirect[] = "ExportLargestPage/DirectWrite";
const char PrintPdf[] = "PrintLargestPageToPdf";
const char ImportNorthwind[] = "ImportAccess/Northwind.mdb";
const char ImportNwind[] = "ImportAccess/nwind.mdb";
const char ImportIndexCodes[] = "ImportAccess/testIndexCodesV1997.mdb";
const char ImportNorthwindChild[] = "ImportAccessInChild/Northwind.mdb";
const char PdfImport[] = "Document/Pdf300Pages/OrvalisImport";
const char PdfText[] = "Document/Pdf300Pages/Pdftotext";
const char DocxImport[] = "Document/Docx2MB/OrvalisImport";
const char DocxPandoc[] = "Document/Docx2MB/PandocPlain";
const char SwordKjv[] = "SourceImport/SwordKJV";
const char SwordKjvChild[] = "SourceImport/SwordKJVInChild";
const char Mod2impKjv[] = "SourceImport/Mod2impKJV";
const char Text5Mb[] = "SourceImport/Text5MB";
const char Html5Mb[] = "SourceImport/Html5MB";
const char TextParagraphs[] = "SourceImport/TextParagraphs";
// registerBenchmarks adds one run per count and printSummary rebuilds each run's name from the
// same count, so a size added here gets its summary line without further change.
const int ParagraphCounts[] = { 1000, 3000, 10000, 30000 };
const char StartNative[] = "StartWithBook/Native";
// With a fixed repetition count the library reports a benchmark as its name plus "/repeats:N".
// This plain name is for registering; the longer one below is for the look-up.
const char StartImported[] = "StartWithBook/Imported";
// A shared machine's load moves single runs by some 10 %: the median of 7.
const char StartNativeMedian[] = "StartWithBook/Native/repeats:7";
// The 7 has to equal the count given to Repetitions in registerBenchmarks. With 9 there, the run
// would be called "StartWithBook/Imported/repeats:9" and this name would no longer match.
const char StartImportedMedian[] = "StartWithBook/Imported/repeats:7";
const char NoteMiss[] = "NoteSearchMissAllNotesFilled";
const char NoteMissFirst[] = "NoteSearchMissFirstAfterOpen";
const char NoteWrite[] = "NoteWriteCommit";
// The name under which its median is reported.
const char NoteWriteMedian[] = "NoteWriteCommit/repeats:9";
const char QueryEngine[] = "SevenTermQuery/Engine";
const char QuerySqlite[] = "SevenTermQuery/SqliteLike";
const char MissWholeWord[] = "FindMiss/WholeWord";
const char MissAnyPart[] = "FindMiss/AnyPart";
const char Headers[] = "FillHeaders500";
const char InPageNext[] = "FindNextInPage10Paragraphs";

const char MemchrBody[] = "Yardstick/MemchrBodyText";
const char MemcpyBody[] = "Yardstick/MemcpyBodyText";
// The prefix keeps these apart from the same measurements on the bench book. --benchmark_filter
// matches anywhere in a name, so "FindMissBody" also selects "AtLimit/FindMissBody/EngineLike",
// while "^FindMissBody" does not.
const char LimitMemchr[] = "AtLimit/Yardstick/MemchrBodyText";
const char LimitEngineMiss[] = "AtLimit/FindMissBody/EngineLike";
const char LimitQuery[] = "AtLimit/SevenTermQuery/Engine";

const char LongPage[] = "LongParagraph/ComposePage";
const char LongMiss[] = "LongParagraph/FindMiss";
const char LongNext[] = "LongParagraph/FindNextInPage";

// One row serves both ends: `which` goes to the benchmark, `name` is the key for registering and
// for the look-up, and `what` is the label in the summary.
struct WorstCase {
    WorstCasePattern which;
    const char *name;
    const char *what;
};
// The labels shorten what worstCasePattern builds. ManyStars is "*", then "a*" 100 times, then
// "zq" and "*", which is the same text as "*a" 100 times followed by "*zq*".
const WorstCase LimitWorstCases[] = {
    { WorstCasePattern::AnyRunThenDigit, "AtLimit/WorstCaseMiss/AnyRunThenDigit", "* 30x? #*" },
    { WorstCasePattern::NonDigitRunThenDigit, "AtLimit/WorstCaseMiss/NonDigitRunThenDigit",
        "* 30x[!#] #*" },
    { WorstCasePattern::ManyStars, "AtLimit/WorstCaseMiss/ManyStars", "100x*a *zq*" },
    { WorstCasePattern::LetterRangeRun, "AtLimit/WorstCaseMiss/LetterRangeRun", "* 30x[a-zà-ÿ] *" },
};
// The same patterns and labels under names without the prefix. A new pattern needs a row in both
// tables to be measured on both books.
const WorstCase WorstCases[] = {
    { WorstCasePattern::AnyRunThenDigit, "WorstCaseMiss/AnyRunThenDigit", "* 30x? #*" },
    { WorstCasePattern::NonDigitRunThenDigit, "WorstCaseMiss/NonDigitRunThenDigit",
        "* 30x[!#] #*" },
    { WorstCasePattern::ManyStars, "WorstCaseMiss/ManyStars", "100x*a *zq*" },
    { WorstCasePattern::LetterRangeRun, "WorstCaseMiss/LetterRangeRun", "* 30x[a-zà-ÿ] *" },
};

// Like WorstCase, but its benchmark takes no book argument, so a row chooses the pattern alone.
struct LongCase {
    LongPattern which;
    const char *name;
    const char *what;
};
// The rows marked 32,767 count the outer stars too: 1 + 32,764 + 1 + 1 for the run of "?", 2 x
// 16,383 + 1 for the "*a" pieces and 3 x 10,922 + 1 for the "*?e" pieces. The plain text reaches
// the same length with 32,765 characters between two stars.
const LongCase LongCases[] = {
    { LongPattern::AnyRun100ThenDigit, "LongPatternMiss/AnyRun100ThenDigit", "* 100x? #*" },
    { LongPattern::NonDigitRun500ThenDigit, "LongPatternMiss/NonDigitRun500ThenDigit",
        "* 500x[!#] #*" },
    { LongPattern::AnyRun1024ThenDigit, "LongPatternMiss/AnyRun1024ThenDigit", "* 1024x? #*" },
    { LongPattern::AnyRunLongestThenDigit, "LongPatternMiss/AnyRunLongestThenDigit",
        "* 32764x? #* (32,767)" },
    { LongPattern::PastedPassageOneAny, "LongPatternMiss/PastedPassageOneAny",
        "*passage of 1,100 with one ?*" },
    { LongPattern::LongestPlainText, "LongPatternMiss/LongestPlainText", "*32,765 plain*" },
    { LongPattern::LongestStarsAndLetters, "LongPatternMiss/LongestStarsAndLetters",
        "16383x*a * (32,767)" },
    { LongPattern::LongestShortPieces, "LongPatternMiss/LongestShortPieces",
        "10922x*?e * (32,767)" },
};

// Registering only fills the library's list; nothing is timed until main calls
// RunSpecifiedBenchmarks, so this has to come first. Unit sets how the run's own report shows a
// time, while the summary prints milliseconds, or microseconds per row, whatever is chosen here.
void registerBenchmarks()
{
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark(OpenFirstPage, openBookAndComposeFirstPage)->Unit(kMillisecond);
    // With manual time the library counts the seconds the benchmark reports for each iteration,
    // not the whole loop body. It also adds "/manual_time" to the reported name, which a summary
    // line for one of these four would have to include.
    benchmark::RegisterBenchmark("SearchAllBooks/FirstResult", searchAllFirstResult)
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("SearchAllBooks/WordInEveryBook", searchAllWordInEveryBook)
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("SearchAllBooks/Miss", searchAllMiss)
        ->UseManualTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("SearchAllBooks/MissOneBook", searchAllMissOneBook)
        ->UseManualTime()
        ->Unit(kMillisecond);
    // Values after the function are bound to it and passed behind the State on every run, so one
    // function serves both settings.
    benchmark::RegisterBenchmark("FindMiss/MarksKept", findMissMarks, Marks::Keep)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("FindMiss/MarksIgnored", findMissMarks, Marks::Ignore)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("StartUp/WithoutResume", startUp, false)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("StartUp/WithResume", startUp, true)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Query/MarksKept", queryMarks, Marks::Keep)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("Query/MarksIgnored", queryMarks, Marks::Ignore)
        ->Unit(kMillisecond);
    // In milliseconds this one would read 0.000.
    benchmark::RegisterBenchmark(MidBookPage, composeTenParagraphsMidBook)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("TurnPageMidBook", turnPageMidBook)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(EngineMiss, findMissEngineLike)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(FirstMiss, findMissFirstAfterOpen)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(SqliteMiss, findMissSqliteLike)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(PlainMiss, findMissPlainFoldedScan)->Unit(kMillisecond);
    // findMissWorstCase has a default for its book, but a default argument is lost when a function
    // is passed as a value, so the book is spelled out. The same holds for sevenTermQueryEngine
    // below.
    for (const WorstCase &worstCase : WorstCases)
        benchmark::RegisterBenchmark(
            worstCase.name, findMissWorstCase, worstCase.which, BenchBook::Kjv)
            ->Unit(kMillisecond);
    for (const LongCase &longCase : LongCases)
        benchmark::RegisterBenchmark(longCase.name, findMissLongPattern, longCase.which)
            ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(
        MemchrBody, memoryScanOfBodyText, BenchBook::Kjv, MemoryScan::Memchr)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(
        MemcpyBody, memoryScanOfBodyText, BenchBook::Kjv, MemoryScan::Memcpy)
        ->Unit(kMillisecond);
    // The limit book has a memchr run of its own because its body text differs in size. Dividing
    // its find by the bench book's memchr would compare two amounts of text.
    benchmark::RegisterBenchmark(
        LimitMemchr, memoryScanOfBodyText, BenchBook::AtLimit, MemoryScan::Memchr)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(LimitEngineMiss, findMissEngineLikeOn, BenchBook::AtLimit)
        ->Unit(kMillisecond);
    for (const WorstCase &worstCase : LimitWorstCases)
        benchmark::RegisterBenchmark(
            worstCase.name, findMissWorstCase, worstCase.which, BenchBook::AtLimit)
            ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(LimitQuery, sevenTermQueryEngine, BenchBook::AtLimit)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(LongPage, composeLongParagraphPage)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(LongMiss, findMissInLongParagraph)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(LongNext, findNextInLongParagraphPage)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(FeastTheme, feastThemeQueryWithList)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(FeastDocument, feastDocumentOfNineteen)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(ExportSaveFile, exportLargestPageSaveFile)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(ExportDirect, exportLargestPageDirectWrite)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(PrintPdf, printLargestPageToPdf)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(NoteMiss, noteSearchMiss)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(NoteMissFirst, noteSearchMissFirstAfterOpen)->Unit(kMillisecond);
    // Each write waits for the disk, whose time varies: the median of nine runs.
    benchmark::RegisterBenchmark(NoteWrite, noteWriteCommit)
        ->Unit(kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(QueryEngine, sevenTermQueryEngine, BenchBook::Kjv)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(QuerySqlite, sevenTermQuerySqlite)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(MissWholeWord, findMissWholeWord)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(MissAnyPart, findMissAnyPart)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(Headers, fillHeadersToTheLimit)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(InPageNext, findNextInTenParagraphPage)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(ImportNorthwind, importAccessFixture, "Northwind.mdb")
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(ImportNwind, importAccessFixture, "nwind.mdb")->Unit(kMillisecond);
    benchmark::RegisterBenchmark(ImportIndexCodes, importAccessFixture, "testIndexCodesV1997.mdb")
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(ImportNorthwindChild, importAccessFixtureInChild, "Northwind.mdb")
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(PdfImport, importDocumentInChild, DocumentBench::PdfImport)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(PdfText, importDocumentInChild, DocumentBench::PdfPdftotext)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(DocxImport, importDocumentInChild, DocumentBench::DocxImport)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(DocxPandoc, importDocumentInChild, DocumentBench::DocxPandoc)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark(SwordKjv, importKingJamesModule)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(SwordKjvChild, importKingJamesModuleInChild)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(Mod2impKjv, dumpKingJamesWithMod2imp)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(Text5Mb, importFiveMegabyteText)->Unit(kMillisecond);
    benchmark::RegisterBenchmark(Html5Mb, importFiveMegabyteHtml)->Unit(kMillisecond);
    // Arg adds a run to this one benchmark instead of registering another, and the library appends
    // the value to the name: 1000 is reported as "SourceImport/TextParagraphs/1000".
    auto *paragraphs = benchmark::RegisterBenchmark(TextParagraphs, importTextOfParagraphs);
    paragraphs->Unit(kMillisecond);
    for (const int count : ParagraphCounts)
        paragraphs->Arg(count);
    // Repetitions runs the whole benchmark seven times, and ReportAggregatesOnly drops the single
    // results in favour of the mean, the median and the spread. A changed count must also be
    // changed in StartNativeMedian.
    benchmark::RegisterBenchmark(StartNative, startWithNativeBook)
        ->Unit(kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(StartImported, startWithImportedBook)
        ->Unit(kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

// No target when targetMs is 0.
void printTime(std::FILE *out, const RecordingReporter &times, const char *name, const char *what,
    double targetMs = 0)
{
    // A run narrowed by --benchmark_filter records only some names; the others leave here instead
    // of printing a zero that would pass for a met target.
    const auto ms = times.milliseconds(name);
    if (!ms)
        return;
    // The label is padded to 34 bytes so that the numbers line up. A longer label is not cut but
    // moves its number to the right. Four decimals keep a page composed in 25 us visible as 0.0250
    // ms.
    std::fprintf(out, "  %-34s %10.4f ms", what, *ms);
    // The limit itself counts as met, and the comparison uses the unrounded time: against a target
    // of 1 ms, 1.00004 prints as 1.0000 and is still MISSED.
    if (targetMs > 0)
        std::fprintf(out, "  (target <= %g ms: %s)", targetMs, *ms <= targetMs ? "met" : "MISSED");
    std::fprintf(out, "\n");
}

// Divides the first named time by the second, so 12 ms over 4 ms prints 3.00. Both must have been
// recorded and the divisor must be above zero; otherwise the line is left out.
void printRatio(std::FILE *out, const RecordingReporter &times, const char *what,
    const char *numerator, const char *denominator)
{
    const auto top = times.milliseconds(numerator);
    const auto bottom = times.milliseconds(denominator);
    if (top && bottom && *bottom > 0)
        std::fprintf(out, "  %-34s %10.2f\n", what, *top / *bottom);
}

// Spreads one iteration's time over the rows it handled, in microseconds: 320.4 ms over 3,204 rows
// prints 100.00 us. The caller supplies the row count, which must not be zero.
void printPerRow(
    std::FILE *out, const RecordingReporter &times, const char *name, const char *what, int rows)
{
    if (const auto ms = times.milliseconds(name))
        std::fprintf(out, "  %-34s %10.2f us\n", what, *ms * 1000.0 / rows);
}

// Headings print even when a filter left out all the benchmarks under them, since only the helpers
// check for a recorded time. A number at the end of a printTime call is its target in
// milliseconds; a call without one prints the time with no verdict.
void printSummary(std::FILE *out, const RecordingReporter &times)
{
    std::fprintf(out, "\nWall time per iteration:\n");
    printTime(out, times, OpenFirstPage, "open book + first page", 50);
    printTime(out, times, MidBookPage, "10-paragraph page mid-book", 1);
    std::fprintf(out, "Full-scan misses over body (the same texts, the same needle):\n");
    printTime(out, times, EngineMiss, "engine find (Like)");
    printTime(out, times, FirstMiss, "the same, first after the open");
    printTime(out, times, SqliteMiss, "SQLite LIKE");
    printTime(out, times, PlainMiss, "plain scan of folded texts");
    printRatio(out, times, "engine find / SQLite LIKE", EngineMiss, SqliteMiss);
    printRatio(out, times, "engine find / plain folded scan", EngineMiss, PlainMiss);
    std::fprintf(out, "The memory's own speed over the UTF-8 text of every body:\n");
    printTime(out, times, MemchrBody, "memchr of it all");
    printTime(out, times, MemcpyBody, "memcpy of it all");
    // The limit of 3 stands in the heading only. printRatio takes no target, so these lines carry
    // no verdict and the reader compares them.
    std::fprintf(out, "Full-book misses against that memchr (target <= 3):\n");
    printRatio(out, times, "engine find (Like) / memchr", EngineMiss, MemchrBody);
    printRatio(out, times, "find miss, Any Part / memchr", MissAnyPart, MemchrBody);
    printRatio(out, times, "find miss, Whole Word / memchr", MissWholeWord, MemchrBody);
    printRatio(out, times, "note search miss / memchr", NoteMiss, MemchrBody);
    printRatio(out, times, "the same, first after open / memchr", NoteMissFirst, MemchrBody);
    std::fprintf(out, "Worst-case patterns, each a full-book miss over body:\n");
    // Each pattern has 10 ms here; on the limit book further down each has 20.
    for (const WorstCase &worstCase : WorstCases)
        printTime(out, times, worstCase.name, worstCase.what, 10);
    std::fprintf(out, "The book at the format's limit (32,767 paragraphs, 8.8 MB of body):\n");
    printTime(out, times, LimitMemchr, "memchr of its body text");
    printTime(out, times, LimitEngineMiss, "engine find (Like)");
    printRatio(out, times, "engine find / memchr", LimitEngineMiss, LimitMemchr);
    for (const WorstCase &worstCase : LimitWorstCases)
        printTime(out, times, worstCase.name, worstCase.what, 20);
    printTime(out, times, LimitQuery, "seven-term query, engine");
    std::fprintf(out, "The longest patterns, compiled and a full-book miss over body:\n");
    for (const LongCase &longCase : LongCases)
        printTime(out, times, longCase.name, longCase.what, 100);
    std::fprintf(out, "A book with a 10 MB paragraph (the window must answer within 100 ms):\n");
    printTime(out, times, LongPage, "page of the 10 MB paragraph", 100);
    printTime(out, times, LongMiss, "* 30x[!#] #* over it", 100);
    printTime(out, times, LongNext, "in-page Next: last, then miss", 100);
    std::fprintf(out, "Feast wizard:\n");
    printTime(out, times, FeastTheme, "theme \"love\" + list of 500", 16);
    printTime(out, times, FeastDocument, "document of 19 writings", 5);
    std::fprintf(out, "Output of the largest page (31,500 characters):\n");
    printTime(out, times, ExportSaveFile, "export, whole-file write");
    printTime(out, times, ExportDirect, "export, straight into the file");
    printRatio(out, times, "whole-file write / straight write", ExportSaveFile, ExportDirect);
    printTime(out, times, PrintPdf, "print as one PDF job");
    std::fprintf(out, "Notes, every paragraph with a note:\n");
    printTime(out, times, NoteMiss, "note search miss, whole book", 16);
    printTime(out, times, NoteMissFirst, "the same, first after the open", 16);
    // Uses the name with "/repeats:9", which has to follow the count given to Repetitions where
    // NoteWrite is registered.
    printTime(out, times, NoteWriteMedian, "one note written (median)", 10);
    std::fprintf(out, "Search:\n");
    printTime(out, times, QueryEngine, "seven-term query, engine", 5);
    printTime(out, times, QuerySqlite, "seven-term query, SQLite LIKE");
    printRatio(out, times, "query engine / SQLite LIKE", QueryEngine, QuerySqlite);
    printTime(out, times, MissWholeWord, "find miss, Whole Word", 16);
    printTime(out, times, MissAnyPart, "find miss, Any Part", 16);
    printTime(out, times, Headers, "headers index of 500 lines", 16);
    printTime(out, times, InPageNext, "in-page Next, 10 paragraphs", 1);
    std::fprintf(out, "Access import (3 MB Northwind files, target <= 1000 ms each):\n");
    printTime(out, times, ImportNorthwind, "Northwind.mdb (Jet 4, 3,204 rows)", 1000);
    printTime(out, times, ImportNwind, "nwind.mdb (Jet 3, 4,032 rows)", 1000);
    printTime(out, times, ImportIndexCodes, "testIndexCodesV1997 (1,536 rows)");
    printTime(out, times, ImportNorthwindChild, "Northwind.mdb in orvalis-import", 1000);
    // The row counts are fixed numbers that repeat those in the labels above, not counts taken
    // during the run. A fixture with other rows needs both changed, or the time per row is wrong.
    printPerRow(out, times, ImportIndexCodes, "testIndexCodesV1997, per row", 1536);
    printPerRow(out, times, ImportNorthwind, "Northwind.mdb, per row", 3204);
    printPerRow(out, times, ImportNwind, "nwind.mdb, per row", 4032);
    std::fprintf(out, "Documents into books by orvalis-import, against the usual tools:\n");
    printTime(out, times, PdfImport, "300-page PDF into a book", 5000);
    printTime(out, times, PdfText, "the same PDF by pdftotext");
    printRatio(out, times, "orvalis-import / pdftotext", PdfImport, PdfText);
    printTime(out, times, DocxImport, "2 MB DOCX into a book", 2000);
    printTime(out, times, DocxPandoc, "the same DOCX by pandoc -t plain");
    printRatio(out, times, "orvalis-import / pandoc", DocxImport, DocxPandoc);
    std::fprintf(out, "Sources into books (orvalis-import's readers and writer):\n");
    printTime(out, times, SwordKjv, "KJV module (sword-text-kjv)", 3000);
    printTime(out, times, SwordKjvChild, "the same, orvalis-import as a child", 3000);
    printTime(out, times, Mod2impKjv, "the same module dumped by mod2imp");
    printRatio(out, times, "orvalis-import child / mod2imp (<= 3)", SwordKjvChild, Mod2impKjv);
    printTime(out, times, Text5Mb, "5 MB text file", 1000);
    printTime(out, times, Html5Mb, "5 MB HTML file", 2000);
    for (const int count : ParagraphCounts) {
        // Rebuilds the name the library gave the run for this count. The division by the same
        // count makes the four sizes comparable: 500 ms for 1,000 paragraphs and 5,000 ms for
        // 10,000 both print 500.00 us, so a rising figure means the cost grows faster than the
        // text.
        const std::string name = std::string(TextParagraphs) + '/' + std::to_string(count);
        const std::string what = "text of " + std::to_string(count) + " paragraphs, each";
        printPerRow(out, times, name.c_str(), what.c_str(), count);
    }
    // The text is itself the format string, so the percent sign is doubled to print once.
    std::fprintf(out, "Start-up's library with one book (target: imported within 10 %%):\n");
    printTime(out, times, StartNativeMedian, "native book (median)");
    printTime(out, times, StartImportedMedian, "imported book, twin unchanged (median)");
    // Within 10 % means at most 1.10 on this line: 44 ms imported against 40 ms native is just
    // inside.
    printRatio(out, times, "imported / native", StartImportedMedian, StartNativeMedian);
    std::fprintf(out,
        "A ratio is how many times longer the engine's find takes than the other way of\n"
        "scanning every body of the book; below 1 the engine is the faster. SQLite's LIKE\n"
        "folds ASCII letters only, so it does less work than the engine, which folds all\n"
        "of Unicode. The plain scan searches texts folded in advance, as the engine does,\n"
        "with Qt's general substring search: the naive way to do it. See bench/README.md.\n");
}

// The book comes first so that the remaining arguments are benchmark's own.
QString takeBookPath(int *argc, char **argv)
{
    // Only the first argument can be the book, and only when it does not start with two dashes. A
    // path placed after an option stays in argv and is refused later as unrecognized.
    if (*argc > 1 && std::strncmp(argv[1], "--", 2) != 0) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        // Closes the gap the path leaves. For { program, book, flag, null } argc is 3, so two
        // pointers move down, the flag and the closing null, and argc becomes 2.
        std::memmove(argv + 1, argv + 2, sizeof(char *) * size_t(*argc - 1)); // keeps argv[argc]
        --*argc;
        return path;
    }
    // An unset variable gives an empty string, which main treats as no book given.
    return qEnvironmentVariable("ORVALIS_BENCH_BOOK");
}

} // namespace

// Exits with 2 when there is no usable book path, with 1 for an argument the library does not
// know, and with 0 after a finished run, MISSED targets included.
int main(int argc, char **argv)
{
    // Must come before Initialize and its check of leftovers, which would otherwise reject the
    // path as an unknown argument.
    const QString book = takeBookPath(&argc, argv);
    if (book.isEmpty()) {
        std::fprintf(stderr,
            "orvalis-bench: no book to measure. Give the path of a book file, such as\n"
            "the sample library's 95kjv.mdb, as the first argument or in the environment\n"
            "variable ORVALIS_BENCH_BOOK; scripts/bench builds the sample and runs this.\n");
        return 2;
    }
    // A directory fails this test as a missing path does. Whether the file can be read as a book
    // shows only when a benchmark binds it, and then that benchmark is skipped with the engine's
    // message.
    if (!QFileInfo(book).isFile()) {
        std::fprintf(stderr, "orvalis-bench: the book file %s does not exist.\n", qPrintable(book));
        return 2;
    }
    // Benchmarks receive no path as an argument but can read it through benchBookPath, so it has
    // to be set before the run starts.
    setBenchBookPath(book);

    // Removes the flags it knows from argv and lowers argc to match, so what the next check finds
    // left over is a misspelt flag or a stray argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();

    // Created after Initialize because the choice between console, JSON and CSV comes from the
    // --benchmark_format flag parsed there.
    const std::unique_ptr<benchmark::BenchmarkReporter> display(
        benchmark::CreateDefaultDisplayReporter());
    // The recorder gets a plain pointer to the display reporter. Declared after it, the recorder
    // is destroyed first and never outlives what it points to.
    RecordingReporter recorder(display.get());
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // Beside console output the summary goes to stdout too; beside JSON or CSV
    // it goes to stderr, so that stdout stays machine-readable.
    const bool isConsole = dynamic_cast<benchmark::ConsoleReporter *>(display.get()) != nullptr;
    // Pushes out what is still buffered for stdout, so that the report comes before a summary
    // written to stderr when both end up in the same terminal or file.
    std::fflush(stdout);
    printSummary(isConsole ? stdout : stderr, recorder);
    benchmark::Shutdown();
    return 0;
}
