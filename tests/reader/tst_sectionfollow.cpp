/*
 * Starts the program on a book written by init(), moves through it in several ways and compares
 * the section list, the scroll bar and the current paragraph. Ids follow the order of the rows,
 * two to a psalm, so psalm n begins at id 2n - 1 and fills page n; the expected ids and pages rest
 * on this. Spies on the list, the bar and the window show that following a move does not set off
 * another one.
 */
#include "application.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "sectiontypeahead.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// Where am I: the section list and the page scroll bar follow the page
// shown, and the section list takes a label typed quickly. The book has
// the sections "Psalms 1", "Psalms 2", ... "Psalms 30", two paragraphs
// each, one printed page a section, two paragraphs a reader's page.
class TestSectionFollow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsEveryMove_data();
    void followsEveryMove();
    void typedLabelGoesToThatSection_data();
    void typedLabelGoesToThatSection();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QComboBox *sections() const
    {
        return main()->findChild<QComboBox *>(QStringLiteral("cmbGoto"));
    }
    QScrollBar *scrollBar() const
    {
        return main()->findChild<QScrollBar *>(QStringLiteral("hsbMain"));
    }

    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestSectionFollow::init()
{
    // The book has to be in the folder before start(), which opens the program on it.
    m_folder.reset();
    std::vector<TestParagraph> rows;
    for (int psalm = 1; psalm <= 30; ++psalm) {
        rows.push_back({ psalm, QStringLiteral("Psalms %1").arg(psalm),
            QStringLiteral("1 Verse one of psalm %1").arg(psalm), {} });
        // Only the first verse of a psalm carries the label; the second leaves it empty and
        // belongs to the section above.
        rows.push_back({ psalm, {}, QStringLiteral("2 Verse two of psalm %1").arg(psalm), {} });
    }
    TestBookSettings settings;
    settings.name = QStringLiteral("Psalter");
    settings.sectionsToShow = 2;
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95psalms.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
}

void TestSectionFollow::cleanup()
{
    // There is no program to close when init() failed before or at start().
    if (m_app)
        main()->close();
    m_app.reset();
}

void TestSectionFollow::followsEveryMove_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("section"); // shown in the list afterwards
    QTest::addColumn<int>("page"); // where the scroll bar stands

    QTest::newRow("a find") << "find"
                            << "Psalms 12" << 12;
    QTest::newRow("a page in the middle of a section") << "id"
                                                       << "Psalms 5" << 5;
    QTest::newRow("Page Down") << "pagedown"
                               << "Psalms 2" << 2;
    QTest::newRow("the scroll bar") << "scroll"
                                    << "Psalms 7" << 7;
}

void TestSectionFollow::followsEveryMove()
{
    QFETCH(QString, how);
    QFETCH(QString, section);
    QFETCH(int, page);
    // activated is sent for a choice made by the user, not for an index set from code, so it must
    // stay silent while the list follows the page.
    QSignalSpy sectionClicks(sections(), &QComboBox::activated);
    if (how == u"find") {
        main()
            ->findChild<QLineEdit *>(QStringLiteral("txtFind"))
            ->setText(QStringLiteral("of psalm 12"));
        main()->findChild<QPushButton *>(QStringLiteral("cmdFind(2)"))->click();
    } else if (how == u"id") {
        // Id 10 is the second verse of psalm 5, whose verses are 9 and 10, so the label has to
        // come from the row before.
        main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(10));
    } else if (how == u"pagedown") {
        main()->navigation().pageDown(2);
    } else {
        scrollBar()->setValue(7);
    }
    QCOMPARE(sections()->currentText(), section);
    QCOMPARE(scrollBar()->value(), page);
    QVERIFY(sectionClicks.isEmpty());
    QVERIFY(!main()->SectionListBusy);

    // The bar was set without its Change: setting it raised no page search.
    QSignalSpy changes(scrollBar(), &QScrollBar::valueChanged);
    // Id 41 is 2 x 21 - 1, the first verse of psalm 21, hence 21 on the bar.
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(41));
    QCOMPARE(scrollBar()->value(), 21);
    QVERIFY(changes.isEmpty());
    QCOMPARE(*main()->dataMain().current()->id, 41);
}

void TestSectionFollow::typedLabelGoesToThatSection_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("firstId");
    QTest::addColumn<int>("pagesShown");
    // The label typed passes through "Psalms 2", yet only one page may be shown, the one that
    // begins at id 45.
    QTest::newRow("Psalms 23, not Psalms 2 on the way") << "Psalms 23" << 45 << 1;
    // Case is ignored, and the label itself wins over "Psalms 20" and the others that begin the
    // same way.
    QTest::newRow("Psalms 2 itself") << "psalms 2" << 3 << 1;
    QTest::newRow("the start of a label") << "Psalms 3" << 5 << 1;
    // The reader stays at id 1, no page is shown and no message appears.
    QTest::newRow("no such label: nothing moves") << "Proverbs" << 1 << 0;
}

void TestSectionFollow::typedLabelGoesToThatSection()
{
    QFETCH(QString, typed);
    QFETCH(int, firstId);
    QFETCH(int, pagesShown);
    sections()->setFocus();
    QSignalSpy pages(main(), &MainWindow::pageShown);
    QTest::keyClicks(sections(), typed);
    QVERIFY(pages.isEmpty()); // nothing moves while the label is typed
    QVERIFY(!sections()->view()->isVisible()); // the blank did not open the list
    // The move is held back until settle(), so the pages are counted only after it.
    sections()->findChild<SectionTypeAhead *>()->settle();
    QCOMPARE(pages.size(), pagesShown);
    QCOMPARE(*main()->dataMain().current()->id, firstId);
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

QTEST_MAIN(TestSectionFollow)
#include "tst_sectionfollow.moc"
