#pragma once

#include <QString>

#include <array>

// One bookmark: where it points (book, database file, record ID, printed
// page) and the text the BookMark menu shows for it.
struct BookmarkSlot {
    QString text;
    qint16 id = 0;
    QString bookName;
    QString databaseName;
    qint16 page = 0;

    bool isFree() const { return text.isEmpty(); }
    bool operator==(const BookmarkSlot &) const = default;
};

// Slots 0 to 40. The array is not named "slots": Qt defines that word as a
// macro wherever QObject is seen.
struct BookmarkTable {
    static constexpr int SlotCount = 41;
    std::array<BookmarkSlot, SlotCount> slot;

    bool operator==(const BookmarkTable &) const = default;
};
