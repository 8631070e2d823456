#pragma once

#include <QString>

// An SQLite VFS over the system's own that counts the writes, syncs and
// locks made on the files SQLite opens through it, and makes a chosen one of
// them fail, as a full disk, a failing disk or another program's lock would.
// It is installed once as the default VFS, so every book the program opens
// afterwards goes through it; faults are armed only while a test asks.
class FaultVfs {
public:
    enum class Operation { Write, Sync, Lock };

    // Installs the VFS (once per process) and disarms it.
    static FaultVfs &install();

    // Makes the nth such operation from now (1 = the next) fail with the
    // SQLite error code, then lets every later one through. 0 disarms.
    void failAt(Operation operation, int nth, int errorCode);
    void disarm() { failAt(Operation::Write, 0, 0); }
    bool hasFailed() const { return m_failed; }

    void resetCounts();
    int count(Operation operation) const;

    // The system's own VFS, for a look at a file past the faults.
    static const char *systemVfsName();

    // Called by the VFS itself: the code to fail this operation with, or 0.
    int next(Operation operation);

private:
    FaultVfs() = default;

    int m_counts[3] = {};
    Operation m_failOperation = Operation::Write;
    int m_failAt = 0; // in m_counts of that operation
    int m_errorCode = 0;
    bool m_failed = false;
};

// PRAGMA integrity_check of the file, read past the faults: "ok" when whole.
QString integrityCheck(const QString &path);
