#pragma once

#include <QString>

#include <functional>

// Copies every user table of an Access (Jet 3, Jet 4, ACE) file, every row
// and column, into a new SQLite file. The Access file is opened read-only and
// never written. The SQLite file is built under a temporary name beside the
// target and renamed into place only when complete, so a stopped import
// leaves no half-made target.
//
// Values, by Access type: Yes/No 0/1; Byte, Integer, Long, Large Number and
// the ids of attachment and multi-value columns as integers; Single and
// Double as reals; Currency and Decimal as exact decimal text; Date/Time and
// Date/Time Extended as ISO 8601 text; Text and Memo as text (an empty text
// stays apart from NULL); Binary and OLE as blobs; Replication ID as
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}". Table and column names are kept
// as they are.
struct AccessImportOptions {
    // Told the temporary file's name as soon as it exists, so that a caller
    // that may be stopped can remove it.
    std::function<void(const QString &)> temporaryFileCreated;
};

struct AccessImportResult {
    bool ok = false;
    // When !ok, why, for the user, without the file's name:
    // "not an Access database", "damaged: table \"Orders\" cannot be read".
    QString error;
    int tables = 0;
    qint64 rows = 0;
};

AccessImportResult importAccessFile(
    const QString &accessPath, const QString &sqlitePath, const AccessImportOptions &options = {});
