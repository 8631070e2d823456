/*
 * Runs the importer as a child process and turns what it prints into signals. start launches it,
 * readOutput cuts its standard output into lines, and onFinished picks the outcome from the cancel
 * flag, the exit status and the exit code. A launch that fails goes straight to end, where the
 * other paths meet as well. m_running is set by start and cleared by end, and the handlers test it
 * so that one run is not reported twice.
 */
#include "bookimportrun.h"

#include "books/addedbooks.h"

#include <QFileInfo>
#include <QTimer>

BookImportRun::BookImportRun(ImportCommand command, QObject *parent)
    : QObject(parent)
    , m_command(std::move(command))
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &BookImportRun::readOutput);
    connect(&m_process, &QProcess::finished, this, &BookImportRun::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError kind) {
        // Qt sends no finished signal for a program that failed to start, so the run has to be
        // ended here. A crash also raises errorOccurred, but finished follows it and onFinished
        // reports it.
        if (kind == QProcess::FailedToStart && m_running)
            end({ Outcome::Failed, QString(),
                QStringLiteral("the importer cannot be started: ") + m_process.errorString() });
    });
}

BookImportRun::~BookImportRun()
{
    if (m_running) {
        // The child has to be gone before its leftovers are removed, as a living one could still
        // write; the wait is limited to 5 seconds.
        m_process.kill();
        m_process.waitForFinished(5000);
        AddedBooks::removeLeftovers(m_target);
    }
}

std::optional<int> BookImportRun::percentOf(const QByteArray &line)
{
    const QByteArray text = line.trimmed();
    if (text.size() < 2 || text.size() > 4 || !text.endsWith('%'))
        return std::nullopt;
    bool ok = false;
    const int percent = text.chopped(1).toInt(&ok);
    // toInt accepts a sign, so the first character must be a digit; without that test "+5%" would
    // count as 5.
    if (!ok || percent < 0 || percent > 100 || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    return percent;
}

void BookImportRun::start(
    const QString &source, const QString &target, const std::optional<QString> &password)
{
    m_source = source;
    m_target = target;
    m_pending.clear();
    m_lastLine.clear();
    m_cancelled = false;
    // Set before the launch, because a failure to start is reported only while this is true.
    m_running = true;
    if (m_command.program.isEmpty()) {
        // finished is emitted before start returns here, so a caller must already be connected.
        end({ Outcome::Failed, QString(),
            QStringLiteral("the importer orvalis-import is not installed") });
        return;
    }
    // The arguments go to the child as they are, never through a shell. The
    // password goes on its standard input, not among the arguments, which
    // every user of the machine can read while the import runs.
    QStringList arguments { QStringLiteral("--progress") };
    if (password)
        arguments << QStringLiteral("--password-stdin");
    arguments << source << target;
    m_process.start(m_command.program, arguments);
    if (password)
        m_process.write(password->toUtf8() + '\n');
    // Qt closes the channel once the pending bytes are written, so the child reads the password
    // line and then the end of its input.
    m_process.closeWriteChannel();
}

void BookImportRun::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    // Asked to stop, the importer removes its temporary file itself; one that
    // does not stop soon is killed, and what it left is removed here.
    m_process.terminate();
    // With m_process as its context, the timer is dropped if the process object goes first.
    QTimer::singleShot(2000, &m_process, [this] {
        if (m_process.state() != QProcess::NotRunning)
            m_process.kill();
    });
}

void BookImportRun::readOutput()
{
    // A read may stop in the middle of a line, so the rest waits in m_pending: "12%\n3" followed
    // by "7%\n" gives 12, then 37.
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (const std::optional<int> percent = percentOf(line))
            emit progressed(*percent);
        else if (!line.trimmed().isEmpty())
            m_lastLine = QString::fromUtf8(line).trimmed();
    }
}

void BookImportRun::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_running)
        return;
    readOutput();
    // The last line may lack its line feed, so readOutput leaves it in m_pending; it still counts
    // as the report unless it is a percentage.
    if (!m_pending.trimmed().isEmpty() && !percentOf(m_pending))
        m_lastLine = QString::fromUtf8(m_pending).trimmed();
    // Tested before the crash status, since a child that was terminated or killed would otherwise
    // be reported as having stopped unexpectedly.
    if (m_cancelled) {
        end({ Outcome::Cancelled, QString(), QString() });
        return;
    }
    if (status == QProcess::CrashExit) {
        end({ Outcome::Failed, QString(), QStringLiteral("the import stopped unexpectedly") });
        return;
    }
    if (exitCode == 0) {
        if (QFileInfo::exists(m_target))
            end({ Outcome::Done, m_lastLine, QString() });
        else
            end({ Outcome::Failed, QString(), QStringLiteral("the import wrote no book") });
        return;
    }
    // The child writes "<source as given>: <why>"; the caller names the source itself.
    QString why
        = QString::fromUtf8(m_process.readAllStandardError()).section(u'\n', 0, 0).trimmed();
    const QString prefix = m_source + QStringLiteral(": ");
    if (why.startsWith(prefix))
        why = why.mid(prefix.size());
    if (why.isEmpty())
        why = QStringLiteral("the import failed (exit code %1)").arg(exitCode);
    end({ exitCode == 4 ? Outcome::PasswordNeeded : Outcome::Failed, QString(), why });
}

void BookImportRun::end(Result result)
{
    // Cleared before the signal, so that a slot on finished already sees isRunning() as false.
    m_running = false;
    if (result.outcome != Outcome::Done)
        AddedBooks::removeLeftovers(m_target);
    emit finished(result);
}
