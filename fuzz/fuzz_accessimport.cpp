// An Access file of any content, imported as orvalis-import imports it.
// libmdb, the library that reads Access files, is not made for hostile
// input; the reader therefore runs the import in a child process, and
// scripts/fuzz runs this target the same way, libFuzzer's fork mode, so that
// a crash inside libmdb is kept as a finding and the run goes on. Checked
// here: an import that fails says why and leaves no file behind; one that
// succeeds leaves an SQLite file and no temporary one.
#include "accessimport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString accessPath = folder().filePath(QStringLiteral("95fuzz.mdb"));
    const QString sqlitePath = folder().filePath(QStringLiteral("95fuzz.sqlite"));
    QFile::remove(sqlitePath);
    {
        QFile file(accessPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QString temporary;
    AccessImportOptions options;
    options.temporaryFileCreated = [&temporary](const QString &path) { temporary = path; };
    const AccessImportResult result = importAccessFile(accessPath, sqlitePath, options);
    if (!result.ok && result.error.isEmpty()) {
        fprintf(stderr, "a failed import gave no reason\n");
        abort();
    }
    if (!temporary.isEmpty() && QFile::exists(temporary)) {
        fprintf(stderr, "the import left its temporary file behind\n");
        abort();
    }
    if (result.ok != QFile::exists(sqlitePath)) {
        fprintf(stderr, "the import %s but the target %s\n", result.ok ? "succeeded" : "failed",
            QFile::exists(sqlitePath) ? "exists" : "does not exist");
        abort();
    }
    return 0;
}
