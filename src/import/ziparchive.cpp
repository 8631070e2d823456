/*
 * Reads named entries of a zip file into memory under two limits, one on the number of entries and
 * one on the bytes unpacked. open() has to succeed first; it keeps the libzip handle in which
 * contains() and read() look names up and which the destructor releases. m_unpacked runs on over
 * all reads of one object, so the size limit applies to their sum.
 */
#include "ziparchive.h"

#include <QFile>

#include <zip.h>

ZipArchive::~ZipArchive()
{
    // This also releases the handle that open() leaves set when it refuses an archive with too
    // many entries. zip_discard writes nothing back.
    if (m_archive)
        zip_discard(m_archive);
}

bool ZipArchive::open(const QString &path, QString *error)
{
    int code = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_archive) {
        if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS || code == ZIP_ER_CRC)
            *error = QStringLiteral("damaged: the zip archive inside it is cut short or broken");
        else if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_NOENT)
            *error = QStringLiteral("cannot be read");
        else {
            // The text for a bare code comes from a zip_error_t; it is copied into the QString
            // before zip_error_fini releases it.
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, code);
            *error = QStringLiteral("damaged: %1")
                         .arg(QString::fromUtf8(zip_error_strerror(&zipError)));
            zip_error_fini(&zipError);
        }
        return false;
    }
    const zip_int64_t entries = zip_get_num_entries(m_archive, 0);
    if (entries > maxEntries) {
        *error = QStringLiteral("holds %1 files in its zip archive, more than the %2 a document "
                                "may have; it may be an archive bomb")
                     .arg(entries)
                     .arg(maxEntries);
        return false;
    }
    return true;
}

bool ZipArchive::contains(const QString &name) const
{
    return m_archive && zip_name_locate(m_archive, name.toUtf8().constData(), 0) >= 0;
}

bool ZipArchive::read(const QString &name, QByteArray *data, QString *error)
{
    data->clear();
    const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), 0);
    if (index < 0) {
        *error = QStringLiteral("damaged: %1 is missing from it").arg(name);
        return false;
    }
    const QString bomb = QStringLiteral(
        "unpacks to more than %1 MB, more than a document holds; it may be an archive bomb");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_SIZE)) {
        // Refuses on the claimed size before any memory is reserved: with 200 MB already unpacked,
        // an entry claiming 100 MB would make 300, over the 256 allowed.
        if (m_unpacked + qint64(stat.size) > maxUnpackedBytes) {
            *error = bomb.arg(maxUnpackedBytes >> 20);
            return false;
        }
        data->reserve(qsizetype(stat.size));
    }
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        *error = QStringLiteral("damaged: %1 cannot be unpacked").arg(name);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            *error = QStringLiteral("damaged: %1 cannot be unpacked").arg(name);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Never taken back, so a read that fails, or a second read of the same entry, uses up the
        // allowance too.
        m_unpacked += got;
        if (m_unpacked > maxUnpackedBytes) {
            *error = bomb.arg(maxUnpackedBytes >> 20);
            ok = false;
            break;
        }
        data->append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    if (!ok)
        data->clear();
    return ok;
}

bool looksLikeZip(const QByteArray &head)
{
    // An archive without entries starts with PK\5\6 instead and gives false.
    return head.startsWith("PK\x03\x04");
}
