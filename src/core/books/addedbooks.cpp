/*
 * Works out where a book made from a source is stored and which source an existing book came from.
 * The record file beside each book links the two: recordSource() writes it, and targetFor() reads
 * it back to tell a replacement from a mere clash of names. Both pass the source through
 * normalSource(), so the comparison is between like forms.
 */
#include "books/addedbooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

AddedBooks::AddedBooks(QString folder)
    : m_folder(std::move(folder))
{
}

QString AddedBooks::fileNameFor(const QString &source)
{
    // Only the last suffix is dropped, so "notes.v2.txt" gives "notes.v2".
    QString base = source.startsWith(QStringLiteral("sword:"))
        ? source.mid(6)
        : QFileInfo(source).completeBaseName();
    QString name;
    for (const QChar c : base) {
        const bool fits = c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.'
            || c == u'(' || c == u')' || c == u',' || c == u'\'';
        name.append(fits ? c : QChar(u'_'));
    }
    // No hidden file, no blanks at the ends, a length any file system takes.
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // Trimmed after the cut, because cutting at 100 characters can leave a blank at the end.
    name = name.left(100).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("book");
    return name + QStringLiteral(".mdb");
}

QString AddedBooks::normalSource(const QString &source)
{
    if (source.startsWith(QStringLiteral("sword:")))
        return source;
    const QFileInfo info(source);
    // Empty when the file does not exist; the absolute path then stands in.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

AddedBooks::Target AddedBooks::targetFor(const QString &source) const
{
    const QString recorded = normalSource(source);
    const QString file = fileNameFor(source);
    // Takes off the ".mdb" that fileNameFor() has just added, so the number can go before it.
    const QString base = file.chopped(4);
    // Ends at the first name that is free or whose record matches. A book without a record never
    // matches, so it is passed over and not offered for replacement.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? file : QStringLiteral("%1 (%2).mdb").arg(base).arg(n);
        const QString path = QDir(m_folder).filePath(name);
        if (!QFileInfo::exists(path))
            return { path, false };
        if (recordedSource(path) == recorded)
            return { path, true };
    }
}

QString AddedBooks::stagingPath(const QString &bookPath)
{
    const QFileInfo info(bookPath);
    return info.absolutePath() + QStringLiteral("/.adding-") + info.fileName();
}

QString AddedBooks::backupPath(const QString &bookPath)
{
    const QFileInfo info(bookPath);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".backup.sqlite");
}

QString AddedBooks::sourceRecordPath(const QString &bookPath)
{
    const QFileInfo info(bookPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".source");
}

std::optional<QString> AddedBooks::recordedSource(const QString &bookPath)
{
    QFile file(sourceRecordPath(bookPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty record yields an empty string, not nullopt, which is kept for a record that cannot
    // be opened.
    return QString::fromUtf8(file.readAll()).section(u'\n', 0, 0);
}

bool AddedBooks::recordSource(const QString &bookPath, const QString &source)
{
    QFile file(sourceRecordPath(bookPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = normalSource(source).toUtf8() + '\n';
    // Flushed here so that a write error still in the buffer is reported to the caller.
    return file.write(line) == line.size() && file.flush();
}

void AddedBooks::removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    // The names start with a dot, so they are listed only with QDir::Hidden.
    const QStringList left = folder.entryList(
        { u'.' + info.fileName() + QStringLiteral(".*.importing") }, QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        folder.remove(name);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}
