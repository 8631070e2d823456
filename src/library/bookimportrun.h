#pragma once

#include "importedbooks.h"

#include <QObject>
#include <QProcess>

#include <optional>

// One run of `orvalis-import --progress SOURCE BOOK` in a child process, for
// the Add a Book window: it tells each percent done as the child prints it,
// and can be stopped. Whatever way it ends other than Done, nothing of BOOK
// is left behind.
class BookImportRun : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Done, // BOOK is whole; report is the importer's last line
        Failed, // error says why, without the source's name
        PasswordNeeded, // the source is locked by a password (or the one given is wrong)
        Cancelled,
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString report;
        QString error;
    };

    explicit BookImportRun(ImportCommand command, QObject *parent = nullptr);
    ~BookImportRun() override;

    void start(const QString &source, const QString &target,
        const std::optional<QString> &password = std::nullopt);
    // Stops the child (SIGTERM, then SIGKILL after 2 s) and removes what it
    // wrote; finished(Cancelled) follows.
    void cancel();
    bool isRunning() const { return m_running; }

    // "37%" -> 37; anything else (the report, a remark) -> nothing.
    static std::optional<int> percentOf(const QByteArray &line);

signals:
    void progressed(int percent);
    void finished(const BookImportRun::Result &result);

private:
    void readOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void end(Result result);

    ImportCommand m_command;
    QProcess m_process;
    QString m_source;
    QString m_target;
    QByteArray m_pending; // a line not yet ended
    QString m_lastLine;
    bool m_running = false;
    bool m_cancelled = false;
};
