/*
 * Checks the rules for a paragraph's note: what the box holds after the user leaves it, whether
 * its text goes into the book, which notes count as none, and how a search text becomes a pattern.
 * The first two tests run from tables: a slot ending in _data adds the rows, and Qt Test calls the
 * slot of the same name once for each. The rule functions get plain strings, so no book is opened.
 */
#include "notes/noterules.h"
#include "notes/notesearch.h"

#include <QTest>

class TestNoteRules : public QObject {
    Q_OBJECT

private slots:
    void boxNeverStaysEmpty_data();
    void boxNeverStaysEmpty();
    void onlyRealEditsAreStored_data();
    void onlyRealEditsAreStored();
    void oneCharacterOrLessIsNoNote();
    void noteSearchTextIsAPatternAsTyped();
};

void TestNoteRules::boxNeverStaysEmpty_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("kept");
    QTest::newRow("emptied") << ""
                             << " ";
    QTest::newRow("one blank") << " "
                               << " ";
    QTest::newRow("text") << "abc"
                          << "abc";
    QTest::newRow("only a line break") << "\r\n"
                                       << "\r\n";
}

void TestNoteRules::boxNeverStaysEmpty()
{
    QFETCH(QString, box);
    QFETCH(QString, kept);
    QCOMPARE(noteBoxTextAfterLeaving(box), kept);
}

void TestNoteRules::onlyRealEditsAreStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("toStore");
    // A default-built QString is null and plays the NULL note, which the table keeps apart from
    // the empty one.
    const QString null;
    QTest::newRow("cleared note becomes one blank") << "abc"
                                                    << "" << true << " ";
    QTest::newRow("blank over a note") << "abc"
                                       << " " << true << " ";
    // NULL, empty and one blank are the same to the rule, so passing through an empty box writes
    // nothing.
    QTest::newRow("NULL note, box emptied") << null << "" << false << "";
    QTest::newRow("NULL note, the rule's blank") << null << " " << false << "";
    QTest::newRow("empty note, the rule's blank") << ""
                                                  << " " << false << "";
    QTest::newRow("blank note, box emptied") << " "
                                             << "" << false << "";
    QTest::newRow("unchanged") << "abc"
                               << "abc" << false << "";
    QTest::newRow("new note") << null << "new" << true << "new";
    QTest::newRow("changed note") << "abc"
                                  << "abd" << true << "abd";
}

void TestNoteRules::onlyRealEditsAreStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, box);
    QFETCH(bool, written);
    QFETCH(QString, toStore);
    const std::optional<QString> result = noteToStore(stored, box);
    QCOMPARE(result.has_value(), written);
    // The optional may be read only when it holds a value; the comparison above has already ended
    // the test if it disagrees.
    if (written)
        QCOMPARE(*result, toStore);
}

void TestNoteRules::oneCharacterOrLessIsNoNote()
{
    QVERIFY(isNoNote(QString()));
    QVERIFY(isNoNote(QStringLiteral(" ")));
    QVERIFY(isNoNote(QStringLiteral("x")));
    QVERIFY(!isNoNote(QStringLiteral("ab")));
}

void TestNoteRules::noteSearchTextIsAPatternAsTyped()
{
    QString error;
    const auto quoted = NoteSearch::criterion(QStringLiteral(" Gideon's "), &error);
    QVERIFY(quoted);
    // The blanks around the typed word stay inside the asterisks, and the apostrophe is doubled
    // within the quoted text.
    QCOMPARE(quoted->description(), QStringLiteral("note Like '* Gideon''s *'"));
    // A bracket that is never closed makes no pattern: no criterion comes back, and the error text
    // is filled.
    QVERIFY(!NoteSearch::criterion(QStringLiteral("a[b"), &error));
    QVERIFY(!error.isEmpty());
    // The start counts from 0, so four characters come before the match; the next check shows that
    // case is ignored.
    QCOMPARE(NoteSearch::selectionStart(QStringLiteral("The light"), QStringLiteral("light")), 4);
    QCOMPARE(NoteSearch::selectionStart(QStringLiteral("Light of"), QStringLiteral("light")), 0);
}

QTEST_GUILESS_MAIN(TestNoteRules)
#include "tst_noterules.moc"
