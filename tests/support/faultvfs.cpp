/*
 * Puts a layer between SQLite and the system's file access that can make a chosen write, sync or
 * lock fail. install() registers the layer as the default VFS, faultOpen() gives each opened file
 * the table of fault functions, and these pass calls on to the system's file. Writes, syncs and
 * locks first ask next(), which counts them and returns the error code armed by failAt() when its
 * turn comes. integrityCheck() goes round the layer and examines a database through the system's
 * VFS.
 */
#include "faultvfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

sqlite3_vfs *systemVfs = nullptr;
sqlite3_vfs faultVfs;
const sqlite3_io_methods *systemMethods = nullptr;

// Our file: the system's file follows it in the same allocation.
struct FaultFile {
    // Must come first: SQLite hands over a sqlite3_file pointer, which asFault() casts back to the
    // whole struct.
    sqlite3_file base;
    // The system's file begins right behind this struct, in the extra room that szOsFile asks for.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

FaultFile *asFault(sqlite3_file *file)
{
    return reinterpret_cast<FaultFile *>(file);
}

sqlite3_file *real(sqlite3_file *file)
{
    return asFault(file)->real();
}

int faultClose(sqlite3_file *file)
{
    return real(file)->pMethods->xClose(real(file));
}

int faultRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int faultWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    // An injected error returns before the system is called, so nothing is written; the attempt is
    // counted all the same.
    if (const int code = FaultVfs::install().next(FaultVfs::Operation::Write))
        return code;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int faultTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}

int faultSync(sqlite3_file *file, int flags)
{
    if (const int code = FaultVfs::install().next(FaultVfs::Operation::Sync))
        return code;
    return real(file)->pMethods->xSync(real(file), flags);
}

int faultFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}

int faultLock(sqlite3_file *file, int level)
{
    // Locks climb in steps, and each call counts, so one transaction can add several.
    if (const int code = FaultVfs::install().next(FaultVfs::Operation::Lock))
        return code;
    return real(file)->pMethods->xLock(real(file), level);
}

int faultUnlock(sqlite3_file *file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}

int faultCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}

int faultFileControl(sqlite3_file *file, int operation, void *argument)
{
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}

int faultSectorSize(sqlite3_file *file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int faultDeviceCharacteristics(sqlite3_file *file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

int faultShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
}

int faultShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}

void faultShmBarrier(sqlite3_file *file)
{
    real(file)->pMethods->xShmBarrier(real(file));
}

int faultShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

int faultFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pointer)
{
    return real(file)->pMethods->xFetch(real(file), offset, amount, pointer);
}

int faultUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer)
{
    return real(file)->pMethods->xUnfetch(real(file), offset, pointer);
}

// Shared by the files opened through this VFS; filled in by the first successful open.
sqlite3_io_methods faultMethods;

int faultOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    FaultFile *fault = asFault(file);
    // SQLite calls xClose only if pMethods is set, so it stays null unless the system's open sets
    // its own.
    fault->base.pMethods = nullptr;
    const int result = systemVfs->xOpen(systemVfs, name, fault->real(), flags, outFlags);
    // Tests pMethods and not the result, because a failed open may still leave a file that needs
    // closing.
    if (fault->real()->pMethods) {
        if (!systemMethods) {
            systemMethods = fault->real()->pMethods;
            // The version tells SQLite which functions exist. It never exceeds the system's, so
            // missing shared-memory or mapping functions are not called, nor 3, the last version
            // this table covers.
            faultMethods = sqlite3_io_methods { std::min(systemMethods->iVersion, 3), faultClose,
                faultRead, faultWrite, faultTruncate, faultSync, faultFileSize, faultLock,
                faultUnlock, faultCheckReservedLock, faultFileControl, faultSectorSize,
                faultDeviceCharacteristics, faultShmMap, faultShmLock, faultShmBarrier,
                faultShmUnmap, faultFetch, faultUnfetch };
        }
        fault->base.pMethods = &faultMethods;
    }
    return result;
}

} // namespace

FaultVfs &FaultVfs::install()
{
    // The lambda runs once, on the first call; later calls only return the instance, which is
    // never deleted.
    static FaultVfs *instance = [] {
        // Looked up before the registration below, after which the default would be this layer
        // itself.
        systemVfs = sqlite3_vfs_find(nullptr);
        // The copy keeps the system's other functions, such as deleting a file, which therefore
        // are not counted.
        faultVfs = *systemVfs;
        faultVfs.zName = "orvalis-fault";
        // SQLite allocates this many bytes per file, enough for our struct and the system's file
        // behind it.
        faultVfs.szOsFile = int(sizeof(FaultFile)) + systemVfs->szOsFile;
        faultVfs.xOpen = faultOpen;
        faultVfs.pNext = nullptr;
        // The 1 makes it the default, so connections that name no VFS go through it.
        sqlite3_vfs_register(&faultVfs, 1);
        return new FaultVfs;
    }();
    return *instance;
}

const char *FaultVfs::systemVfsName()
{
    install();
    return systemVfs->zName;
}

void FaultVfs::failAt(Operation operation, int nth, int errorCode)
{
    m_failOperation = operation;
    // nth counts from now on: after 4 writes, nth 2 sets the target to 6, so the fifth passes and
    // the sixth fails. Zero or less disarms.
    m_failAt = nth > 0 ? m_counts[int(operation)] + nth : 0;
    m_errorCode = errorCode;
    m_failed = false;
}

void FaultVfs::resetCounts()
{
    std::memset(m_counts, 0, sizeof m_counts);
    // An armed target was reckoned from the old counts, so it is dropped with them.
    m_failAt = 0;
}

int FaultVfs::count(Operation operation) const
{
    return m_counts[int(operation)];
}

int FaultVfs::next(Operation operation)
{
    const int reached = ++m_counts[int(operation)];
    // Equality makes the fault happen once; the call after it goes through again.
    if (m_failAt == 0 || operation != m_failOperation || reached != m_failAt)
        return 0;
    m_failed = true;
    return m_errorCode;
}

QString integrityCheck(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result;
    // Read-write, so that a journal left behind is rolled back as the next reader would.
    if (sqlite3_open_v2(
            path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, FaultVfs::systemVfsName())
        == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        // Reads only the first row, which is "ok" for a sound database and otherwise describes a
        // problem.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK
            && sqlite3_step(check) == SQLITE_ROW)
            result
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(check);
    }
    // Covers a failed open, prepare or step. The message belongs to the connection, so it is
    // copied before the close.
    if (result.isEmpty())
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return result;
}
