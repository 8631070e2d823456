/*
 * Counts a book's paragraphs, sections and page range, refuses a book that is empty or whose
 * numbers do not fit, and otherwise fills two tables through one SqliteTarget. The counts are
 * taken once, before the target is begun, so the range check and the settings row work from the
 * same numbers. The steps run in a fixed order, begin, tblMain, tblSettings, commit, and the first
 * one to fail ends the write.
 */
#include "bookwriter.h"

#include "sqlitetarget.h"

#include <algorithm>

namespace {

constexpr int Largest16BitValue = 32767;
constexpr int Smallest16BitValue = -32768;
constexpr int SectionsToShow = 3;

bool fitsInABook(const SourceBook &book, const BookCounts &counts, QString *error)
{
    if (counts.paragraphs > Largest16BitValue) {
        *error = QStringLiteral("holds %1 paragraphs; a book holds at most %2")
                     .arg(counts.paragraphs)
                     .arg(Largest16BitValue);
        return false;
    }
    if (book.paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    // Testing one end on each side is enough, because countBook never leaves startingPage above
    // lastPage. Pages -5 to 40000 are refused by the first half of the test.
    if (counts.lastPage > Largest16BitValue || counts.startingPage < Smallest16BitValue) {
        *error = QStringLiteral("its printed pages run from %1 to %2; a book numbers them "
                                "from %3 to %4 only")
                     .arg(counts.startingPage)
                     .arg(counts.lastPage)
                     .arg(Smallest16BitValue)
                     .arg(Largest16BitValue);
        return false;
    }
    return true;
}

bool writeParagraphs(
    SqliteTarget &target, const SourceBook &book, const ImportProgress &progress, QString *error)
{
    if (!target.createTable(QStringLiteral("tblMain"),
            { { QStringLiteral("ID"), "INTEGER NOT NULL UNIQUE" },
                { QStringLiteral("page"), "INTEGER" }, { QStringLiteral("roman"), "TEXT" },
                { QStringLiteral("body"), "TEXT" }, { QStringLiteral("note"), "TEXT" } },
            error))
        return false;
    // At least 1 here, as fitsInABook has refused a book without paragraphs, so the percentage
    // below never divides by zero.
    const qsizetype total = qsizetype(book.paragraphs.size());
    int reported = -1;
    qsizetype id = 0;
    for (const SourceParagraph &paragraph : book.paragraphs) {
        ++id;
        target.bindInteger(1, id);
        target.bindInteger(2, paragraph.page);
        if (paragraph.section.isEmpty())
            target.bindNull(3);
        else
            target.bindText(3, paragraph.section);
        // A paragraph's text is never NULL, even when empty.
        target.bindText(4, paragraph.body.isNull() ? QStringLiteral("") : paragraph.body);
        target.bindNull(5);
        if (!target.insertRow(error))
            return false;
        // Rounded down, so several rows can share a percentage and only a change is reported: of
        // 250 paragraphs, rows 3 and 4 both give 1, row 5 gives 2 and the last row gives 100.
        const int percent = int(id * 100 / total);
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    return true;
}

bool writeSettings(
    SqliteTarget &target, const SourceBook &book, const BookCounts &counts, QString *error)
{
    if (!target.createTable(QStringLiteral("tblSettings"),
            { { QStringLiteral("ApplicationName"), "TEXT" },
                { QStringLiteral("ApplicationNumberofParagraphs"), "INTEGER" },
                { QStringLiteral("ApplicationNumberofPages"), "INTEGER" },
                { QStringLiteral("ApplicationNumberofSections"), "INTEGER" },
                { QStringLiteral("ApplicationStartingPage"), "INTEGER" },
                { QStringLiteral("ApplicationSectionsToShow"), "INTEGER" } },
            error))
        return false;
    target.bindText(1, book.name.isNull() ? QStringLiteral("") : book.name);
    target.bindInteger(2, counts.paragraphs);
    // The highest page number, not a count of different pages: a book printed on pages 5 to 20
    // stores 20 here and 5 as its starting page.
    target.bindInteger(3, counts.lastPage);
    target.bindInteger(4, counts.sections);
    target.bindInteger(5, counts.startingPage);
    target.bindInteger(6, SectionsToShow);
    return target.insertRow(error);
}

} // namespace

BookCounts countBook(const SourceBook &book)
{
    BookCounts counts;
    counts.paragraphs = qsizetype(book.paragraphs.size());
    if (book.paragraphs.empty())
        return counts;
    // Both ends start from a real page and not from the defaults of 1, or a book beginning on page
    // 5 would still report 1 as its lowest.
    counts.startingPage = counts.lastPage = book.paragraphs.front().page;
    for (const SourceParagraph &paragraph : book.paragraphs) {
        counts.startingPage = std::min(counts.startingPage, paragraph.page);
        counts.lastPage = std::max(counts.lastPage, paragraph.page);
        // The same test decides in writeParagraphs between a label and NULL, so this count equals
        // the rows whose roman column is filled.
        if (!paragraph.section.isEmpty())
            ++counts.sections;
    }
    return counts;
}

bool writeBook(
    const SourceBook &book, const QString &path, QString *error, const BookWriteOptions &options)
{
    const BookCounts counts = countBook(book);
    if (!fitsInABook(book, counts, error))
        return false;
    SqliteTarget target;
    // The chain stops at the first failure, so commit is reached only after both tables are
    // written. A failed begin or commit ends in abandon as well.
    if (!target.begin(path, options.temporaryFileCreated, error)
        || !writeParagraphs(target, book, options.progress, error)
        || !writeSettings(target, book, counts, error) || !target.commit(error)) {
        target.abandon();
        return false;
    }
    return true;
}
