/*
 * Measures what Access books cost: importing a fixture, within this process or through the import
 * command, and starting up with an imported book rather than a native one. The import benchmarks
 * delete their target before each iteration, so every pass writes a new file. The start-up pair
 * shares startWith, which has makeLibrary lay out a temporary library before timing and then
 * repeats only the finding, opening and reading of the book. Problems in the preparation are
 * reported through the benchmark state as a skip.
 */
#include "benchbook.h"
#include "benchmarks.h"

#include "accessimport.h"
#include "books/booklibrary.h"
#include "books/twinbook.h"
#include "importedbooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// An empty ORVALIS_SHARED_DIR counts as unset; the folder is then looked for beside the source
// tree.
QString fixtureFolder()
{
    const QString shared = qEnvironmentVariable("ORVALIS_SHARED_DIR");
    return (shared.isEmpty() ? QStringLiteral(ORVALIS_SOURCE_DIR "/../shared") : shared)
        + QStringLiteral("/jet-fixtures");
}

// The path is returned even if the file is missing. Callers need no check of their own, because a
// state skipped before its loop runs no iterations.
QString fixtureOrSkip(benchmark::State &state, const char *name)
{
    const QString path = fixtureFolder() + u'/' + QLatin1String(name);
    if (!QFileInfo::exists(path))
        state.SkipWithError("the Access fixtures are not here (ORVALIS_SHARED_DIR/jet-fixtures)");
    return path;
}

// A library of one book as a reader keeps it: the native book, or an Access
// original whose twin (the same book) has been made before.
struct StartLibrary {
    // Declared first and so destroyed last: the folder is deleted only after twins, which works
    // inside it, is gone.
    QTemporaryDir dir;
    BookPlaces places;
    // Stays null for a library with the native book.
    std::unique_ptr<TwinBooks> twins;
};

// The result is never null, even after a failure, so the caller has to look at error, which is
// left untouched on success.
std::unique_ptr<StartLibrary> makeLibrary(bool imported, QString *error)
{
    auto library = std::make_unique<StartLibrary>();
    const QString books = library->dir.filePath(QStringLiteral("books"));
    QDir().mkpath(books);
    library->places.workingFolder = books;
    const QString file = books + QStringLiteral("/95kjv.mdb");
    if (!imported) {
        if (!QFile::copy(benchBookPath(), file))
            *error = QStringLiteral("cannot copy the book");
        return library;
    }
    // Any Access file serves as the original: while it is unchanged, only its
    // size, time and first 64 KiB are read.
    if (!QFile::copy(fixtureFolder() + QStringLiteral("/nwind.mdb"), file)) {
        *error = QStringLiteral("the Access fixtures are not here");
        return library;
    }
    // In place of a real import the converter copies the bench book. Both kinds of library thus
    // end in the same text, and their times differ by the handling of the twin alone.
    library->twins = std::make_unique<TwinBooks>(library->dir.filePath(QStringLiteral("imported")),
        [](const QString &, const QString &target, QString *) {
            return QFile::copy(benchBookPath(), target);
        });
    // Making the twin here keeps that work out of the timed loop, where prepare finds it ready.
    if (library->twins->prepare(file).kind != TwinOutcome::Kind::Made)
        *error = QStringLiteral("cannot make the twin");
    return library;
}

// What start-up does with the library: find the books, read each one's
// settings (through the twin for an Access book), open book 0 and read its
// paragraphs.
void startWith(benchmark::State &state, bool imported)
{
    QString error;
    const std::unique_ptr<StartLibrary> library = makeLibrary(imported, &error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The library object is new in each iteration, so nothing found or read in one pass helps the
    // next.
    for (auto _ : state) {
        BookLibrary books;
        std::vector<std::shared_ptr<TwinLease>> leases;
        if (imported)
            books.setAccessBookOpener(
                [&](const QString &path, QString *) -> std::optional<QString> {
                    // The lease is kept for the rest of the iteration. As opened is declared after
                    // leases, the book is closed before the leases are released.
                    TwinOutcome twin = library->twins->prepare(path);
                    leases.push_back(twin.lease);
                    return twin.twinPath;
                });
        books.FindBooks(library->places);
        books.ReadBookSettings();
        BookFile::OpenResult opened = BookFile::open(books.bookPath(0));
        if (!opened.book || !opened.book->contents(&error)) {
            state.SkipWithError("cannot open the book");
            break;
        }
    }
}

} // namespace

// Runs the importer inside this process, so no process start is included, unlike in
// importAccessFixtureInChild.
void importAccessFixture(benchmark::State &state, const char *fixture)
{
    const QString source = fixtureOrSkip(state, fixture);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("imported.sqlite"));
    qint64 rows = 0;
    for (auto _ : state) {
        QFile::remove(target);
        const AccessImportResult result = importAccessFile(source, target);
        if (!result.ok) {
            state.SkipWithError(result.error.toStdString().c_str());
            break;
        }
        rows = result.rows;
    }
    state.counters["rows"] = double(rows);
    // The flags multiply the rows by the iterations, divide by the time and invert the result,
    // giving seconds per row: 1,000 rows in 0.5 s per iteration show as 0.0005.
    state.counters["per_row"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void importAccessFixtureInChild(benchmark::State &state, const char *fixture)
{
    const QString source = fixtureOrSkip(state, fixture);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("imported.sqlite"));
    ImportCommand command;
    command.program = QStringLiteral(ORVALIS_IMPORT_COMMAND);
    for (auto _ : state) {
        QFile::remove(target);
        QString error;
        if (!runImportCommand(command, source, target, {}, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
}

void startWithNativeBook(benchmark::State &state)
{
    startWith(state, false);
}

void startWithImportedBook(benchmark::State &state)
{
    startWith(state, true);
}
