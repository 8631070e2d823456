/*
 * Turns one source document into a book file. The kind is found from the source name and the first
 * bytes, the reader for that kind fills a SourceBook, and the book is then written out and summed
 * up in a report line. importSource runs these steps in that order and stops at the first that
 * fails, leaving the reason in the outcome. Progress from reading and from writing is joined into
 * one scale that only rises.
 */
#include "importsource.h"

#include "bookwriter.h"
#include "docxreader.h"
#include "epubreader.h"
#include "htmlreader.h"
#include "markdownreader.h"
#include "odtreader.h"
#include "pdfreader.h"
#include "sourcefile.h"
#include "swordreader.h"
#include "textreader.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reading takes this share of the progress, writing the rest.
constexpr int ReadingShare = 90;

QString counted(qsizetype count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

} // namespace

bool findSourceKind(const QString &source, SourceKind *kind, QString *error)
{
    // A module name is tested before the file system is asked, since it is no path and the checks
    // below would turn it down as a missing file.
    if (!swordModuleName(source).isEmpty()) {
        *kind = SourceKind::SwordModule;
        return true;
    }
    const QFileInfo info(source);
    if (info.isDir()) {
        *error = QStringLiteral("is a folder, not a file");
        return false;
    }
    if (!info.exists()) {
        *error = QStringLiteral("cannot be read: no such file");
        return false;
    }
    QFile file(source);
    // Opening the file is the real test of access; isReadable() only chooses the wording, so that
    // a permission problem is named plainly and other failures carry the system's own message.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = info.isReadable() ? QStringLiteral("cannot be read (%1)").arg(file.errorString())
                                   : QStringLiteral("cannot be read (permission denied)");
        return false;
    }
    const QByteArray head = file.read(SourceHeadSize);
    if (head.isEmpty()) {
        *error = QStringLiteral("is empty");
        return false;
    }
    *kind = sourceKindOf(source, head);
    return true;
}

bool readSource(const QString &source, SourceKind kind, const QString &password, SourceBook *book,
    const ImportProgress &progress, ImportOutcome *outcome)
{
    QString *error = &outcome->error;
    switch (kind) {
    case SourceKind::SwordModule:
        return readSword(swordModuleName(source), book, progress, error);
    case SourceKind::Text:
        return readText(source, book, progress, error);
    case SourceKind::Markdown:
        return readMarkdown(source, book, progress, error);
    case SourceKind::Html:
        return readHtml(source, book, progress, error);
    // The password goes to this reader alone, and through passwordNeeded it can tell the caller
    // that asking for a password may help, which the error text by itself does not.
    case SourceKind::Pdf:
        return readPdf(source, password.toUtf8(), book, progress, error, &outcome->passwordNeeded);
    case SourceKind::Epub:
        return readEpub(source, book, progress, error);
    case SourceKind::Odt:
        return readOdt(source, book, progress, error);
    case SourceKind::Docx:
        return readDocx(source, book, progress, error);
    case SourceKind::Zip:
        *error = QStringLiteral("is a zip archive, not an EPUB, ODT or DOCX document");
        return false;
    case SourceKind::Sqlite:
        *error = QStringLiteral("is an SQLite file (a book already, or other data), not a source "
                                "to make a book from");
        return false;
    case SourceKind::Binary:
        *error = QStringLiteral("is not text (it holds binary data)");
        return false;
    // Leaves the switch for the error below it. With no default label, a compiler that warns about
    // unhandled enumerators points here when a kind is added.
    case SourceKind::Access:
        break;
    }
    *error = QStringLiteral("an Access file is imported as a twin, not read as a source");
    return false;
}

QString importReport(const SourceBook &book)
{
    const BookCounts counts = countBook(book);
    QString report = counted(counts.paragraphs, "paragraph", "paragraphs") + QStringLiteral(", ")
        + counted(counts.sections, "section", "sections") + QStringLiteral(", printed pages ")
        + QString::number(counts.startingPage) + u'-' + QString::number(counts.lastPage)
        + (book.pagesFromSource ? QStringLiteral(" from the document")
                                : QStringLiteral(" laid out (the document records none)"));
    if (!book.remark.isEmpty())
        report += QStringLiteral("; ") + book.remark;
    return report;
}

ImportOutcome importSource(const ImportRequest &request)
{
    ImportOutcome outcome;
    SourceKind kind;
    if (!findSourceKind(request.source, &kind, &outcome.error))
        return outcome;
    // Starts below zero so that a first report of 0 still gets through; after that, repeated or
    // lower values are dropped.
    int reported = -1;
    const auto report = [&](int percent) {
        if (request.progress && percent > reported) {
            reported = percent;
            request.progress(percent);
        }
    };
    SourceBook book;
    // The reader's 0-100 is scaled to 0-90 here: its 50 is reported as 45. A failure returns
    // before writeBook is called, so nothing has been written at bookPath by then.
    if (!readSource(
            request.source, kind, request.password, &book,
            [&](int percent) { report(percent * ReadingShare / 100); }, &outcome))
        return outcome;

    BookWriteOptions options;
    options.temporaryFileCreated = request.temporaryFileCreated;
    // The writer's 0-100 fills what is left: its 0 gives 90, its 50 gives 95 and its 100 gives
    // 100.
    options.progress
        = [&](int percent) { report(ReadingShare + percent * (100 - ReadingShare) / 100); };
    if (!writeBook(book, request.bookPath, &outcome.error, options))
        return outcome;
    // Set only once the book is written, so a caller that sees ok can count on the report too.
    outcome.ok = true;
    outcome.report = importReport(book);
    return outcome;
}
