/*
 * Drives the copy command through the running program and compares the clipboard with the selected
 * text followed by a line that names book, place and printed page. init() writes two small books,
 * the test starts the program on them, and cleanup() closes it, so each data row gets a program of
 * its own. The books differ in what the reference can be built from: leading verse numbers in one,
 * section titles alone in the other.
 */
#include "application.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "referencedcopycommand.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

// Edit, "Copy &with Reference" in the whole program, on a book whose
// paragraphs begin with verse numbers and on one whose paragraphs do not.
class TestCopyWithReference : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiesWithTheReference_data();
    void copiesWithTheReference();

private:
    TestProgramFolder m_folder;
    // Declared after m_folder, so it is destroyed first, while the folder object still exists.
    std::unique_ptr<Application> m_app;
};

void TestCopyWithReference::init()
{
    m_folder.reset();
    TestBookSettings verses;
    verses.name = QStringLiteral("Verse Book");
    verses.sectionsToShow = 3;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95verses.mdb")),
        { { 1, QStringLiteral("Genesis 1"), QStringLiteral("1 In the beginning"), {} },
            { 1, {}, QStringLiteral("2 And the earth was without form"), {} },
            { 2, QStringLiteral("Genesis 2"), QStringLiteral("1 Thus the heavens"), {} },
            { 2, {}, QStringLiteral("2 And on the seventh day"), {} } },
        verses));
    TestBookSettings plain;
    plain.name = QStringLiteral("Plain Book");
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95zplain.mdb")),
        { { 7, QStringLiteral("Chapter One"), QStringLiteral("It was a dark night."), {} },
            { 8, {}, QStringLiteral("The wind rose."), {} } },
        plain));
}

void TestCopyWithReference::cleanup()
{
    // m_app is still null when init() failed or the program did not start; cleanup() runs then
    // too.
    if (m_app)
        m_app->mainWindow()->close();
    m_app.reset();
}

void TestCopyWithReference::copiesWithTheReference_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("firstId"); // of the page shown
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<QString>("copied");

    QTest::newRow("a selection in the second verse")
        << 0 << 1 << QStringLiteral("the earth")
        << QStringLiteral("the earth\n— Verse Book, Genesis 1:2, p. 1");
    // The page begins at paragraph 2, Genesis 1:2, but "seventh" stands in paragraph 4, so the
    // reference must come from the selection: 2:2 on printed page 2.
    QTest::newRow("a selection in a section the page does not begin with")
        << 0 << 2 << QStringLiteral("seventh")
        << QStringLiteral("seventh\n— Verse Book, Genesis 2:2, p. 2");
    // Only paragraphs 3 and 4 are left to show here; without a selection the reference is that of
    // the first, Genesis 2:1.
    QTest::newRow("the whole page when nothing is selected")
        << 0 << 3 << QString()
        << QStringLiteral("1 Thus the heavens\n\n2 And on the seventh day\n"
                          "— Verse Book, Genesis 2:1, p. 2");
    // Paragraph 2 has no title, so "Chapter One" carries over from paragraph 1, while printed page
    // 8 is its own.
    QTest::newRow("a book without verse numbers names the section")
        << 1 << 1 << QStringLiteral("wind")
        << QStringLiteral("wind\n— Plain Book, Chapter One, p. 8");
}

void TestCopyWithReference::copiesWithTheReference()
{
    QFETCH(int, book);
    QFETCH(int, firstId);
    QFETCH(QString, selected);
    QFETCH(QString, copied);
    m_app = m_folder.start();
    QVERIFY(m_app);
    MainWindow *main = m_app->mainWindow();
    main->DoBookChange(book);
    main->dataMain().find(DataSource::Find::First, Criterion::idEquals(firstId));
    auto *page = main->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    QTextCursor cursor(page->document());
    if (!selected.isEmpty()) {
        // An index into the plain text serves as a cursor position, because a paragraph break
        // counts as one character in both.
        const qsizetype at = page->toPlainText().indexOf(selected);
        QVERIFY(at >= 0);
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + selected.size()), QTextCursor::KeepAnchor);
    }
    // Set even when nothing is to be selected: the fresh cursor at position 0 then clears whatever
    // selection the page had.
    page->setTextCursor(cursor);
    main->menu().copyWithReference->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

QTEST_MAIN(TestCopyWithReference)
#include "tst_copywithreference.moc"
