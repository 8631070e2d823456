// A book file of any content, opened the way the program opens a book: the
// header check, the book's settings row, every paragraph, a page composed at
// the start and at the end, a find, and a note written and read back. A
// damaged file must end in a problem and a message, never in a crash.
#include "books/bookfile.h"
#include "books/datasource.h"
#include "reading/pagecomposer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QString &bookPath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("95fuzz.mdb"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = bookPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort(); // the fuzzer's own folder, not the input
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // The file is new every time, so no copy of an earlier input may still be open.
    QFile::remove(path + QStringLiteral("-journal"));

    BookFile::OpenResult opened = BookFile::open(path);
    if (!opened.book) {
        if (opened.error.isEmpty()) {
            fprintf(stderr, "a book that did not open gave no message\n");
            abort();
        }
        return 0;
    }
    BookInfo info;
    QString error;
    (void)opened.book->readInfo(&info, &error);
    if (std::shared_ptr<BookContents> contents = opened.book->contents(&error)) {
        contents->prepareSearch(TextField::Body);
        contents->prepareSearch(TextField::Note, Marks::Ignore);
        if (contents->size() > 0) {
            (void)opened.book->writeNote(contents->at(0).rowid, QStringLiteral("fuzz"), &error);
            (void)opened.book->reloadNote(*contents, contents->at(0).rowid);
        }
    }

    DataSource source;
    source.setDatabaseFile(path);
    if (source.refresh()) {
        (void)composePage(source, 10);
        source.moveLast();
        (void)composePage(source, 10);
        if (const auto criterion
            = Criterion::like(TextField::Body, QStringLiteral("*a?#*"), &error))
            source.find(DataSource::Find::First, *criterion);
        source.editNote(QStringLiteral("a note"));
        (void)source.commitNote();
    }
    return 0;
}
