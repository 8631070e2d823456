/*
 * Calls the Bookmarks functions on tables built in memory, with no settings file or window behind
 * them. Add and remove change the table they are given in place, so the tests keep a copy
 * beforehand where they need to show that nothing changed. The merge tests work with three tables:
 * the one the editor opened with, the one as edited here, and the one another copy has stored
 * since. Ids and pages are picked so that a slot can be traced back to where it came from after it
 * has moved.
 */
#include "settings/bookmarkrules.h"

#include <QTest>

// The bookmark table's rules: which slot Add takes, what it refuses, how
// Delete moves the used slots together, and the captions.
class TestBookmarkRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first to build the rows, then the slot of the same name
    // once for each row, so the two names must change together.
    void addTakesTheFirstFreeSlot_data();
    void addTakesTheFirstFreeSlot();
    void fortiethAddSucceedsAndTheFortyFirstIsRefused();
    void deleteMovesTheUsedSlotsTogether();
    void editorKeepsWhatAnotherCopyAdded();
    void aDeletionInEitherCopyStands();
    void bookmarksThatFindNoSlotAreNamed();
    void captions_data();
    void captions();
    void bookIsFoundByNameAmongAllBooks();
};

namespace {
// The id is 32 bits wide here but 16 bits in a slot, so a test can ask for a value that does not
// fit. The fields are filled by position and must keep this order.
Bookmarks::AddRequest request(const QString &text, qint32 id = 7, std::optional<qint32> page = 3)
{
    return { text, id, page, QStringLiteral("King James"), QStringLiteral("95kjv.mdb") };
}

// Text s goes to slot s with id 100 + s, so an id of 103 still says "came from slot 3" after a
// move. An empty text makes a free slot even though its id and page are filled in. The list may
// not be longer than the table.
BookmarkTable withTexts(const QStringList &texts)
{
    BookmarkTable table;
    for (int s = 0; s < texts.size(); ++s) {
        table.slot[size_t(s)].text = texts[s];
        table.slot[size_t(s)].id = qint16(100 + s);
        table.slot[size_t(s)].page = qint16(s);
    }
    return table;
}
} // namespace

void TestBookmarkRules::addTakesTheFirstFreeSlot_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint32>("id");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("stored");
    using O = Bookmarks::AddOutcome;
    QTest::newRow("first bookmark")
        << QStringList() << "Psalm 23" << 7 << int(O::Added) << 0 << "Psalm 23";
    QTest::newRow("trimmed on Add")
        << QStringList() << "  Psalm 23  " << 7 << int(O::Added) << 0 << "Psalm 23";
    QTest::newRow("an emptied slot is refilled first")
        << QStringList({ "a", "", "c" }) << "new" << 7 << int(O::Added) << 1 << "new";
    // A blank description still reports the slot it would have used, here 1 as "a" holds 0. An
    // empty one is refused with slot -1.
    QTest::newRow("blanks only pass but store nothing")
        << QStringList({ "a" }) << "   " << 7 << int(O::BlankDescription) << 1 << "";
    QTest::newRow("an empty box is refused")
        << QStringList({ "a" }) << "" << 7 << int(O::NoDescription) << -1 << "";
    // The largest 16-bit value is 32767, so 40000 cannot be stored as an ID and must not be
    // wrapped to a negative one.
    QTest::newRow("an ID beyond 16 bits is refused")
        << QStringList() << "far" << 40000 << int(O::DoesNotFit) << -1 << "";
}

void TestBookmarkRules::addTakesTheFirstFreeSlot()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    QFETCH(qint32, id);
    QFETCH(int, outcome);
    QFETCH(int, slot);
    QFETCH(QString, stored);
    BookmarkTable table = withTexts(before);
    const BookmarkTable original = table;
    const Bookmarks::AddResult result = Bookmarks::add(table, request(typed, id));
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.slot, slot);
    // A refusal may carry slot -1, so this branch has to return before the slot is used as an
    // index below.
    if (outcome != int(Bookmarks::AddOutcome::Added)) {
        QVERIFY(table == original);
        // Blanks only are turned down silently; the other refusals in these rows must bring a
        // message.
        QCOMPARE(Bookmarks::refusalMessage(result.outcome).has_value(),
            outcome != int(Bookmarks::AddOutcome::BlankDescription));
        return;
    }
    const BookmarkSlot &filled = table.slot[size_t(slot)];
    QCOMPARE(filled.text, stored);
    // Rows that end in Added all pass id 7 and the default page 3. In the refill row slot 1 held
    // id 101 and page 1 before, so this also shows that nothing of the emptied slot survives.
    QCOMPARE(filled.id, qint16(7));
    QCOMPARE(filled.page, qint16(3));
    QCOMPARE(filled.bookName, QStringLiteral("King James"));
    QCOMPARE(filled.databaseName, QStringLiteral("95kjv.mdb"));
}

void TestBookmarkRules::fortiethAddSucceedsAndTheFortyFirstIsRefused()
{
    BookmarkTable table;
    // Add number n lands in slot n - 1. All forty share id 7, so an equal id is no reason to
    // refuse.
    for (int n = 1; n <= 40; ++n)
        QCOMPARE(Bookmarks::add(table, request(QString::number(n))).slot, n - 1);
    // The table has 41 slots, but Add fills only 0 to 39. The next call is refused although slot
    // 40 is free.
    QVERIFY(table.slot[40].isFree());
    const BookmarkTable full = table;
    QCOMPARE(Bookmarks::add(table, request(QStringLiteral("41"))).outcome,
        Bookmarks::AddOutcome::NoFreeSlot);
    QVERIFY(table == full);
    QCOMPARE(*Bookmarks::refusalMessage(Bookmarks::AddOutcome::NoFreeSlot),
        QStringLiteral("There are no more free spaces for your bookmarks. Use the BOOKMARK menu "
                       "to delete one."));
    QCOMPARE(*Bookmarks::refusalMessage(Bookmarks::AddOutcome::NoDescription),
        QStringLiteral("Please enter a description for this paragraph's bookmark."));
    // Page 70000 would not fit 16 bits either, so two reasons to refuse apply at once and their
    // order is what is checked.
    QCOMPARE(Bookmarks::add(table, request(QStringLiteral("page too far"), 7, 70000)).outcome,
        Bookmarks::AddOutcome::NoFreeSlot); // a full table is told first

    // Slot 40, filled some other way, is a bookmark like the others.
    table.slot[40].text = QStringLiteral("forty-first");
    QCOMPARE(Bookmarks::usedSlots(table).size(), size_t(41));
}

// Before: a, b, a gap, d, e in slots 0 to 4 and "last" in 40. Removing slot 1 closes the older gap
// at 2 as well and pulls slot 40 down, which gives a, d, e, last in slots 0 to 3.
void TestBookmarkRules::deleteMovesTheUsedSlotsTogether()
{
    BookmarkTable table = withTexts({ "a", "b", "", "d", "e" });
    table.slot[40].text = QStringLiteral("last");
    Bookmarks::remove(table, 1);
    QCOMPARE(Bookmarks::usedSlots(table), (std::vector<int> { 0, 1, 2, 3 }));
    QCOMPARE(table.slot[1].text, QStringLiteral("d"));
    QCOMPARE(table.slot[1].id, qint16(103)); // every field goes with its slot
    QCOMPARE(table.slot[3].text, QStringLiteral("last"));
    // Slot 4 had id 104 and page 4. A vacated slot must go back to the default in every field, not
    // merely lose its text.
    QVERIFY(table.slot[4] == BookmarkSlot());
    QVERIFY(table.slot[40] == BookmarkSlot());
}

void TestBookmarkRules::editorKeepsWhatAnotherCopyAdded()
{
    const BookmarkTable atOpen = withTexts({ "a", "b", "c" });
    BookmarkTable edited = atOpen;
    Bookmarks::remove(edited, 0); // b, c
    BookmarkTable storedNow = withTexts({ "a", "b", "c", "theirs" });
    // The helper would give 103; 77 occurs nowhere else in these tables, so finding it in the
    // result shows that the other copy's entry was taken over with its id.
    storedNow.slot[3].id = 77;
    const Bookmarks::MergedBookmarks kept
        = Bookmarks::keepingOthersChanges(edited, atOpen, storedNow);
    QCOMPARE(kept.table.slot[0].text, QStringLiteral("b"));
    QCOMPARE(kept.table.slot[1].text, QStringLiteral("c"));
    QCOMPARE(kept.table.slot[2].text, QStringLiteral("theirs"));
    QCOMPARE(kept.table.slot[2].id, qint16(77));
    QCOMPARE(Bookmarks::usedSlots(kept.table).size(), size_t(3)); // "a" stays deleted
    QVERIFY(kept.notKept.empty());
    // When the stored table has not changed since the editor opened, the merge returns the edited
    // table exactly.
    QVERIFY(Bookmarks::keepingOthersChanges(edited, atOpen, atOpen).table == edited);
}

// Another copy deleted "b" and added "d": b stays deleted here, as it was,
// or as this copy renamed it; "a", deleted here, stays deleted too.
void TestBookmarkRules::aDeletionInEitherCopyStands()
{
    const BookmarkTable atOpen = withTexts({ "a", "b", "c" });
    BookmarkTable storedNow = withTexts({ "a", "c", "d" });
    // The helper gave this "c" id 101 and page 1. Copying the opened entry restores 102 and 2, so
    // it is the same bookmark moved up by the deletion and not a new one.
    storedNow.slot[1] = atOpen.slot[2];
    storedNow.slot[2].id = 88;

    BookmarkTable edited = atOpen;
    Bookmarks::remove(edited, 0); // b, c
    // Edited holds b and c in slots 0 and 1. Dropping b frees slot 0 and c stays in 1, so the gap
    // is filled rather than closed.
    Bookmarks::MergedBookmarks merged = Bookmarks::keepingOthersChanges(edited, atOpen, storedNow);
    QStringList texts;
    for (int slot : Bookmarks::usedSlots(merged.table))
        texts.append(merged.table.slot[size_t(slot)].text);
    QCOMPARE(texts, (QStringList { "d", "c" })); // d takes the first free slot

    edited = atOpen;
    // Only the text differs from the opened "b". The deletion still wins over the new name, and
    // slot 1 goes to "d".
    edited.slot[1].text = QStringLiteral("b renamed"); // Update, here
    merged = Bookmarks::keepingOthersChanges(edited, atOpen, storedNow);
    texts.clear();
    for (int slot : Bookmarks::usedSlots(merged.table))
        texts.append(merged.table.slot[size_t(slot)].text);
    QCOMPARE(texts, (QStringList { "a", "d", "c" }));
}

// 41 slots used across two copies: this one had 30 when its editor opened;
// the other then deleted one of them and added 12. Ok keeps all 12 and lets
// the deletion stand.
void TestBookmarkRules::bookmarksThatFindNoSlotAreNamed()
{
    BookmarkTable atOpen;
    for (int i = 0; i < 30; ++i) {
        atOpen.slot[size_t(i)].text = QStringLiteral("ours %1").arg(i);
        atOpen.slot[size_t(i)].id = qint16(i + 1);
    }
    BookmarkTable storedNow = atOpen;
    Bookmarks::remove(storedNow, 5);
    for (int i = 0; i < 12; ++i) {
        // Removing slot 5 moved 6 to 29 down by one, so 29 is the first free slot and the twelve
        // new ones end exactly in slot 40, which Add itself would not fill.
        storedNow.slot[size_t(29 + i)].text = QStringLiteral("theirs %1").arg(i);
        storedNow.slot[size_t(29 + i)].id = qint16(200 + i);
    }
    // The opened table is passed as the edited one too: this editor changed nothing, and all
    // differences come from the other copy.
    const Bookmarks::MergedBookmarks merged
        = Bookmarks::keepingOthersChanges(atOpen, atOpen, storedNow);
    QVERIFY(merged.notKept.empty());
    QStringList texts;
    for (int slot : Bookmarks::usedSlots(merged.table))
        texts.append(merged.table.slot[size_t(slot)].text);
    // 30 less the deleted one plus 12 makes 41, so every slot is used and a position in this list
    // equals its slot number.
    QCOMPARE(texts.size(), 41);
    QVERIFY(!texts.contains(QStringLiteral("ours 5")));
    QCOMPARE(texts[5], QStringLiteral("theirs 0")); // in the slot "ours 5" left free
    QCOMPARE(texts.mid(30),
        QStringList({ "theirs 1", "theirs 2", "theirs 3", "theirs 4", "theirs 5", "theirs 6",
            "theirs 7", "theirs 8", "theirs 9", "theirs 10", "theirs 11" }));

    // Two equal bookmarks here, one of them deleted there: which one cannot
    // be told, so both stay, and the last of theirs finds no slot.
    atOpen.slot[1] = atOpen.slot[0];
    storedNow = atOpen;
    Bookmarks::remove(storedNow, 1);
    for (int i = 0; i < 12; ++i) {
        storedNow.slot[size_t(29 + i)].text = QStringLiteral("theirs %1").arg(i);
        storedNow.slot[size_t(29 + i)].id = qint16(200 + i);
    }
    // All 30 stay here, leaving slots 30 to 40 free. Those eleven take "theirs 0" to "theirs 10",
    // and "theirs 11" comes back in notKept.
    const Bookmarks::MergedBookmarks full
        = Bookmarks::keepingOthersChanges(atOpen, atOpen, storedNow);
    QCOMPARE(Bookmarks::usedSlots(full.table).size(), size_t(41));
    QCOMPARE(full.notKept.size(), size_t(1));
    QCOMPARE(full.notKept[0].text, QStringLiteral("theirs 11"));
    // Slots 39 and 40 hold "theirs 10" and "theirs 11", as the first of theirs went to 29. The
    // message lists the bookmarks it is given, one to a line.
    QCOMPARE(Bookmarks::notKeptMessage({ storedNow.slot[39], storedNow.slot[40] }),
        QStringLiteral("These bookmarks of another copy of The Orvalis could not be kept, "
                       "because all 41 places for bookmarks are taken:\r\n\r\n"
                       "theirs 10\r\ntheirs 11"));
}

void TestBookmarkRules::captions_data()
{
    QTest::addColumn<QString>("roman");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    // Blanks around both the section and the page are trimmed. An empty section keeps its place in
    // the caption, as the next row shows.
    QTest::newRow("section start") << " Genesis "
                                   << " 12 "
                                   << "Add BookMark to Section: Genesis, page 12";
    QTest::newRow("no section") << ""
                                << "12"
                                << "Add BookMark to Section: , page 12";
}

void TestBookmarkRules::captions()
{
    QFETCH(QString, roman);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QCOMPARE(Bookmarks::addCaption(roman, page), caption);

    // This part uses no row data: the list caption is built from the slot's book name and page,
    // and its empty text does not matter.
    BookmarkSlot slot;
    slot.bookName = QStringLiteral("King James");
    slot.page = 12;
    QCOMPARE(Bookmarks::listCaption(slot), QStringLiteral("From: King James, p 12"));
}

// Names are compared with outer blanks removed on both sides, and the first match wins: "Twin"
// stands at 3 and 5, so 3 is returned. The whole name must match, or "Book 40" could stop at "Book
// 4".
void TestBookmarkRules::bookIsFoundByNameAmongAllBooks()
{
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names << QStringLiteral("Book %1").arg(i);
    names[3] = QStringLiteral(" Twin ");
    names[5] = QStringLiteral("Twin");
    QCOMPARE(Bookmarks::bookIndex(names, QStringLiteral("Twin  ")), 3);
    QCOMPARE(Bookmarks::bookIndex(names, QStringLiteral("Book 39")), 39);
    // Past the 40th book as well: a library holds up to 50.
    QCOMPARE(Bookmarks::bookIndex(names, QStringLiteral("Book 40")), 40);
    QCOMPARE(Bookmarks::bookIndex(names, QStringLiteral("Book 49")), 49);
    QCOMPARE(Bookmarks::bookIndex(names, QStringLiteral("Gone")), std::nullopt);
}

// Starts a QCoreApplication only, so the test runs without a display. The class is declared in a
// .cpp, which is why its moc file is included after it.
QTEST_GUILESS_MAIN(TestBookmarkRules)
#include "tst_bookmarkrules.moc"
