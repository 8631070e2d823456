/*
 * Runs queries through the dialog of the running program and checks which paragraphs they select,
 * what is reported, and what the dialog and the main window keep afterwards. Tests open the dialog
 * from the main window, fill its boxes by number and press one of its buttons; resultIds() and
 * firstParagraph() then read the data source and the page. The expected IDs are counted by hand
 * from the small book that init() writes, so a change to its texts or their order changes the
 * expectations. A dialog that closes or reloads is deleted later, which is why
 * runDeferredDeletes() comes before checks that it is gone.
 */
#include "application.h"
#include "books/datasource.h"
#include "headerswindow.h"
#include "mainwindow.h"
#include "querydialog.h"
#include "searchtools.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString NoParagraphs = QStringLiteral(
    "There were no paragraphs with the text you chose. Try other text, or less text.");

// Hand-counted: apple 1 2 7, banana 1 3 5, cherry 2 3 4, twelve 9 to 20.
const QStringList Bodies = {
    QStringLiteral("apple banana"), // 1
    QStringLiteral("apple cherry"), // 2
    QStringLiteral("banana cherry"), // 3
    QStringLiteral("cherry only"), // 4
    QStringLiteral("banana split"), // 5
    QStringLiteral("Gideon's \"band\" plays"), // 6
    QStringLiteral("apple tart and tea"), // 7
    QStringLiteral("tartan rug"), // 8
};
// These rows follow the eight texts above, so "twelve n" has the ID 8 + n and the whole book has
// 20 rows.
constexpr int TwelveRows = 12;

using IdList = QList<int>;

} // namespace

// The query dialog and query mode in the real program, on a small book.
class TestQuery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectsTheMatchingParagraphs_data();
    void selectsTheMatchingParagraphs();
    void countReportIsExact_data();
    void countReportIsExact();
    void emptyFirstTermIsRefused();
    void emptyResultReturnsToTheWholeBook();
    void illFormedPatternReportsAndStaysUsable_data();
    void illFormedPatternReportsAndStaysUsable();
    void clearFormCancelAndReopen();
    void termBoxSelectsItsTextOnFocus();
    void keepsItselfInFrontByReloading();
    void unQueryReturnsToTheFirstParagraph();
    void unQueryRefillsTheSectionListNarrowedByABookChange();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    SearchTools &search() const { return *m_app->search(); }
    // Lets the posted events run before the pointer is read, so the tests work with a dialog that
    // is already up.
    QueryDialog *open()
    {
        main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
        QCoreApplication::processEvents();
        return search().queryDialog();
    }
    // Boxes are numbered 0 to 6. The box is looked up in the current dialog at each call, so the
    // helper still works after the dialog has replaced itself; a kept pointer would not.
    QLineEdit *term(int k) const
    {
        return search().queryDialog()->findChild<QLineEdit *>(
            QStringLiteral("txtQuery(%1)").arg(k));
    }
    // Connectors are numbered 0 to 5; connector k stands before box k + 1, so number 5 belongs to
    // the last box.
    QComboBox *connector(int k) const
    {
        return search().queryDialog()->findChild<QComboBox *>(
            QStringLiteral("cboAndOr(%1)").arg(k));
    }
    QCheckBox *headerOption() const
    {
        return search().queryDialog()->findChild<QCheckBox *>(QStringLiteral("chkHeader"));
    }
    // Button 0 runs the query, 1 clears the form and 2 cancels. The search begins at the dialog
    // because the main window has buttons with the same names and other effects.
    void pressInDialog(int index) const
    {
        search()
            .queryDialog()
            ->findChild<QPushButton *>(QStringLiteral("cmdQuery(%1)").arg(index))
            ->click();
    }
    // Reads the rows by index without calling a move, so the page and the current row can still be
    // checked afterwards. hasRowAt() is asked first because idAt() is dereferenced without a
    // check.
    IdList resultIds() const
    {
        IdList ids;
        const DataSource &source = main()->dataMain();
        for (int i = 0; source.hasRowAt(i); ++i)
            ids.append(*source.idAt(i));
        return ids;
    }
    // Returns the first line of the page, which is the whole first paragraph because the texts of
    // this book have no line breaks.
    QString firstParagraph() const
    {
        return main()
            ->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))
            ->toPlainText()
            .section(u'\n', 0, 0);
    }
    static void runDeferredDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The folder is declared before the program, so that the program is destroyed first and the
    // prompts outlive it.
    TestProgramFolder m_folder;
    ScriptedPrompts &m_prompts = m_folder.prompts;
    std::unique_ptr<Application> m_app;
};

// Builds the book row by row: the eight texts, then "twelve 1" to "twelve 12". The second field is
// filled only in the first row of either group, which makes two sections, "I" and "II". The first
// field jumps from 8 to 11 between the groups, while the IDs go on from 8 to 9.
void TestQuery::init()
{
    std::vector<TestParagraph> rows;
    for (int i = 0; i < Bodies.size(); ++i)
        rows.push_back({ 1 + i, i == 0 ? QStringLiteral("I") : QString(), Bodies[i], QString() });
    for (int i = 1; i <= TwelveRows; ++i)
        rows.push_back({ 10 + i, i == 1 ? QStringLiteral("II") : QString(),
            QStringLiteral("twelve %1").arg(i), QString() });
    TestBookSettings settings;
    settings.name = QStringLiteral("Fruit");
    settings.sectionsToShow = 2;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95fruit.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
}

void TestQuery::cleanup()
{
    m_app.reset();
    m_folder.reset();
}

void TestQuery::selectsTheMatchingParagraphs_data()
{
    QTest::addColumn<QStringList>("terms"); // boxes 0 to 6
    QTest::addColumn<QString>("connectors"); // 6 letters, A AND, O OR
    QTest::addColumn<IdList>("ids");

    // Stands for an empty box, to keep the rows of seven terms readable.
    const QString e;
    const QString allAnd = QStringLiteral("AAAAAA");
    QTest::newRow("one term") << QStringList { "cherry", e, e, e, e, e, e } << allAnd
                              << IdList { 2, 3, 4 };
    // Apple and banana meet in paragraph 1, and cherry adds 2, 3 and 4. Read the other way, apple
    // and (banana or cherry), the result would be 1 and 2 only.
    QTest::newRow("a AND b OR c is (a and b) or c") << QStringList { "apple", "banana", "cherry", e,
        e, e, e } << "AOAAAA" << IdList { 1, 2, 3, 4 };
    // Banana and cherry meet in paragraph 3, and apple adds 1, 2 and 7. Grouped from the left, the
    // result would be 2 and 3.
    QTest::newRow("a OR b AND c is a or (b and c)") << QStringList { "apple", "banana", "cherry", e,
        e, e, e } << "OAAAAA" << IdList { 1, 2, 3, 7 };
    QTest::newRow("boxes 0 and 6, connector 5 OR")
        << QStringList { "apple", e, e, e, e, e, "banana" } << "AAAAAO" << IdList { 1, 2, 3, 5, 7 };
    // Connector 5 stands directly before box 6 and alone decides. The ORs before the empty boxes
    // have no effect, or the result would be the one of the row above.
    QTest::newRow("boxes 0 and 6, connector 5 AND, the others ignored")
        << QStringList { "apple", e, e, e, e, e, "banana" } << "OOOOOA" << IdList { 1 };
    // Connector 0 belongs to the empty box 1 and is dropped with it. If its OR were used, the
    // result would be 1, 2, 3, 4 and 7 instead of 2.
    QTest::newRow("box 1 empty: connector 1 joins boxes 0 and 2")
        << QStringList { "apple", e, "cherry", e, e, e, e } << "OAAAAA" << IdList { 2 };
    // "tart " with the blank matches "apple tart and tea" but not "tartan rug", so the term must
    // not be trimmed.
    QTest::newRow("a trailing blank is part of the term")
        << QStringList { "tart ", e, e, e, e, e, e } << allAnd << IdList { 7 };
    QTest::newRow("without it") << QStringList { "tart", e, e, e, e, e, e } << allAnd
                                << IdList { 7, 8 };
    QTest::newRow("letter case as the engine: ignored")
        << QStringList { "APPLE", e, e, e, e, e, e } << allAnd << IdList { 1, 2, 7 };
    QTest::newRow("an apostrophe")
        << QStringList { "Gideon's", e, e, e, e, e, e } << allAnd << IdList { 6 };
    QTest::newRow("a double quote")
        << QStringList { "\"band\"", e, e, e, e, e, e } << allAnd << IdList { 6 };
    // "t?rt" finds 7 and 8. "[bc]an" finds the bananas in 1, 3 and 5 and also "band" in 6.
    QTest::newRow("wildcards keep their meaning") << QStringList { "t?rt", "[bc]an", e, e, e, e, e }
                                                  << "OAAAAA" << IdList { 1, 3, 5, 6, 7, 8 };
    // The sign # stands for one digit, so "twelve 10" to "twelve 12" match, which are the IDs 18
    // to 20. "twelve 1" has no further digit and is left out.
    QTest::newRow("a digit") << QStringList { "twelve 1#", e, e, e, e, e, e } << allAnd
                             << IdList { 18, 19, 20 };
}

void TestQuery::selectsTheMatchingParagraphs()
{
    QFETCH(QStringList, terms);
    QFETCH(QString, connectors);
    QFETCH(IdList, ids);

    QVERIFY(open());
    // Boxes and connectors are all set, the empty ones too, so a row does not depend on what the
    // dialog holds when it opens.
    for (int k = 0; k < 7; ++k)
        term(k)->setText(terms[k]);
    for (int k = 0; k < 6; ++k)
        connector(k)->setCurrentIndex(connectors[k] == u'O' ? 1 : 0);
    pressInDialog(0);
    QVERIFY(main()->QueryMode());
    QCOMPARE(resultIds(), ids);
    QCOMPARE(m_prompts.messages.size(), 1); // the count report
    // The page begins with the first result row; the find box holds the first term.
    QCOMPARE(main()->dataMain().position(), 0);
    // IDs up to 8 find their text in Bodies. Above that value() falls back to its second argument:
    // ID 18 gives index 17, which is out of range, and so "twelve 10".
    QCOMPARE(
        firstParagraph(), Bodies.value(ids[0] - 1, QStringLiteral("twelve %1").arg(ids[0] - 8)));
    QCOMPARE(main()->findChild<QLineEdit *>(QStringLiteral("txtFind"))->text(), terms[0]);
    runDeferredDeletes();
    QVERIFY(!search().queryDialog());
    // The terms outlive the deleted dialog, down to the last box.
    QCOMPARE(search().QueryTerms()[6], terms[6]);
}

void TestQuery::countReportIsExact_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("count");
    // The number brings its own leading blank, as the text before it ends in "were" without one.
    QTest::newRow("one row, no singular") << QStringLiteral("split") << QStringLiteral(" 1");
    QTest::newRow("twelve rows") << QStringLiteral("twelve") << QStringLiteral(" 12");
}

void TestQuery::countReportIsExact()
{
    QFETCH(QString, term);
    QFETCH(QString, count);
    QVERIFY(open());
    // The fetched variable hides the method of the same name, so the method needs this-> here.
    this->term(0)->setText(term);
    pressInDialog(0);
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral("Query Results:\r\n\r\nThere were") + count
            + QStringLiteral(" paragraph/sections found.\r\n\r\nTo see a nice list of their "
                             "headers choose the VIEW menu then the HEADERS INDEX option."));
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
}

void TestQuery::emptyFirstTermIsRefused()
{
    QVERIFY(open());
    // Box 3 is filled to show that the first box itself is required; a later term does not stand
    // in for it.
    term(3)->setText(QStringLiteral("apple"));
    pressInDialog(0);
    QCOMPARE(m_prompts.texts(),
        QStringList {
            QStringLiteral("Please enter some text to look for in at least the first text box.") });
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Information);
    QVERIFY(!main()->QueryMode());
    QVERIFY(search().queryDialog()->isVisible());
    QCOMPARE(QApplication::focusWidget(), term(0));
}

void TestQuery::emptyResultReturnsToTheWholeBook()
{
    // Leaves the first paragraph, so that finding it on the page again proves that the failed
    // query moved back to it.
    main()->dataMain().moveNext();
    QVERIFY(open());
    term(0)->setText(QStringLiteral("zebra"));
    pressInDialog(0);
    QCOMPARE(m_prompts.texts(), QStringList { NoParagraphs });
    QVERIFY(!main()->QueryMode());
    QCOMPARE(main()->dataMain().recordSourceText(), QStringLiteral("tblMain"));
    QCOMPARE(firstParagraph(), Bodies[0]);
    runDeferredDeletes();
    QVERIFY(!search().queryDialog());
    // The section list works again.
    emit main()->findChild<QComboBox *>(QStringLiteral("cmbGoto"))->activated(1);
    QCOMPARE(firstParagraph(), QStringLiteral("twelve 1"));
    QCOMPARE(m_prompts.messages.size(), 1);
}

void TestQuery::illFormedPatternReportsAndStaysUsable_data()
{
    QTest::addColumn<QString>("earlier"); // the query in force before, or none
    QTest::addColumn<IdList>("shown"); // the rows shown after the refused query
    QTest::addColumn<QString>("caption");
    QTest::newRow("on the whole book")
        << QString() << IdList {} << QStringLiteral("The Orvalis: Fruit - Section: I  pp.1-3");
    QTest::newRow("on an earlier result") << QStringLiteral("cherry") << IdList { 2, 3, 4 }
                                          << QStringLiteral("The Orvalis: Fruit  p.2");
}

// Refuses a pattern with an unclosed bracket, first on the whole book and then on an earlier
// result, and checks that what was shown before is still there. The same dialog must then run a
// corrected query.
void TestQuery::illFormedPatternReportsAndStaysUsable()
{
    QFETCH(QString, earlier);
    QFETCH(IdList, shown);
    QFETCH(QString, caption);
    if (!earlier.isEmpty()) {
        QVERIFY(open());
        term(0)->setText(earlier);
        pressInDialog(0);
        // Drops the count report of the earlier query, so that the error is the only message
        // counted below.
        m_prompts.messages.clear();
    }
    const QString page = firstParagraph();
    QVERIFY(open());
    term(0)->setText(QStringLiteral("apple"));
    term(1)->setText(QStringLiteral("[abc"));
    pressInDialog(0);
    QCOMPARE(m_prompts.messages.size(), 1);
    const QString told = m_prompts.messages[0].text;
    QVERIFY2(told.startsWith(QStringLiteral("Error in Displaying Query: \n\n")), qPrintable(told));
    QVERIFY2(told.contains(u'['), qPrintable(told)); // names what is wrong
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::None);
    // The dialog stays open with its terms. The rows shown are still those
    // of the whole book, or of the earlier query, under their own caption.
    QVERIFY(search().queryDialog() && search().queryDialog()->isVisible());
    QCOMPARE(term(1)->text(), QStringLiteral("[abc"));
    QCOMPARE(main()->QueryMode(), !earlier.isEmpty());
    // An empty list in the data row stands for the whole book, whose 8 + 12 rows are counted
    // instead of named.
    if (!shown.isEmpty())
        QCOMPARE(resultIds(), shown);
    else
        QCOMPARE(resultIds().size(), Bodies.size() + TwelveRows);
    QCOMPARE(firstParagraph(), page);
    QCOMPARE(main()->windowTitle(), caption);
    // The index reads the rows in force, so its caption gives a second proof: 20 lines for the
    // book, or 3 for the "cherry" result.
    search().openHeaders();
    QVERIFY(search().headersWindow());
    QCOMPARE(search().headersWindow()->windowTitle(),
        earlier.isEmpty() ? QStringLiteral("All headers from current page onward (20 displayed)")
                          : QStringLiteral("Headers from your 'Query' (3 displayed)"));
    search().headersWindow()->close();

    // Only paragraph 1 has both apple and banana. It is not in the earlier "cherry" result, so the
    // new query searches the whole book and does not narrow the old result.
    term(1)->setText(QStringLiteral("[ab]anana"));
    pressInDialog(0);
    QCOMPARE(resultIds(), IdList { 1 });
    main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(1)"))->click();
    QVERIFY(!main()->QueryMode());
    QCOMPARE(resultIds().size(), Bodies.size() + TwelveRows);
}

void TestQuery::clearFormCancelAndReopen()
{
    QVERIFY(open());
    for (int k = 0; k < 7; ++k)
        term(k)->setText(QStringLiteral("term %1").arg(k));
    // Index 1 is OR. Cancelling keeps the terms but not this choice or the header option: the
    // reopened dialog shows AND and no check mark.
    connector(2)->setCurrentIndex(1);
    headerOption()->setChecked(true);
    pressInDialog(2); // Cancel
    QVERIFY(!main()->QueryMode());
    runDeferredDeletes();
    QVERIFY(!search().queryDialog());

    QVERIFY(open());
    QCOMPARE(term(6)->text(), QStringLiteral("term 6"));
    QCOMPARE(term(0)->text(), QStringLiteral("term 0"));
    QCOMPARE(connector(2)->currentText(), QStringLiteral("AND"));
    QVERIFY(!headerOption()->isChecked());
    QCOMPARE(connector(0)->count(), 2);
    QCOMPARE(connector(0)->itemText(1), QStringLiteral("OR"));
    QVERIFY(!connector(0)->isEditable());
    // Named for screen readers.
    QCOMPARE(term(0)->accessibleName(), QStringLiteral("Term 1"));
    QCOMPARE(term(6)->accessibleName(), QStringLiteral("Term 7"));
    QCOMPARE(connector(0)->accessibleName(), QStringLiteral("Connector before term 2"));
    QCOMPARE(connector(5)->accessibleName(), QStringLiteral("Connector before term 7"));
    QCOMPARE(headerOption()->accessibleName(),
        QStringLiteral("View results in a header index (Like a list)"));

    pressInDialog(1); // Clear Form
    for (int k = 0; k < 7; ++k)
        QCOMPARE(term(k)->text(), QString());
    // Clearing sets the connectors to OR, unlike a newly opened dialog, which has AND.
    for (int k = 0; k < 6; ++k)
        QCOMPARE(connector(k)->currentText(), QStringLiteral("OR"));
    // Esc presses "&Cancel": the main window gets the focus back, on its page.
    main()->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setFocus();
    QTest::keyClick(search().queryDialog(), Qt::Key_Escape);
    runDeferredDeletes();
    QVERIFY(!search().queryDialog());
    // The cleared boxes are remembered although the dialog was cancelled, just as the filled ones
    // were above.
    QCOMPARE(search().QueryTerms()[0], QString());
    QTRY_COMPARE(QApplication::activeWindow(), main());
    QCOMPARE(QApplication::focusWidget(),
        main()->findChild<QPlainTextEdit *>(QStringLiteral("txtMain")));
}

void TestQuery::termBoxSelectsItsTextOnFocus()
{
    QVERIFY(open());
    term(2)->setText(QStringLiteral("grace"));
    term(2)->setFocus();
    // Waits for the selection, because the focus may arrive only after setFocus() has returned.
    QTRY_COMPARE(term(2)->selectedText(), QStringLiteral("grace"));
}

// When the main window is activated, the dialog does not come forward itself but is replaced by a
// new one. The terms are carried over, while connectors and header option start afresh.
void TestQuery::keepsItselfInFrontByReloading()
{
    QPointer<QueryDialog> first = open();
    QVERIFY(first);
    // The dialog has to be the active window first; otherwise activating the main window would
    // take nothing from it.
    first->activateWindow();
    QCoreApplication::processEvents();
    term(4)->setText(QStringLiteral("kept"));
    connector(1)->setCurrentIndex(1);
    headerOption()->setChecked(true);

    main()->activateWindow();
    // The replacement may need more than one round of events, so two are run before the old
    // dialog's deletion is delivered.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    runDeferredDeletes();
    QVERIFY(first.isNull());
    QueryDialog *again = search().queryDialog();
    QVERIFY(again && again->isVisible());
    QCOMPARE(term(4)->text(), QStringLiteral("kept"));
    QCOMPARE(connector(1)->currentText(), QStringLiteral("AND"));
    QVERIFY(!headerOption()->isChecked());
    QTRY_COMPARE(QApplication::activeWindow(), again);
    QCOMPARE(m_prompts.beeps, 0);
}

void TestQuery::unQueryReturnsToTheFirstParagraph()
{
    auto *unQuery = main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(1)"));
    main()->dataMain().moveLast();
    unQuery->click(); // also with no query in force
    QCOMPARE(main()->dataMain().position(), 0);
    QCOMPARE(firstParagraph(), Bodies[0]);

    QVERIFY(open());
    term(0)->setText(QStringLiteral("cherry"));
    pressInDialog(0);
    // Moves off the first result row, so that the return to the first paragraph of the book cannot
    // come from a position left unchanged.
    main()->dataMain().moveNext();
    unQuery->click();
    QVERIFY(!main()->QueryMode());
    QCOMPARE(firstParagraph(), Bodies[0]);
}

void TestQuery::unQueryRefillsTheSectionListNarrowedByABookChange()
{
    // A second book of five sections, six rows each; "twelve" is in two rows
    // of its second section.
    std::vector<TestParagraph> rows = numberedParagraphs(30, 3, 6);
    // Index 6 is the row of ID 7, the first of section 2, which holds the IDs 7 to 12.
    rows[6].body = QStringLiteral("twelve a");
    rows[7].body = QStringLiteral("twelve b");
    TestBookSettings settings;
    settings.name = QStringLiteral("Second");
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95second.mdb")), rows, settings));
    // Starts the program again with both books present. The old one is destroyed by the
    // assignment, so the combo box is looked up only afterwards.
    m_app = m_folder.start();
    QVERIFY(m_app);
    auto *sections = main()->findChild<QComboBox *>(QStringLiteral("cmbGoto"));

    QVERIFY(open());
    term(0)->setText(QStringLiteral("twelve"));
    pressInDialog(0);
    QVERIFY(main()->QueryMode());
    main()->menu().books[1]->trigger(); // the query goes on in the new book
    QCOMPARE(resultIds(), IdList({ 7, 8 }));
    // During the query the section list holds only the section with matching rows, so leaving the
    // query has to fill it anew.
    QCOMPARE(sections->count(), 1);
    QCOMPARE(sections->itemText(0), QStringLiteral("Section 2"));

    main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(1)"))->click();
    QVERIFY(!main()->QueryMode());
    QStringList listed;
    for (int i = 0; i < sections->count(); ++i)
        listed.append(sections->itemText(i));
    QCOMPARE(listed,
        QStringList(
            { QStringLiteral("Section 1"), QStringLiteral("Section 2"), QStringLiteral("Section 3"),
                QStringLiteral("Section 4"), QStringLiteral("Section 5") }));
    QCOMPARE(sections->currentIndex(), 0);
    // Entry 3 is section 4. Three sections of six rows come before it, so it begins at paragraph
    // 19.
    emit sections->activated(3);
    QCOMPARE(firstParagraph(), QStringLiteral("Paragraph 19"));
}

QTEST_MAIN(TestQuery)
#include "tst_query.moc"
