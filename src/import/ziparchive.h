#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// A zip archive (EPUB, ODT, DOCX) opened read-only through libzip, with the
// limits that keep an archive bomb from filling the memory: at most
// `maxEntries` entries, and no more than `maxUnpackedBytes` unpacked from one
// archive. The limit counts the bytes that really come out of the entries,
// not only the sizes their headers claim.
class ZipArchive {
public:
    static constexpr qint64 maxEntries = 10000;
    static constexpr qint64 maxUnpackedBytes = qint64(256) << 20;

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Opens the archive; false with one line in *error when it is not a
    // readable zip archive or holds more entries than allowed.
    bool open(const QString &path, QString *error);
    bool contains(const QString &name) const;
    // Unpacks one entry whole. False with one line in *error when the entry
    // is missing, damaged or larger than the limits allow.
    bool read(const QString &name, QByteArray *data, QString *error);

private:
    zip *m_archive = nullptr;
    qint64 m_unpacked = 0;
};

// True when the file starts as a zip archive does ("PK\3\4").
bool looksLikeZip(const QByteArray &head);
