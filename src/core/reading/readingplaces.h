#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where the reader left each book: the ID of the first paragraph of the
// page last shown, per book file (its DatabaseFile, without folder), and
// the book last read. Kept in the settings store as two keys:
//   "LastBook"       the file name of the book last read
//   "ReadingPlaces"  one line per book, the ID, a tab and the file name:
//                    "1204\t95kjv.mdb\n88\t95kjvnt.mdb"
struct ReadingPlaces {
    QString lastBook;
    QHash<QString, qint32> idByBook;

    void remember(const QString &bookFile, qint32 id)
    {
        lastBook = bookFile;
        idByBook.insert(bookFile, id);
    }
    std::optional<qint32> idOf(const QString &bookFile) const
    {
        const auto it = idByBook.constFind(bookFile);
        return it == idByBook.constEnd() ? std::nullopt : std::optional<qint32>(*it);
    }

    // The "ReadingPlaces" value and back; a line that is not an ID, a tab
    // and a name is left out.
    QString placesText() const;
    static QHash<QString, qint32> parsePlaces(const QString &text);

    bool operator==(const ReadingPlaces &) const = default;
};
