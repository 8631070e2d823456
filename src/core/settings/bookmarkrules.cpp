/*
 * Holds the rules for the fixed table of bookmark slots: adding, deleting, merging with what
 * another copy stored, and the texts shown about them. Slots are addressed by index but matched by
 * value in the merge. add() returns an outcome that refusalMessage() puts into words, and remove()
 * closes the gap it makes through compacted(). keepingOthersChanges() also returns the bookmarks
 * it found no room for, whose texts notKeptMessage() lists. Storing a changed table is left to the
 * caller.
 */
#include "settings/bookmarkrules.h"

#include <algorithm>

namespace Bookmarks {

namespace {
bool fits16Bits(qint32 value)
{
    return value >= -32768 && value <= 32767;
}
} // namespace

std::vector<int> usedSlots(const BookmarkTable &table)
{
    std::vector<int> used;
    for (int s = 0; s < BookmarkTable::SlotCount; ++s) {
        if (!table.slot[size_t(s)].isFree())
            used.push_back(s);
    }
    return used;
}

std::optional<int> firstFreeSlotForAdd(const BookmarkTable &table)
{
    for (int s = 0; s < AddableSlots; ++s) {
        if (table.slot[size_t(s)].isFree())
            return s;
    }
    return std::nullopt;
}

// The table is changed only after all checks have passed, so any other outcome leaves it as it
// was. A missing ID counts as not fitting, while a missing page is stored as 0.
AddResult add(BookmarkTable &table, const AddRequest &request)
{
    if (request.description.isEmpty())
        return { AddOutcome::NoDescription };
    const std::optional<int> free = firstFreeSlotForAdd(table);
    if (!free)
        return { AddOutcome::NoFreeSlot };
    if (!request.id || !fits16Bits(*request.id) || (request.page && !fits16Bits(*request.page)))
        return { AddOutcome::DoesNotFit };
    const QString text = request.description.trimmed();
    // Blanks alone pass the first test and are caught here; the outcome carries the slot, and
    // refusalMessage() has no message for it.
    if (text.isEmpty())
        return { AddOutcome::BlankDescription, *free };
    BookmarkSlot &slot = table.slot[size_t(*free)];
    slot.text = text;
    slot.id = qint16(*request.id);
    slot.bookName = request.bookName;
    slot.databaseName = request.databaseName;
    slot.page = qint16(request.page.value_or(0));
    return { AddOutcome::Added, *free };
}

std::optional<QString> refusalMessage(AddOutcome outcome)
{
    switch (outcome) {
    case AddOutcome::NoDescription:
        return QStringLiteral("Please enter a description for this paragraph's bookmark.");
    case AddOutcome::NoFreeSlot:
        return QStringLiteral("There are no more free spaces for your bookmarks. Use the "
                              "BOOKMARK menu to delete one.");
    case AddOutcome::DoesNotFit:
        return QStringLiteral("This paragraph cannot be bookmarked: its record number or page "
                              "number is outside -32768 to 32767, the range a bookmark can "
                              "hold. No bookmark was added.");
    case AddOutcome::Added:
    case AddOutcome::BlankDescription:
        break;
    }
    return std::nullopt;
}

// slot must be an index within the table. Later bookmarks move down, so indexes taken from
// usedSlots() before the call no longer hold.
void remove(BookmarkTable &table, int slot)
{
    table.slot[size_t(slot)] = BookmarkSlot();
    table = compacted(table);
}

BookmarkTable compacted(const BookmarkTable &table)
{
    BookmarkTable moved;
    size_t next = 0;
    for (const BookmarkSlot &slot : table.slot) {
        if (!slot.isFree())
            moved.slot[next++] = slot;
    }
    return moved;
}

namespace {

bool contains(const BookmarkTable &table, const BookmarkSlot &slot)
{
    return std::find(table.slot.begin(), table.slot.end(), slot) != table.slot.end();
}

// Leaves the text out of the comparison, so that a renamed bookmark is still recognised.
bool samePlace(const BookmarkSlot &a, const BookmarkSlot &b)
{
    return a.id == b.id && a.bookName == b.bookName && a.databaseName == b.databaseName
        && a.page == b.page;
}

} // namespace

// A three-way merge with atOpen as the common base: what is in atOpen but not in storedNow was
// deleted elsewhere, and the reverse was added there. A bookmark renamed elsewhere counts as both:
// with A here and at opening and A2 stored, A is freed and A2 put in.
MergedBookmarks keepingOthersChanges(
    const BookmarkTable &edited, const BookmarkTable &atOpen, const BookmarkTable &storedNow)
{
    MergedBookmarks merged { edited, {} };
    BookmarkTable &result = merged.table;
    for (const BookmarkSlot &opened : atOpen.slot) {
        if (opened.isFree() || contains(storedNow, opened))
            continue;
        // Deleted by another copy: gone here too, as it stands, or as renamed
        // here (the same place under a text that was not in the table).
        auto unchanged = std::find(result.slot.begin(), result.slot.end(), opened);
        if (unchanged == result.slot.end())
            unchanged = std::find_if(
                result.slot.begin(), result.slot.end(), [&](const BookmarkSlot &slot) {
                    // The text must be new since opening: a second bookmark of the same place that
                    // was already in the table is a different one and stays.
                    return !slot.isFree() && samePlace(slot, opened) && !contains(atOpen, slot);
                });
        if (unchanged != result.slot.end())
            *unchanged = BookmarkSlot();
    }
    // Runs after the deletions so that the slots they freed can be used. next never has to go
    // back, as each slot it passes is taken.
    size_t next = 0;
    for (const BookmarkSlot &stored : storedNow.slot) {
        if (stored.isFree() || contains(atOpen, stored))
            continue;
        while (next < result.slot.size() && !result.slot[next].isFree())
            ++next;
        if (next == result.slot.size()) {
            merged.notKept.push_back(stored);
            continue;
        }
        result.slot[next] = stored;
    }
    return merged;
}

QString notKeptMessage(const std::vector<BookmarkSlot> &notKept)
{
    QStringList texts;
    for (const BookmarkSlot &slot : notKept)
        texts.append(slot.text);
    return QStringLiteral("These bookmarks of another copy of The Orvalis could not be kept, "
                          "because all 41 places for bookmarks are taken:\r\n\r\n")
        + texts.join(QStringLiteral("\r\n"));
}

QString addCaption(const QString &roman, const QString &page)
{
    return QStringLiteral("Add BookMark to Section: ") + roman.trimmed() + QStringLiteral(", page ")
        + page.trimmed();
}

QString listCaption(const BookmarkSlot &slot)
{
    return QStringLiteral("From: ") + slot.bookName + QStringLiteral(", p ")
        + QString::number(slot.page);
}

// Letter case counts, and of two books with the same name the first is given.
std::optional<int> bookIndex(const QStringList &bookNames, const QString &bookmarkBook)
{
    const QString wanted = bookmarkBook.trimmed();
    for (int i = 0; i < int(bookNames.size()); ++i) {
        if (bookNames[i].trimmed() == wanted)
            return i;
    }
    return std::nullopt;
}

QString bookNotInLibrary(const QString &bookmarkBook)
{
    return QStringLiteral("The book of this bookmark is not in the library: ")
        + bookmarkBook.trimmed();
}

} // namespace Bookmarks
