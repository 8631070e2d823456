/*
 * Keeps the bench book's path in one process-wide string and binds a DataSource to that book or
 * another, turning a failed open into a skipped benchmark.
 */
#include "benchbook.h"

#include "books/datasource.h"

#include <QApplication>

namespace {
QString &bookPath()
{
    static QString path;
    return path;
}
} // namespace

const QString &benchBookPath()
{
    return bookPath();
}

void setBenchBookPath(const QString &path)
{
    bookPath() = path;
}

bool bindWholeBook(DataSource *source, benchmark::State &state)
{
    return bindWholeBook(source, state, benchBookPath());
}

bool bindWholeBook(DataSource *source, benchmark::State &state, const QString &path)
{
    source->setDatabaseFile(path);
    if (source->refresh())
        return true;
    state.SkipWithError(("cannot open the book: " + source->lastError().toStdString()).c_str());
    return false;
}

void ensureApplication()
{
    // An application object of any kind that already exists is kept.
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static.
    static int argc = 1;
    static char name[] = "orvalis-bench";
    static char *argv[] = { name, nullptr };
    new QApplication(argc, argv); // lives to the end of the run
}
