#pragma once

#include "books/twinbook.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// How the reader runs orvalis-import: in a child process, so that a file
// that makes libmdb crash or hang cannot take the reader down.
struct ImportCommand {
    QString program; // orvalis-import; see standard()
    int timeLimitMs = 120000; // then the child is stopped and the file left out
    int slowAfterMs = 500; // an import that takes longer shows its progress

    // orvalis-import beside the running program, else the one on the PATH.
    static ImportCommand standard();
};

// Told when an import is slow (show its progress) and when it has ended.
struct ImportProgressHooks {
    std::function<void(const QString &accessPath)> slow;
    std::function<void()> ended;
};

// Imports accessPath into target with the command. False with *error set
// (why, without the file's name, e.g. "damaged: its header cannot be read")
// when it cannot; no half-made file is left beside target.
bool runImportCommand(const ImportCommand &command, const QString &accessPath,
    const QString &target, const ImportProgressHooks &hooks, QString *error);

// The twin books of the Access files of the library, kept in a folder of the
// user's data folder ("imported"), one per original path; each twin stays
// open (held against a re-import by another copy) while this object lives.
class ImportedBooks {
public:
    ImportedBooks(const QString &twinFolder, ImportCommand command);

    ImportProgressHooks progress;

    // The twin to read in place of accessPath, imported or imported again as
    // needed (see TwinBooks).
    TwinOutcome prepare(const QString &accessPath);

    // The day written beside a note set aside at a re-import.
    void setClock(const Clock &clock) { m_twins.setClock(clock); }

private:
    ImportCommand m_command;
    TwinBooks m_twins;
    std::vector<std::shared_ptr<TwinLease>> m_leases;
};
