#include "books/bookchecksahead.h"

#include "books/booklibrary.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <system_error>

namespace {

// Tells a file rewritten or replaced since it was checked from the one checked.
QByteArray stampOf(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino))
        + ':' + QByteArray::number(qint64(info.st_size)) + ':'
        + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(info.st_mtim.tv_nsec));
}

} // namespace

BookChecksAhead::BookChecksAhead(const QStringList &paths)
{
    try {
        m_checking = std::async(std::launch::async, [paths] {
            std::vector<Checked> checked;
            for (const QString &path : paths) {
                Checked check { QFileInfo(path).absoluteFilePath(), stampOf(path), std::nullopt };
                // Stamped before it is read, so a change made while it is read is seen.
                BookInfo info;
                if (!check.stamp.isEmpty()
                    && !BookLibrary::checkOpenedBook(BookFile::openAlone(path), path, &info))
                    check.info = info;
                checked.push_back(std::move(check));
            }
            return checked;
        });
    } catch (const std::system_error &) {
        // No thread to be had: every book is checked when the settings are read.
    }
}

BookChecksAhead::~BookChecksAhead()
{
    if (m_checking.valid())
        m_checking.wait();
}

std::optional<BookInfo> BookChecksAhead::take(const QString &path)
{
    if (m_checking.valid())
        m_checked = m_checking.get();
    const QString key = QFileInfo(path).absoluteFilePath();
    for (const Checked &check : m_checked) {
        if (check.key == key)
            return check.info && stampOf(path) == check.stamp ? check.info : std::nullopt;
    }
    return std::nullopt;
}
