// orvalis-import [--progress] [--password PASSWORD | --password-stdin] SOURCE BOOK
// orvalis-import --list-sword | --help | --version
//
// Makes the book BOOK from SOURCE: a SWORD module ("sword:NAME"), a text,
// Markdown or HTML file, a PDF, EPUB, ODT or DOCX document, or an Access file
// (copied table by table into its twin). The kind is found from the content. Exits 0 with the
// report as the last line on standard output; 1 with one line on standard error (SOURCE as given,
// ": " and why) and no BOOK left; 2 on a usage error; 4 when a password is needed or wrong. The
// reader runs it as a child process, so a file that makes a library crash or hang cannot take the
// reader down.

#include "accessimport.h"
#include "commandoutput.h"
#include "importsource.h"
#include "swordreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char *const Usage
    = "usage: orvalis-import [--progress] [--password PASSWORD | --password-stdin] SOURCE BOOK\n"
      "       orvalis-import --list-sword | --help | --version\n";

const char *const Help
    = "Makes a book of The Orvalis from a source.\n"
      "\n"
      "SOURCE is one of:\n"
      "  sword:NAME      an installed SWORD module (Bible, commentary or book),\n"
      "                  e.g. sword:engKJV2006eb\n"
      "  a text file     paragraphs between blank lines; UTF-8, UTF-16 with a\n"
      "                  byte-order mark, or Windows-1252\n"
      "  a Markdown file\n"
      "  an HTML or XHTML file\n"
      "  a PDF, EPUB, ODT or DOCX document\n"
      "  an Access file  copied table by table into BOOK, an SQLite file\n"
      "The kind is found from the content, not from the file's name.\n"
      "\n"
      "Options:\n"
      "  --progress           print one line \"N%\" per percent done\n"
      "  --password PASSWORD  the password of a source that needs one\n"
      "  --password-stdin     read that password from the first line of standard\n"
      "                       input, where other users cannot see it as they can\n"
      "                       see the command's arguments\n"
      "  --list-sword         list the installed SWORD modules, one a line:\n"
      "                       NAME, DESCRIPTION, LANGUAGE, TYPE, LOCKED (0 or 1),\n"
      "                       separated by tabs\n"
      "  --help               show this help\n"
      "  --version            show the version\n"
      "\n"
      "On success the last line on standard output says what the book holds. On\n"
      "failure one line on standard error says why, and no BOOK is left. Exit\n"
      "status: 0 done, 1 failed, 2 usage error, 4 a password is needed or wrong.\n";

// What a crash or a stop may still do: remove the half-made file and write
// one line. Both are plain system calls on data prepared beforehand.
char temporaryPath[4096];
char crashLine[512];
char timeLimitLine[512];

// A source whose reading crashes or runs away is damage like any other (exit 1).
void onCrash(int signalNumber)
{
    if (temporaryPath[0])
        ::unlink(temporaryPath);
    const char *line = signalNumber == SIGXCPU ? timeLimitLine : crashLine;
    const ssize_t written = ::write(commandError(), line, std::strlen(line));
    (void)written;
    std::signal(signalNumber, SIG_DFL);
    ::_exit(1);
}

// A read that overflows the stack, or meets the memory limit as the stack
// grows, leaves no stack to run onCrash on: it runs on one set aside here,
// or the system would end the command without its line.
void handleCrashesOnAStackOfTheirOwn()
{
    static char crashStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = crashStack;
    stack.ss_size = sizeof crashStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action { };
    action.sa_handler = onCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU })
        ::sigaction(signalNumber, &action, nullptr);
}

// Stopped by the caller (Cancel): leave nothing behind and say nothing.
void onStop(int signalNumber)
{
    if (temporaryPath[0])
        ::unlink(temporaryPath);
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void rememberTemporaryFile(const QString &path)
{
    std::snprintf(temporaryPath, sizeof temporaryPath, "%s", QFile::encodeName(path).constData());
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

// The first line of standard input, without its line break: what
// --password-stdin reads. Nothing when the input is closed at once.
QString passwordFromStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return QString();
    QByteArray line = input.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

int fail(const QString &source, const QString &why, int status = 1)
{
    writeErrorLine(QFile::encodeName(source) + ": " + why.toUtf8());
    return status;
}

int listSword()
{
    for (const SwordModuleInfo &module : listSwordModules()) {
        QStringList fields { module.name, module.description, module.language, module.type,
            module.locked ? QStringLiteral("1") : QStringLiteral("0") };
        for (QString &field : fields)
            field = field.simplified(); // no tab or line break inside a field
        writeOutputLine(fields.join(u'\t').toUtf8());
    }
    return 0;
}

int importAccess(const QString &source, const QString &book, bool progress)
{
    const qint64 fileSize = QFileInfo(source).size();
    std::snprintf(timeLimitLine, sizeof timeLimitLine,
        "%s: damaged: reading it did not end within %llu seconds\n",
        QFile::encodeName(source).constData(),
        static_cast<unsigned long long>(processorSecondsFor(fileSize)));
    limitRunawayReading(fileSize);
    AccessImportOptions options;
    options.temporaryFileCreated = rememberTemporaryFile;
    if (progress)
        writeOutputLine("0%");
    const AccessImportResult result = importAccessFile(source, book, options);
    temporaryPath[0] = '\0';
    if (!result.ok)
        return fail(source, result.error);
    if (progress)
        writeOutputLine("100%");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Libraries write warnings of their own (libmdb even blank lines on
    // standard output); the caller should see only our lines.
    keepCommandOutputToOurselves();

    QStringList arguments = app.arguments().mid(1);
    bool progress = false;
    QString password;
    bool passwordGiven = false;
    bool passwordOnInput = false;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--help")) {
            writeOutput(Help);
            return 0;
        }
        if (argument == QLatin1String("--version")) {
            writeOutput("orvalis-import " ORVALIS_VERSION "\n");
            return 0;
        }
        if (argument == QLatin1String("--list-sword") && arguments.size() == 1)
            return listSword();
        if (argument == QLatin1String("--progress")) {
            progress = true;
        } else if (argument == QLatin1String("--password") && i + 1 < arguments.size()) {
            password = arguments[++i];
            passwordGiven = true;
        } else if (argument == QLatin1String("--password-stdin")) {
            passwordOnInput = true;
        } else if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        } else if (argument.startsWith(QLatin1String("--"))) {
            writeError(Usage);
            return 2;
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2 || positional[0].isEmpty() || positional[1].isEmpty()
        || (passwordGiven && passwordOnInput)) {
        writeError(Usage);
        return 2;
    }
    if (passwordOnInput)
        password = passwordFromStandardInput();
    const QString source = positional[0];
    const QString book = positional[1];

    std::snprintf(crashLine, sizeof crashLine, "%s: damaged: reading it stopped the import\n",
        QFile::encodeName(source).constData());
    handleCrashesOnAStackOfTheirOwn();
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        std::signal(signalNumber, onStop);

    const QFileInfo bookInfo(book);
    if (swordModuleName(source).isEmpty() && bookInfo.exists()
        && bookInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return fail(source, QStringLiteral("the book must not be the source itself"));

    SourceKind kind;
    QString error;
    if (!findSourceKind(source, &kind, &error))
        return fail(source, error);
    if (kind == SourceKind::Access)
        return importAccess(source, book, progress);

    ImportRequest request;
    request.source = source;
    request.bookPath = book;
    request.password = password;
    request.temporaryFileCreated = rememberTemporaryFile;
    if (progress)
        request.progress = [](int percent) { writeOutputLine(QByteArray::number(percent) + '%'); };
    const ImportOutcome outcome = importSource(request);
    temporaryPath[0] = '\0';
    if (!outcome.ok)
        return fail(source, outcome.error, outcome.passwordNeeded ? 4 : 1);
    writeOutputLine(outcome.report.toUtf8());
    return 0;
}
