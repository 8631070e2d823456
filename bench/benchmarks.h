#pragma once

#include <benchmark/benchmark.h>

#include "benchbook.h"
#include "text/markfolding.h"

#include <QString>

// Each benchmark opens the book itself, so no state is left between them; in
// particular the open-book benchmark finds no other copy of the book open.

// Open a book from its file and compose the first page a reader sees.
void openBookAndComposeFirstPage(benchmark::State &state);
// Compose a 10-paragraph page in the middle of an open book.
void composeTenParagraphsMidBook(benchmark::State &state);
// Turn a 3-paragraph page in the middle of an open book, as Page Down does.
void turnPageMidBook(benchmark::State &state);

// Three ways of looking for a text that occurs nowhere in body, each scanning
// all of it, so their times compare directly.
void findMissEngineLike(benchmark::State &state);
// The same find as the first one after the book opened: it folds every body first.
void findMissFirstAfterOpen(benchmark::State &state);
void findMissSqliteLike(benchmark::State &state);
void findMissPlainFoldedScan(benchmark::State &state);

// The four patterns that make a backtracking Like slow, each a miss over the
// whole body of the book: "*" + 30 "?" + "#*", "*" + 30 "[!#]" + "#*",
// "*a" 100 times + "*zq*", and 30 "[a-zà-ÿ]" in a row between two "*".
enum class WorstCasePattern { AnyRunThenDigit, NonDigitRunThenDigit, ManyStars, LetterRangeRun };
QString worstCasePattern(WorstCasePattern which);
void findMissWorstCase(
    benchmark::State &state, WorstCasePattern which, BenchBook book = BenchBook::Kjv);

// The memory's own speed over the UTF-8 text of every body of a book, laid
// end to end: memchr of a byte that occurs nowhere, and memcpy of it all.
enum class MemoryScan { Memchr, Memcpy };
void memoryScanOfBodyText(benchmark::State &state, BenchBook book, MemoryScan scan);
// The find that misses, on either book.
void findMissEngineLikeOn(benchmark::State &state, BenchBook book);

// The longest patterns a box takes, each a miss over the whole body, the
// compile included: runs of "?" or "[!#]" of 100 to 32,764 characters before
// a "#", a pasted passage of 1,100 characters with one "?", 32,765 plain
// characters, and 32,767 characters of "*a" or "*?e" pieces.
enum class LongPattern {
    AnyRun100ThenDigit,
    NonDigitRun500ThenDigit,
    AnyRun1024ThenDigit,
    AnyRunLongestThenDigit,
    PastedPassageOneAny,
    LongestPlainText,
    LongestStarsAndLetters,
    LongestShortPieces,
};
void findMissLongPattern(benchmark::State &state, LongPattern which);

// Search All Books over 40 copies of the bench book: to the first result,
// every result of a word in every book, a miss, and a miss over one book.
void searchAllFirstResult(benchmark::State &state);
void searchAllWordInEveryBook(benchmark::State &state);
void searchAllMiss(benchmark::State &state);
void searchAllMissOneBook(benchmark::State &state);
// A find miss and a seven-term query, with accents and vowel marks ignored or not.
void findMissMarks(benchmark::State &state, Marks marks);
void queryMarks(benchmark::State &state, Marks marks);

// The whole program's start-up to its first page, resuming in the second
// of two books or not.
void startUp(benchmark::State &state, bool resume);

// The Feast wizard's theme query for "love" over the whole book, with the
// selection list of up to 500 lines filled.
void feastThemeQueryWithList(benchmark::State &state);
// Building the Feast document of 19 writings chosen from that list and
// writing it to a file, as the save does.
void feastDocumentOfNineteen(benchmark::State &state);

// The export of the largest page (31,500 characters) to a file, written whole
// through a temporary file as the program does, and straight into the file
// for comparison; and the print of that page as one PDF job, by PrintText
// through cdlPrint as File, Print makes it.
void exportLargestPageSaveFile(benchmark::State &state);
void exportLargestPageDirectWrite(benchmark::State &state);
void printLargestPageToPdf(benchmark::State &state);

// On a copy of the book with a note on every paragraph: the note search for
// a text that no note holds, from the first row to the end, in a book that
// has been searched before, and as the first search after the book opened
// (which folds the notes first); and the commit of one edited note, as the
// note box makes it two seconds after typing.
void noteSearchMiss(benchmark::State &state);
void noteSearchMissFirstAfterOpen(benchmark::State &state);
void noteWriteCommit(benchmark::State &state);
// The search tools on the whole book. A seven-term query (love AND god OR
// faith AND hope OR light AND dark OR peace) run by the engine, and the same
// condition as a LIKE query in SQLite; a find that misses, with "Whole Word"
// and with "Any Part"; the headers index filled with 500 lines; one in-page
// step of "&Next" on a ten-paragraph page.
void sevenTermQueryEngine(benchmark::State &state, BenchBook book = BenchBook::Kjv);
void sevenTermQuerySqlite(benchmark::State &state);
void findMissWholeWord(benchmark::State &state);
void findMissAnyPart(benchmark::State &state);
void fillHeadersToTheLimit(benchmark::State &state);
void findNextInTenParagraphPage(benchmark::State &state);

// A book with a 10 MB paragraph: its page (cut at the page limit), a
// worst-case miss over it, and on its page the in-page steps of "&Next" that
// select the last occurrence and then miss past it.
void composeLongParagraphPage(benchmark::State &state);
void findMissInLongParagraph(benchmark::State &state);
void findNextInLongParagraphPage(benchmark::State &state);

// The import of an Access fixture (../shared/jet-fixtures) into a new SQLite
// file: in this process, and through orvalis-import in a child process as the
// reader does it. Counts the rows and the time per row.
void importAccessFixture(benchmark::State &state, const char *fixture);
void importAccessFixtureInChild(benchmark::State &state, const char *fixture);
// Start-up's part of the library with one book, the bench book: read from its
// own file, or as the twin of an Access original that has not changed.
void startWithNativeBook(benchmark::State &state);
void startWithImportedBook(benchmark::State &state);

// A document made into a book by orvalis-import in a child process, against
// the usual tool reading the same file: a 300-page PDF (pdftotext) and a
// 2 MB DOCX (pandoc -t plain). Both files are made once per run.
enum class DocumentBench { PdfImport, PdfPdftotext, DocxImport, DocxPandoc };
void importDocumentInChild(benchmark::State &state, DocumentBench which);

// Sources made into books by the importer's readers and its one writer: the
// King James Bible from its SWORD module (sword-text-kjv), in this process
// and through orvalis-import as a child, against mod2imp dumping the same
// module; a 5 MB text file and a 5 MB HTML file; text files of 1,000 to
// 30,000 paragraphs for the cost of each (the range argument). The files are
// made once per run.
void importKingJamesModule(benchmark::State &state);
void importKingJamesModuleInChild(benchmark::State &state);
void dumpKingJamesWithMod2imp(benchmark::State &state);
void importFiveMegabyteText(benchmark::State &state);
void importFiveMegabyteHtml(benchmark::State &state);
void importTextOfParagraphs(benchmark::State &state);
