/*
 * Starts the program on a small book, opens one of its windows, puts the focus on a named control
 * and sends one key. The data rows name the way in, the window, the control, the key and the
 * button expected to answer. open() turns the way in into a visible window, and
 * keyPressesTheButton() then watches the push buttons of that window at once, so a wrong or a
 * second button shows up as well as a missing one. The program is started anew for each row and is
 * dropped before its folder is reset.
 */
#include "application.h"
#include "feastpreparation.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Enter and Space on a focused button press that button, in every window of
// the program, as on the Linux desktops; Enter in a box presses the window's
// default button where it names one, and none where it names none.
class TestDialogKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyPressesTheButton_data();
    void keyPressesTheButton();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QWidget *open(const QString &how, const QString &window);

    TestProgramFolder m_folder;
    ScriptedPrompts &m_prompts = m_folder.prompts;
    // Declared after m_folder so that it is destroyed first; cleanup() keeps the same order, as
    // the program runs on the folder's files.
    std::unique_ptr<Application> m_app;
};

void TestDialogKeys::init()
{
    std::vector<TestParagraph> rows = numberedParagraphs(30, 3, 6);
    rows[4].note = QStringLiteral("a note on the fifth");
    TestBookSettings settings;
    settings.name = QStringLiteral("Keys");
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95keys.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    // The window has to be active before menus and buttons are tried, since focus and key events
    // depend on it.
    QVERIFY(QTest::qWaitForWindowActive(main()));
}

void TestDialogKeys::cleanup()
{
    m_app.reset();
    m_folder.reset();
}

// Opens the window by a menu entry or a main window's button, or (for the
// Feast selection) through the wizard's steps.
QWidget *TestDialogKeys::open(const QString &how, const QString &window)
{
    // No single action leads to the Feast selection, so the wizard is walked: cmdNext(0) to
    // cmdNext(2) are pressed in turn, the concept is filled in, and only then cmdNext(3), which
    // needs the text. "Paragraph" is a word the numbered test paragraphs contain.
    if (how == QLatin1String("wizard steps")) {
        main()->menu().feastWizard->trigger();
        auto *wizard = main()->findChild<QWidget *>(QStringLiteral("frmFeast"));
        for (int i = 0; i < 3; ++i)
            wizard->findChild<QPushButton *>(QStringLiteral("cmdNext(%1)").arg(i))->click();
        wizard->findChild<QLineEdit *>(QStringLiteral("txtConcept"))
            ->setText(QStringLiteral("Paragraph"));
        // Menu entries are tried before buttons. A name that is neither opens nothing, and the
        // search below then normally ends in null, which the caller reports with the window's
        // name.
        wizard->findChild<QPushButton *>(QStringLiteral("cmdNext(3)"))->click();
    } else if (auto *action = main()->findChild<QAction *>(how)) {
        action->trigger();
    } else if (auto *button = main()->findChild<QPushButton *>(how)) {
        button->click();
    }
    QCoreApplication::processEvents();
    // A window may exist without being shown, so the object name alone is not enough; it must be
    // visible too.
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown->objectName() == window && shown->isVisible())
            return shown;
    }
    return nullptr;
}

void TestDialogKeys::keyPressesTheButton_data()
{
    QTest::addColumn<QString>("how"); // a menu entry or button that opens the window; "" for none
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus"); // the control with the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed"); // the button pressed, or "" for none

    // The key column is declared as int, and a value streamed into a row must have exactly the
    // column's type, so the enum values are turned into int here and back into Qt::Key at the key
    // click.
    const int Enter = Qt::Key_Return;
    const int Space = Qt::Key_Space;
    const QString mainWindow = QStringLiteral("frmMain");
    QTest::newRow("main window: Enter on First")
        << "" << mainWindow << "cmdFind(2)" << Enter << "cmdFind(2)";
    QTest::newRow("main window: Space on UnQuery")
        << "" << mainWindow << "cmdQuery(1)" << Space << "cmdQuery(1)";

    // This row and the next belong together: with the focus on cmdAddBookMark(1) Enter must press
    // that button and not the default, while from the text box it must reach the default,
    // cmdAddBookMark(0).
    QTest::newRow("Add BookMark: Enter on Cancel")
        << "mnuBookMark(0)"
        << "frmAddBookMark"
        << "cmdAddBookMark(1)" << Enter << "cmdAddBookMark(1)";
    QTest::newRow("Add BookMark: Enter in the box")
        << "mnuBookMark(0)"
        << "frmAddBookMark"
        << "txtAddBookMark" << Enter << "cmdAddBookMark(0)";
    QTest::newRow("Search Notes: Enter on Find Next")
        << "mnuTools(2)"
        << "frmNoteSearch"
        << "cmdNoteSearch(2)" << Enter << "cmdNoteSearch(2)";
    // The default is cmdNoteSearch(0); the row before shows that it gives way when
    // cmdNoteSearch(2) has the focus.
    QTest::newRow("Search Notes: Enter in the box")
        << "mnuTools(2)"
        << "frmNoteSearch"
        << "txtNoteSearch" << Enter << "cmdNoteSearch(0)";
    QTest::newRow("wizard: Enter on Next") << "mnuTools(5)"
                                           << "frmFeast"
                                           << "cmdNext(0)" << Enter << "cmdNext(0)";
    QTest::newRow("wizard: Space on Next") << "mnuTools(5)"
                                           << "frmFeast"
                                           << "cmdNext(0)" << Space << "cmdNext(0)";
    QTest::newRow("Feast selection: Enter on Cancel")
        << "wizard steps"
        << "frmFeastSelect"
        << "cmdFeastSelect(0)" << Enter << "cmdFeastSelect(0)";
    QTest::newRow("bookmark editor: Enter on Cancel")
        << "mnuBookMark(1)"
        << "frmBookmarks"
        << "cmdBookmark(3)" << Enter << "cmdBookmark(3)";
    // This window names no default button, so Enter in the list must leave all its buttons alone;
    // the empty string becomes an empty list in the comparison.
    QTest::newRow("bookmark editor: Enter in the list presses none")
        << "mnuBookMark(1)"
        << "frmBookmarks"
        << "lstBookmark" << Enter << "";
    QTest::newRow("go-to: Enter on Cancel") << "mnuTools(3)"
                                            << "frmGoto"
                                            << "cmdGoto(1)" << Enter << "cmdGoto(1)";
    QTest::newRow("go-to: Enter in the entry") << "mnuTools(3)"
                                               << "frmGoto"
                                               << "cmbPage" << Enter << "cmdGoto(0)";
    QTest::newRow("query: Enter on Clear Form") << "cmdQuery(0)"
                                                << "frmQuery"
                                                << "cmdQuery(1)" << Enter << "cmdQuery(1)";
    // cmdQuery(0) stands for two buttons here: the first one is on the main window and opens the
    // query, the last is the query window's own. Each is looked up in its own window.
    QTest::newRow("query: Enter in a term") << "cmdQuery(0)"
                                            << "frmQuery"
                                            << "txtQuery(3)" << Enter << "cmdQuery(0)";
    QTest::newRow("options: Enter on Cancel") << "mnuTools(0)"
                                              << "frmoptions"
                                              << "cmdOptions(1)" << Enter << "cmdOptions(1)";
    // Only the press is checked, not what comes of the font question behind it.
    QTest::newRow("options: Enter on Font") << "mnuTools(0)"
                                            << "frmoptions"
                                            << "cmdChangeFont" << Enter << "cmdChangeFont";
    QTest::newRow("headers index: Enter on Close") << "cmdGoTo"
                                                   << "frmHeaders"
                                                   << "cmdAll" << Enter << "cmdAll";
    QTest::newRow("About: Enter on Close") << "mnuHelp(2)"
                                           << "frmAbout"
                                           << "cmdClose" << Enter << "cmdClose";
    QTest::newRow("text window: Enter on Select All") << "mnuView(0)"
                                                      << "frmTempWindow"
                                                      << "cmdTemp(2)" << Enter << "cmdTemp(2)";
    QTest::newRow("Add a Book: Enter on Close") << "mnuAddBook"
                                                << "frmAddBook"
                                                << "cmdClose" << Enter << "cmdClose";
}

void TestDialogKeys::keyPressesTheButton()
{
    QFETCH(QString, how);
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, pressed);

    // With no way in, the main window itself is the one under test. Otherwise a null from open()
    // fails on the next line.
    QWidget *shown = how.isEmpty() ? main() : open(how, window);
    QVERIFY2(shown, qPrintable(window));
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    auto *control = shown->findChild<QWidget *>(focus);
    QVERIFY2(control, qPrintable(focus));
    // hasFocus() is true only in the active window and may take a moment to become so, hence the
    // wait for activation above and the retrying check below.
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());

    // The list is taken before the key, because the press may close the window. spies[i] belongs
    // to buttons[i], so the two must keep the same order.
    const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton *button : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QStringList clicked;
    // The names are read from the buttons after the press, so a window that closes on it must
    // still exist here; deleting itself later rather than at once allows that.
    for (size_t i = 0; i < spies.size(); ++i) {
        if (!spies[i]->isEmpty())
            clicked.append(buttons[qsizetype(i)]->objectName());
    }
    // The whole list is compared: for "cmdGoto(1)" it must hold that one name, so a default button
    // pressed along with the focused one fails the row.
    QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList { pressed });
}

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
