/*
 * Checks that paragraphs held in memory by BookContents match what was stored in a book or passed
 * in. Most tests write a small book, open it with BookFile and compare the contents it returns
 * with the rows written; others build BookContents directly from Paragraph values to choose the
 * rowids or start without notes. Notes get the most attention, since they alone change after
 * loading: through setNote in memory, through writeNote of the open book, or through reloadNote
 * after the file was changed elsewhere. Paragraph indexes count from 0, while the IDs in the file
 * count from 1.
 */
#include "books/bookfile.h"
#include "testbook.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// The paragraphs as the book holds them, read back from the compact store:
// every text exactly as written, NULL apart from "", in whichever encoding
// the book's characters allow.
class TestBookContents : public QObject {
    Q_OBJECT

private slots:
    void textsReadBackAsWritten_data();
    void textsReadBackAsWritten();
    void fieldsCutInsideACharacterReadAsTheirOwnBytes();
    void notesSetAndReloadedKeepNullApartFromEmpty();
    void notesOnEveryParagraphReadBack();
    void rowsAreFoundByRowidInAnyOrder_data();
    void rowsAreFoundByRowidInAnyOrder();
    void bookAtTheFormatsLimitReadsWhole();

private:
    std::shared_ptr<BookContents> read(const std::vector<TestParagraph> &rows);
    QString bookPath() const { return m_dir.filePath(QStringLiteral("95test.mdb")); }
    // One folder serves the whole run, and every book is written to the same path in it, so a test
    // must write its own book before it opens one.
    QTemporaryDir m_dir;
};

// Returns null when the book cannot be written, opened or read; the error text is dropped. The
// contents are used after the local open result has gone, so they must not depend on the caller
// keeping the book open.
std::shared_ptr<BookContents> TestBookContents::read(const std::vector<TestParagraph> &rows)
{
    if (!writeTestBook(bookPath(), rows))
        return nullptr;
    const BookFile::OpenResult opened = BookFile::open(bookPath());
    QString error;
    return opened.book ? opened.book->contents(&error) : nullptr;
}

using Rows = std::vector<TestParagraph>;
// Lets the vector be kept in a QVariant, which the data table of Qt Test needs for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(Rows)

void TestBookContents::textsReadBackAsWritten_data()
{
    QTest::addColumn<Rows>("rows");
    // True when no character in the whole book lies past U+00FF. One such character in one field
    // is enough to make it false.
    QTest::addColumn<bool>("latin1");
    const QString null;
    const QString empty = QStringLiteral("");
    QTest::newRow("ASCII") << Rows {
        { 1, QStringLiteral("Genesis 1"), QStringLiteral("1 In the beginning"), null },
        { 1, null, QStringLiteral("2 And the earth"), QStringLiteral("a note") },
    } << true;
    // Takes in both ends of the upper part: U+00A0, the no-break space, and U+00FF, the last
    // character Latin-1 has.
    QTest::newRow("Latin-1") << Rows {
        { 1, QStringLiteral("Génesis 1"), QStringLiteral("El CORAZÓN del hombre ÿ"), null },
        { 2, null, QStringLiteral("plain"), QStringLiteral("café") },
        { 3, QStringLiteral("\u00a0"), QStringLiteral("¿Qué? «sí» ÷ ×"), null },
    } << true;
    // The first paragraph would fit Latin-1 by itself, but the second does not, and the choice is
    // made for the book as a whole. The accented letter must still read back right in the wider
    // encoding.
    QTest::newRow("Hebrew beside Latin-1") << Rows {
        { 1, QStringLiteral("Bereshit"), QStringLiteral("CORAZÓN"), null },
        { 2, QStringLiteral("בראשית"), QStringLiteral("בְּרֵאשִׁית בָּרָא אֱלֹהִים"), null },
    } << false;
    // Emoji lie outside the 16-bit range and take two QChars each, so lengths counted in
    // characters, in QChars and in UTF-8 bytes all differ. The last row has a single character
    // past Latin-1, U+0152, in its label.
    QTest::newRow("emoji and a character past Latin-1 only in a label") << Rows {
        { 1, QStringLiteral("Psalm 🌅"), QStringLiteral("light"), null },
        { 2, null, QStringLiteral("déjà vu 😀 end"), QStringLiteral("𝔄 note") },
        { 3, QStringLiteral("Œuvre"), QStringLiteral("x"), null },
    } << false;
    // A default QVariant writes a NULL page. Rows with nothing in them stand at the start and
    // among the others, where a text of length zero could be taken for its neighbour's.
    QTest::newRow("NULL and empty in every field") << Rows {
        { QVariant(), null, null, null },
        { 1, empty, empty, empty },
        { 2, empty, null, null },
        { 3, null, empty, empty },
        { QVariant(), QStringLiteral("last"), null, null },
    } << true;
    QTest::newRow("NULL and empty in a book past Latin-1") << Rows {
        { 1, empty, QStringLiteral("ש"), null },
        { 2, null, empty, empty },
        { 3, empty, null, null },
    } << false;
}

void TestBookContents::textsReadBackAsWritten()
{
    QFETCH(Rows, rows);
    QFETCH(bool, latin1);
    const std::shared_ptr<BookContents> contents = read(rows);
    QVERIFY(contents);
    QCOMPARE(contents->size(), int(rows.size()));
    QCOMPARE(contents->isLatin1(), latin1);
    for (int i = 0; i < int(rows.size()); ++i) {
        const TestParagraph &written = rows[size_t(i)];
        const QString texts[] = { written.roman, written.body, written.note };
        const TextField fields[] = { TextField::Roman, TextField::Body, TextField::Note };
        // QCOMPARE takes a null QString and an empty one as equal, so the null state is compared
        // separately, both on the text returned and through isNull.
        for (int f = 0; f < 3; ++f) {
            const QString held = contents->text(i, fields[f]);
            QCOMPARE(held, texts[f]);
            QCOMPARE(held.isNull(), texts[f].isNull());
            QCOMPARE(contents->isNull(i, fields[f]), texts[f].isNull());
            QCOMPARE(contents->isEmpty(i, fields[f]), texts[f].isEmpty());
        }
        const Paragraph whole = contents->at(i);
        // The IDs are numbered by position from 1, also for rows whose page is NULL.
        QCOMPARE(whole.id, std::optional<qint32>(i + 1));
        QCOMPARE(whole.page.has_value(), !written.page.isNull());
        if (whole.page)
            QCOMPARE(*whole.page, written.page.toInt());
        QCOMPARE(whole.body, written.body);
        QCOMPARE(whole.roman.isNull(), written.roman.isNull());
        QCOMPARE(whole.note.isNull(), written.note.isNull());
    }
}

// Each field is its own text: a label that ends in the first byte of "é" and
// a body that begins with the second read as each on its own would, not as
// one "é" across the two.
void TestBookContents::fieldsCutInsideACharacterReadAsTheirOwnBytes()
{
    QVERIFY(writeTestBook(bookPath(), { { 1, QStringLiteral("x"), QStringLiteral("y"), {} } }));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(bookPath().toUtf8().constData(), &db), SQLITE_OK);
    // The bytes C3 A9 together are "é" in UTF-8. Here C3 ends the label and A9 begins the body.
    // The cast stores the bytes as TEXT unchanged, which a book written from QStrings could not
    // contain.
    QCOMPARE(sqlite3_exec(db,
                 "UPDATE tblMain SET roman = CAST(x'6162C3' AS TEXT),"
                 " body = CAST(x'A96364' AS TEXT)",
                 nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const BookFile::OpenResult opened = BookFile::open(bookPath());
    QString error;
    const std::shared_ptr<BookContents> contents
        = opened.book ? opened.book->contents(&error) : nullptr;
    QVERIFY2(contents, qPrintable(error));
    // Half a character decodes to the replacement character U+FFFD, so the label is "ab" and that
    // character, and the body is that character and "cd".
    QCOMPARE(contents->text(0, TextField::Roman), QString::fromUtf8("ab\xC3"));
    // The literal is in two pieces because "\xA9cd" in one piece would be read as a single, longer
    // hex escape.
    QCOMPARE(contents->text(0, TextField::Body),
        QString::fromUtf8("\xA9"
                          "cd"));
}

void TestBookContents::notesSetAndReloadedKeepNullApartFromEmpty()
{
    const std::vector<TestParagraph> rows = numberedParagraphs(4);
    QVERIFY(writeTestBook(bookPath(), rows));
    const BookFile::OpenResult opened = BookFile::open(bookPath());
    QVERIFY(opened.book);
    QString error;
    const std::shared_ptr<BookContents> contents = opened.book->contents(&error);
    QVERIFY(contents);

    // In memory, as the note box sets them.
    contents->setNote(1, QStringLiteral("kept ✓"));
    // An empty note is a value of its own: it must stay apart from a note that was removed, which
    // is null. The check mark set just before is past Latin-1, in a book whose other text is plain
    // ASCII.
    contents->setNote(2, QStringLiteral(""));
    QCOMPARE(contents->text(1, TextField::Note), QStringLiteral("kept ✓"));
    QVERIFY(!contents->isNull(2, TextField::Note));
    QVERIFY(contents->isEmpty(2, TextField::Note));
    QVERIFY(!contents->text(2, TextField::Note).isNull());
    contents->setNote(1, QString());
    QVERIFY(contents->text(1, TextField::Note).isNull());
    QVERIFY(contents->isNull(1, TextField::Note));

    // Written through the book, then changed by another copy of the program.
    QVERIFY(opened.book->writeNote(contents->rowid(0), QStringLiteral("mine"), &error));
    // One call of the book's writeNote changes both the contents in memory, read here, and the
    // file, read on the next line.
    QCOMPARE(contents->text(0, TextField::Note), QStringLiteral("mine"));
    QCOMPARE(readNote(bookPath(), 1), QVariant(QStringLiteral("mine")));
    // These calls go to the file by ID, past the open book, so the contents still hold the old
    // notes until reloadNote. IDs 1 and 4 are the indexes 0 and 3.
    QVERIFY(writeNote(bookPath(), 1, QStringLiteral("")));
    QVERIFY(writeNote(bookPath(), 4, QStringLiteral("theirs אֱ")));
    QVERIFY(opened.book->reloadNote(*contents, contents->rowid(0)));
    QVERIFY(opened.book->reloadNote(*contents, contents->rowid(3)));
    QVERIFY(!contents->text(0, TextField::Note).isNull());
    QVERIFY(contents->text(0, TextField::Note).isEmpty());
    QCOMPARE(contents->text(3, TextField::Note), QStringLiteral("theirs אֱ"));
    // This paragraph has no note in the file, and reloading must give null, not an empty text.
    QVERIFY(opened.book->reloadNote(*contents, contents->rowid(1)));
    QVERIFY(contents->text(1, TextField::Note).isNull());
}

// A book whose every paragraph has a note, read so and written so.
void TestBookContents::notesOnEveryParagraphReadBack()
{
    std::vector<TestParagraph> rows = numberedParagraphs(40);
    // Every fifth note is empty: 8 of the 40, at 0, 5, 10 and so on. The other 32 have text, and
    // none is null.
    for (int i = 0; i < 40; ++i)
        rows[size_t(i)].note = i % 5 == 0 ? QStringLiteral("") : QStringLiteral("note %1").arg(i);
    const std::shared_ptr<BookContents> noted = read(rows);
    QVERIFY(noted);
    for (int i = 0; i < 40; ++i) {
        QCOMPARE(noted->text(i, TextField::Note), rows[size_t(i)].note);
        QVERIFY(!noted->isNull(i, TextField::Note));
    }
    // Removes a note with text and fills one that was empty, since 10 is a multiple of 5.
    noted->setNote(7, QString());
    noted->setNote(10, QStringLiteral("changed"));
    QVERIFY(noted->isNull(7, TextField::Note));
    QCOMPARE(noted->text(10, TextField::Note), QStringLiteral("changed"));

    // Notes added one by one to a book that had none.
    std::vector<Paragraph> paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs.push_back({ i + 1, i + 1, 1, QString(), QStringLiteral("body"), QString() });
    BookContents contents(paragraphs);
    // Going from the last paragraph to the first, each note is put ahead of those already there,
    // so a store that only appends would mix them up.
    for (int i = 39; i >= 0; --i)
        contents.setNote(i, QStringLiteral("added %1").arg(i));
    // Removing the first note must leave the other 39 with their own paragraphs.
    contents.setNote(0, QString());
    QVERIFY(contents.text(0, TextField::Note).isNull());
    for (int i = 1; i < 40; ++i)
        QCOMPARE(contents.text(i, TextField::Note), QStringLiteral("added %1").arg(i));
}

void TestBookContents::rowsAreFoundByRowidInAnyOrder_data()
{
    QTest::addColumn<QList<qint64>>("rowids");
    QTest::addColumn<QList<qint64>>("absent");
    // The last rowid does not fit in 32 bits, and the absent one just below it would be found by a
    // search that stops at the nearest.
    QTest::newRow("ascending with gaps")
        << QList<qint64> { 2, 5, 9, 1000000000000 } << QList<qint64> { 0, 1, 3, 10, 999999999999 };
    // Rowids may be negative and in no order, so a search by halves over the paragraphs as they
    // stand would miss some.
    QTest::newRow("out of order") << QList<qint64> { 7, 3, 11, -4, 5 }
                                  << QList<qint64> { 0, 4, 6, 12, -3 };
    // The first pair ascends and the rest does not: looking at the start alone would take this
    // list for a sorted one.
    QTest::newRow("descending after the first two")
        << QList<qint64> { 1, 8, 6, 2 } << QList<qint64> { 3, 7, 9 };
}

void TestBookContents::rowsAreFoundByRowidInAnyOrder()
{
    QFETCH(QList<qint64>, rowids);
    QFETCH(QList<qint64>, absent);
    std::vector<Paragraph> paragraphs;
    // The body repeats the rowid, which shows that the index found leads to the text of the same
    // row.
    for (qint64 rowid : rowids)
        paragraphs.push_back({ rowid, 1, 1, QString(), QString::number(rowid), QString() });
    const BookContents contents(paragraphs);
    for (int i = 0; i < rowids.size(); ++i) {
        // The index is the place in the given order, not the sorted one: in 7, 3, 11, -4, 5 the
        // rowid -4 is at index 3.
        QCOMPARE(contents.indexOfRowid(rowids[i]), i);
        QCOMPARE(contents.text(i, TextField::Body), QString::number(rowids[i]));
        QCOMPARE(contents.rowid(i), rowids[i]);
    }
    for (qint64 rowid : absent)
        QCOMPARE(contents.indexOfRowid(rowid), -1);
}

// 32,767 paragraphs, the most a book's 16-bit IDs number.
void TestBookContents::bookAtTheFormatsLimitReadsWhole()
{
    const int count = 32767;
    // Ten paragraphs to a page and a label on every hundredth: index 99 is on page 10, index 100
    // on page 11, and the last index, 32766, on page 3277.
    std::vector<TestParagraph> rows = numberedParagraphs(count, 10, 100);
    rows[size_t(count - 1)].note = QStringLiteral("the last note");
    const std::shared_ptr<BookContents> contents = read(rows);
    QVERIFY(contents);
    QCOMPARE(contents->size(), count);
    // Picks the ends, the middle and both sides of a label instead of all 32,767 rows.
    for (int i : { 0, 1, 99, 100, 16383, count - 2, count - 1 }) {
        QCOMPARE(contents->id(i), std::optional<qint32>(i + 1));
        QCOMPARE(contents->page(i), std::optional<qint32>(1 + i / 10));
        QCOMPARE(contents->text(i, TextField::Body), QStringLiteral("Paragraph %1").arg(i + 1));
        QCOMPARE(contents->text(i, TextField::Roman).isNull(), i % 100 != 0);
        QCOMPARE(contents->indexOfRowid(contents->rowid(i)), i);
    }
    QCOMPARE(contents->text(100, TextField::Roman), QStringLiteral("Section 2"));
    QCOMPARE(contents->text(count - 1, TextField::Note), QStringLiteral("the last note"));
    // The paragraph before the last has no note; the single note in the book must not be given to
    // its neighbour.
    QVERIFY(contents->text(count - 2, TextField::Note).isNull());
}

QTEST_GUILESS_MAIN(TestBookContents)
#include "tst_bookcontents.moc"
