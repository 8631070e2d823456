/*
 * Settles the path and kind of a saved Feast document and cuts a block into heading and rest.
 */
#include "feast/feastfiletype.h"

#include <QFileInfo>

QStringList feastFileFilters()
{
    return { QStringLiteral("Text File (*.txt)"), QStringLiteral("OpenDocument text (*.odt)") };
}

QString feastFilePath(const QString &typed, FeastFileType selected)
{
    // Only the file name is looked at, so a dot in a folder name does not stop an extension being
    // added.
    if (!QFileInfo(typed).suffix().isEmpty())
        return typed;
    return typed
        + (selected == FeastFileType::OpenDocument ? QStringLiteral(".odt")
                                                   : QStringLiteral(".txt"));
}

FeastFileType feastFileType(const QString &path, FeastFileType selected)
{
    return path.endsWith(QStringLiteral(".odt"), Qt::CaseInsensitive) ? FeastFileType::OpenDocument
                                                                      : selected;
}

FeastBlockParts splitFeastBlock(const QString &block)
{
    const qsizetype feast = block.indexOf(QStringLiteral("  -  The Feast of "));
    const QString emptyLine = QStringLiteral("\r\n\r\n");
    // The search starts at the heading's fixed words, so an empty line inside the community name
    // does not end the heading early.
    const qsizetype end = feast < 0 ? -1 : block.indexOf(emptyLine, feast);
    if (end < 0)
        return { QString(), block };
    return { block.left(end), block.mid(end + emptyLine.size()) };
}
