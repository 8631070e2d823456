// orvalis-import ACCESS_FILE SQLITE_FILE
//
// Copies every table of an Access file into a new SQLite file. Exits 0 when
// done; otherwise non-zero with one line on standard error: the Access file as
// given, ": " and why, e.g. "books/95old.mdb: not an Access database"; a file
// whose reading crashes or runs away is damage like any other (exit 1). The reader runs
// it as a child process, so a file that makes libmdb crash or hang cannot
// take the reader down.

#include "accessimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What a crash handler may still do: remove the half-made file and write one
// line. Both are plain system calls on data prepared beforehand.
char temporaryPath[4096];
char crashLine[512];
char timeLimitLine[512];
int errorOutput = STDERR_FILENO;

void onCrash(int signalNumber)
{
    if (temporaryPath[0])
        ::unlink(temporaryPath);
    const char *line = signalNumber == SIGXCPU ? timeLimitLine : crashLine;
    const ssize_t written = ::write(errorOutput, line, std::strlen(line));
    (void)written;
    std::signal(signalNumber, SIG_DFL);
    ::_exit(1);
}

// A damaged catalogue can make libmdb loop for ever or allocate without end
// (both found by fuzzing). A healthy file imports in a few hundredths of a
// second of processor time per megabyte (0.03 s for the 3 MB Northwind), so
// 3 seconds and a quarter of a second per megabyte end only a runaway read,
// and soon enough to wait for (8 seconds for a 20 MB book): past the processor
// limit the system sends SIGXCPU, and past the memory limit an allocation
// fails and glib aborts; the crash handler turns either into the "damaged" line.
rlim_t processorSecondsFor(qint64 fileSize)
{
    return 3 + rlim_t(fileSize >> 20) / 4;
}

void limitRunawayReading(qint64 fileSize)
{
    const rlim_t seconds = processorSecondsFor(fileSize);
    const rlimit processor { seconds, seconds + 1 };
    setrlimit(RLIMIT_CPU, &processor);
    const rlim_t memory = (rlim_t(1) << 30) + 64 * rlim_t(fileSize);
    const rlimit address { memory, memory };
    setrlimit(RLIMIT_AS, &address);
}

void writeLine(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    const ssize_t written = ::write(errorOutput, text.constData(), size_t(text.size()));
    (void)written;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: orvalis-import ACCESS_FILE SQLITE_FILE\n", stderr);
        return 2;
    }
    const QString accessPath = arguments[1];
    const QString sqlitePath = arguments[2];

    const qint64 fileSize = QFileInfo(accessPath).size();
    std::snprintf(crashLine, sizeof crashLine, "%s: damaged: reading it stopped the import\n",
        QFile::encodeName(accessPath).constData());
    std::snprintf(timeLimitLine, sizeof timeLimitLine,
        "%s: damaged: reading it did not end within %llu seconds\n",
        QFile::encodeName(accessPath).constData(),
        static_cast<unsigned long long>(processorSecondsFor(fileSize)));
    for (int signalNumber : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU })
        std::signal(signalNumber, onCrash);
    limitRunawayReading(fileSize);

    // libmdb writes its own warnings to standard error, and blank lines to
    // standard output on a damaged page; our one line is the only thing the
    // caller should see.
    errorOutput = ::dup(STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (errorOutput >= 0 && devNull >= 0) {
        ::dup2(devNull, STDERR_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
    } else {
        errorOutput = STDERR_FILENO;
    }

    AccessImportOptions options;
    options.temporaryFileCreated = [](const QString &path) {
        std::snprintf(
            temporaryPath, sizeof temporaryPath, "%s", QFile::encodeName(path).constData());
    };
    const AccessImportResult result = importAccessFile(accessPath, sqlitePath, options);
    temporaryPath[0] = '\0';
    if (!result.ok) {
        writeLine(QFile::encodeName(accessPath) + ": " + result.error.toUtf8());
        return 1;
    }
    return 0;
}
