#pragma once

#include "settings/bookmarktable.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The bookmark commands' rules, apart from their windows. A slot is used when
// its text is not empty; the used slots in increasing slot number are the
// bookmarks in their order, as the menu and the editor list them.
namespace Bookmarks {

// Add fills only slots 0 to 39, although the table has 41.
constexpr int AddableSlots = 40;

std::vector<int> usedSlots(const BookmarkTable &table);
// The first free slot among 0 to 39; nothing when all 40 are used.
std::optional<int> firstFreeSlotForAdd(const BookmarkTable &table);

// What Add is given: the add dialog's box and the current row and book.
struct AddRequest {
    QString description; // as typed
    std::optional<qint32> id;
    std::optional<qint32> page;
    QString bookName;
    QString databaseName; // without folder
};

enum class AddOutcome {
    Added, // the slot holds the bookmark
    BlankDescription, // blanks only: trimmed to nothing, so the slot stays free
    NoDescription, // an empty box: refused, the dialog stays open
    NoFreeSlot, // 40 bookmarks already: refused
    DoesNotFit, // ID or page outside -32768..32767, or no ID: refused
};
struct AddResult {
    AddOutcome outcome;
    int slot = -1; // for Added and BlankDescription
};
// Fills the first free slot; the table is unchanged unless something is added.
//   "  Psalm 23  " -> slot text "Psalm 23";  "   " -> BlankDescription;  "" -> NoDescription
AddResult add(BookmarkTable &table, const AddRequest &request);
// The refusal to show for an outcome; nothing for Added and BlankDescription.
std::optional<QString> refusalMessage(AddOutcome outcome);

// Delete in the editor: clears the slot, then moves the used slots together
// at the front in their order; every other slot is free with empty texts and
// zero numbers.
void remove(BookmarkTable &table, int slot);
BookmarkTable compacted(const BookmarkTable &table);

// The table to write back when the editor's Ok or Go to hands back `edited`,
// a working copy of `atOpen`, while the store now holds `storedNow`: the
// edited table, less every bookmark that another copy of the program deleted
// from the store since the editor opened (a used slot of atOpen found nowhere
// in storedNow, also when it was renamed here), plus every bookmark another
// copy added (a used slot of storedNow found nowhere in atOpen), in the first
// free slots, in their order. Those that find no free slot are notKept.
//   atOpen a b c, edited b c, storedNow a c d  -> c d  (a deleted here, b there)
struct MergedBookmarks {
    BookmarkTable table;
    std::vector<BookmarkSlot> notKept;
};
MergedBookmarks keepingOthersChanges(
    const BookmarkTable &edited, const BookmarkTable &atOpen, const BookmarkTable &storedNow);
// What the reader is told of the bookmarks that found no free slot:
// "These bookmarks of another copy of The Orvalis could not be kept, because
// all 41 places for bookmarks are taken: ..." and one description a line.
QString notKeptMessage(const std::vector<BookmarkSlot> &notKept);

// The add dialog's caption, from the current row's section label and page:
//   ("Genesis ", "12")  -> "Add BookMark to Section: Genesis, page 12"
//   ("", "12")          -> "Add BookMark to Section: , page 12"
QString addCaption(const QString &roman, const QString &page);
// The editor's caption for a clicked bookmark:
//   book "King James", page 12 -> "From: King James, p 12"
QString listCaption(const BookmarkSlot &slot);

// The book a bookmark leads to: the first of the library's names equal to
// the bookmark's book, outer blanks ignored on both sides; nothing when none is.
std::optional<int> bookIndex(const QStringList &bookNames, const QString &bookmarkBook);
// What going to a bookmark says when no book of the library has its name:
//   " King James " -> "The book of this bookmark is not in the library: King James"
QString bookNotInLibrary(const QString &bookmarkBook);

} // namespace Bookmarks
