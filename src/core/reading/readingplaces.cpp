/*
 * Turns the map of reading places into lines of text and back.
 */
#include "reading/readingplaces.h"

#include <QStringList>

#include <algorithm>

QString ReadingPlaces::placesText() const
{
    QStringList books = idByBook.keys();
    // A QHash has no fixed order; sorting gives the same places the same text every time.
    std::sort(books.begin(), books.end());
    QStringList lines;
    for (const QString &book : books)
        lines.append(QString::number(idByBook.value(book)) + u'\t' + book);
    return lines.join(u'\n');
}

QHash<QString, qint32> ReadingPlaces::parsePlaces(const QString &text)
{
    QHash<QString, qint32> places;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A tab at 0 leaves no ID before it, so ok stays false and the line is dropped.
        const qint32 id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (ok && tab + 1 < line.size())
            places.insert(line.mid(tab + 1), id);
    }
    return places;
}
