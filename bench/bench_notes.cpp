#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "notes/notesearch.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// The notes on a whole book: every one of its paragraphs carries a note, in a
// copy of the book, so the book itself is never written.
namespace {

// A copy of the bench book in which every paragraph has a note of its own:
// "Note 1234: " and the first 60 characters of the paragraph.
class NotedCopy {
public:
    explicit NotedCopy(benchmark::State &state)
    {
        m_path = m_dir.filePath(QStringLiteral("95noted.mdb"));
        if (!m_dir.isValid() || !QFile::copy(benchBookPath(), m_path)) {
            state.SkipWithError("cannot copy the book");
            return;
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3 *db = nullptr;
        const bool filled = sqlite3_open(m_path.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_exec(db,
                   "UPDATE tblMain SET note = 'Note ' || ID || ': ' || substr(body, 1, 60)",
                   nullptr, nullptr, nullptr)
                == SQLITE_OK;
        sqlite3_close(db);
        if (!filled)
            state.SkipWithError("cannot fill the notes");
        m_ok = filled;
    }
    bool ok() const { return m_ok; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

bool bind(DataSource *source, const QString &path, benchmark::State &state)
{
    source->setDatabaseFile(path);
    if (source->refresh())
        return true;
    state.SkipWithError(("cannot open the book: " + source->lastError().toStdString()).c_str());
    return false;
}

} // namespace

void noteSearchMiss(benchmark::State &state)
{
    NotedCopy copy(state);
    DataSource source;
    if (!copy.ok() || !bind(&source, copy.path(), state))
        return;
    QString error;
    const std::optional<Criterion> criterion
        = NoteSearch::criterion(QStringLiteral("zqxj nothing"), &error);
    // The first find folds the notes (once per open book); it is not timed.
    source.find(DataSource::Find::First, *criterion);
    if (!source.noMatch() || source.recordCount() < 31000) {
        state.SkipWithError("the miss matched a note, or the book is not the whole Bible");
        return;
    }
    for (auto _ : state) {
        source.find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source.noMatch());
    }
}

void noteSearchMissFirstAfterOpen(benchmark::State &state)
{
    NotedCopy copy(state);
    if (!copy.ok())
        return;
    QString error;
    const std::optional<Criterion> criterion
        = NoteSearch::criterion(QStringLiteral("zqxj nothing"), &error);
    for (auto _ : state) {
        // The book is opened afresh, untimed; the first note search then
        // folds every note before it can look, and that is timed.
        state.PauseTiming();
        auto source = std::make_unique<DataSource>();
        if (!bind(source.get(), copy.path(), state))
            return;
        state.ResumeTiming();
        source->find(DataSource::Find::First, *criterion);
        benchmark::DoNotOptimize(source->noMatch());
        state.PauseTiming();
        const bool missed = source->noMatch();
        source.reset(); // closes the book: the next one opens it again
        state.ResumeTiming();
        if (!missed) {
            state.SkipWithError("the miss matched a note");
            return;
        }
    }
}

void noteWriteCommit(benchmark::State &state)
{
    NotedCopy copy(state);
    DataSource source;
    if (!copy.ok() || !bind(&source, copy.path(), state))
        return;
    source.find(DataSource::Find::First, Criterion::idEquals(15000));
    bool flip = false;
    for (auto _ : state) {
        // A different text each time, so that every iteration really writes.
        source.editNote(
            flip ? QStringLiteral("A note being typed.") : QStringLiteral("A note being typed!"));
        flip = !flip;
        if (!source.commitNote(DataSource::NoteCommit::WhileTyping)) {
            state.SkipWithError("the note could not be written");
            return;
        }
    }
}
