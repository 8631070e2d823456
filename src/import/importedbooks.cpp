/*
 * Runs the importer as a separate program, so a file that crashes or hangs it does not take the
 * caller along. ImportedBooks passes a path to m_twins, which is given runImportCommand as its way
 * to make a target. That function waits for the child, judges the outcome from timeout, exit
 * status, exit code and the target's existence, and clears up after a failed run.
 */
#include "importedbooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The child writes "<file as given>: <why>"; the reader names the file itself.
QString reasonFrom(const QString &errorOutput, const QString &accessPath)
{
    QString line = errorOutput.section(u'\n', 0, 0).trimmed();
    const QString prefix = accessPath + QStringLiteral(": ");
    if (line.startsWith(prefix))
        line = line.mid(prefix.size());
    return line;
}

// What a child that was stopped may have left: its temporary file.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    QDir folder = info.absoluteDir();
    // The temporary names begin with a dot, so the listing needs QDir::Hidden to return them.
    const QStringList left = folder.entryList(
        { u'.' + info.fileName() + QStringLiteral(".*.importing") }, QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        folder.remove(name);
    QFile::remove(target);
}

} // namespace

ImportCommand ImportCommand::standard()
{
    ImportCommand command;
    const QString beside
        = QCoreApplication::applicationDirPath() + QStringLiteral("/orvalis-import");
    // A copy beside the application goes before one on the PATH; with neither, program is empty
    // and runImportCommand reports it as not installed.
    command.program = QFileInfo(beside).isExecutable()
        ? beside
        : QStandardPaths::findExecutable(QStringLiteral("orvalis-import"));
    return command;
}

bool runImportCommand(const ImportCommand &command, const QString &accessPath,
    const QString &target, const ImportProgressHooks &hooks, QString *error)
{
    if (command.program.isEmpty()) {
        *error = QStringLiteral("the importer orvalis-import is not installed");
        return false;
    }
    QProcess process;
    QEventLoop loop;
    QTimer slow;
    QTimer limit;
    slow.setSingleShot(true);
    limit.setSingleShot(true);
    bool timedOut = false;
    bool shownSlow = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError kind) {
        // QProcess sends no finished signal when the program fails to start, so the loop has to be
        // ended here; a crash does send one.
        if (kind == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&slow, &QTimer::timeout, &loop, [&] {
        shownSlow = true;
        if (hooks.slow)
            hooks.slow(accessPath);
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        process.kill();
    });
    process.start(command.program, { accessPath, target });
    if (!QCoreApplication::instance()) {
        // No event loop to show progress in (a command-line caller): wait.
        if (!process.waitForFinished(command.timeLimitMs)
            && process.state() != QProcess::NotRunning) {
            timedOut = true;
            process.kill();
        }
    } else if (process.state() != QProcess::NotRunning
        || process.error() != QProcess::FailedToStart) {
        // A start that failed at once skips this branch: its loop.quit came before exec and would
        // have no effect, so the loop would run until the limit.
        slow.start(command.slowAfterMs);
        limit.start(command.timeLimitMs);
        loop.exec();
    }
    slow.stop();
    limit.stop();
    // The branch without an event loop can arrive here straight after kill; the child gets up to
    // five seconds to end before its status is read and its files are removed.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(5000);
    if (shownSlow && hooks.ended)
        hooks.ended();

    if (process.error() == QProcess::FailedToStart) {
        *error = QStringLiteral("the importer cannot be started: ") + process.errorString();
        return false;
    }
    // Checked before the exit status, because a killed child also counts as CrashExit.
    if (timedOut) {
        *error = QStringLiteral("damaged or too large: the import did not end within %1 seconds")
                     .arg(command.timeLimitMs / 1000.0);
    } else if (process.exitStatus() == QProcess::CrashExit) {
        *error = QStringLiteral("damaged: the import stopped unexpectedly");
    } else if (process.exitCode() != 0) {
        *error = reasonFrom(QString::fromUtf8(process.readAllStandardError()), accessPath);
        if (error->isEmpty())
            *error = QStringLiteral("the import failed (exit code %1)").arg(process.exitCode());
    } else if (!QFileInfo::exists(target)) {
        *error = QStringLiteral("the import wrote no book");
    } else {
        return true;
    }
    removeLeftovers(target);
    return false;
}

ImportedBooks::ImportedBooks(const QString &twinFolder, ImportCommand command)
    : m_command(std::move(command))
    , m_twins(twinFolder, [this](const QString &original, const QString &target, QString *error) {
        // The hooks are read through this at each run, so they may be set after construction, and
        // the object has to stay in place while m_twins can call back.
        return runImportCommand(m_command, original, target, progress, error);
    })
{
}

TwinOutcome ImportedBooks::prepare(const QString &accessPath)
{
    TwinOutcome outcome = m_twins.prepare(accessPath);
    // Holding the lease here as well keeps it after the caller drops the outcome.
    if (outcome.lease)
        m_leases.push_back(outcome.lease);
    return outcome;
}
