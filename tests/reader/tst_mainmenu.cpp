/*
 * Runs the whole program on a forty-paragraph book and drives it through its menu, keys, splitter
 * and dialogs. init() starts the program and waits until its window is active, and cleanup() ends
 * it before clearing the folder, so no setting carries over. Tests trigger an entry or send a key
 * and then read the result from the two text panes, the settings and the check marks. The key
 * tests put spies on the main window's actions to see which of them fired, because text boxes and
 * menu compete for the same keys.
 */
#include "application.h"
#include "mainwindow.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include "gotodialog.h"
#include "optionsdialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuBarHoldsEveryEntry_data();
    void menuBarHoldsEveryEntry();
    void paragraphsPerPageReachThePage();
    void fontSizeReachesPageAndNote();
    void noteWindowSwitchMovesTheNoteAway();
    void findYourNoteShowsTheNoteFirst();
    void splitterDragKeepsTheNoteWithinItsLimits();
    void windowKeepsItsMinimumSize();
    void optionsOkReachesPageAndNote();
    void optionsCancelChangesNothing();
    void gotoPageDialogMovesToThePage();
    void shortcutsWorkInsideTheTextBoxes_data();
    void shortcutsWorkInsideTheTextBoxes();
    void editingKeysDoWhatTheyDoInEveryTextBox_data();
    void editingKeysDoWhatTheyDoInEveryTextBox();
    void builtEntriesAreEnabledAndCtrlCCopiesThePageText();
    void menuTitlesKeepTheirAccessKeys_data();
    void menuTitlesKeepTheirAccessKeys();
    void everyControlHasAnAccessibleName();
    void screenReaderHearsTheCaptionAndTheShownPageLabel();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QPlainTextEdit *box(const char *name) const
    {
        return main()->findChild<QPlainTextEdit *>(QLatin1String(name));
    }

    TestProgramFolder m_folder;
    // Refers to the prompts inside m_folder, which must stay declared before it. Answers put in
    // here are the ones the running program receives.
    ScriptedPrompts &m_prompts = m_folder.prompts;
    // Last, so that it is destroyed before the folder and prompts it uses.
    std::unique_ptr<Application> m_app;
};

void TestMainMenu::init()
{
    TestBookSettings settings;
    settings.name = QStringLiteral("Menu Book");
    QVERIFY(writeTestBook(
        m_folder.bookPath(QStringLiteral("95menu.mdb")), numberedParagraphs(40, 2, 5), settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    main()->activateWindow();
    // Shortcuts and focus work only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(main()));
}

void TestMainMenu::cleanup()
{
    m_app.reset();
    m_folder.reset();
}

namespace {
// "&Print [Ctrl+P]", "-" for a separator, "&Paragraphs per page >" for a submenu.
QStringList entriesOf(const QMenu *menu)
{
    QStringList entries;
    // The order of the tests matters: separators are sorted out first, and an entry with a submenu
    // gets its mark before shortcuts are considered.
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (a->menu())
            entries.append(a->text() + QStringLiteral(" >"));
        else if (a->shortcut().isEmpty())
            entries.append(a->text());
        else
            entries.append(a->text() + QStringLiteral(" [") + a->shortcut().toString() + u']');
    }
    return entries;
}
} // namespace

void TestMainMenu::menuBarHoldsEveryEntry_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("File") << "&File"
                          << QStringList { "&Print [Ctrl+P]", "-", "&Export to Text File [Ctrl+T]",
                                 "-", "Add a &Book...", "Remove This Book...", "-",
                                 "E&xit [Ctrl+X]" };
    QTest::newRow("Edit") << "&Edit"
                          << QStringList { "&Copy [Ctrl+C]",
                                 "Copy &with Reference [Ctrl+Shift+C]" };
    // The only book in the folder, under the name that init() gave it.
    QTest::newRow("Change Book") << "&Change Book" << QStringList { "Menu Book" };
    QTest::newRow("View") << "&View"
                          << QStringList { "&This text in new window... [Ctrl+N]",
                                 "&Headers Index... [Ctrl+H]", "&Note Window", "-",
                                 "&Paragraphs per page >", "&Font Size >", "-", "&Back [Alt+Left]",
                                 "&Forward [Alt+Right]" };
    // The run of keys skips Shift+F10: the tenth entry has Shift+F11. The shortcut test below
    // checks that Shift+F10 does nothing.
    QTest::newRow("Paragraphs per page")
        << "&Paragraphs per page"
        << QStringList { "1 [Shift+F1]", "2 [Shift+F2]", "3 [Shift+F3]", "4 [Shift+F4]",
               "5 [Shift+F5]", "6 [Shift+F6]", "7 [Shift+F7]", "8 [Shift+F8]", "9 [Shift+F9]",
               "10 [Shift+F11]" };
    QTest::newRow("Font Size") << "&Font Size"
                               << QStringList { "&Small", "&Medium", "&Large", "&Extra Large",
                                      "&Really too large" };
    QTest::newRow("Tools") << "&Tools"
                           << QStringList { "&Options... [Ctrl+O]", "-",
                                  "&Find Your Note... [Ctrl+Y]", "&Goto Page... [F5]",
                                  "Search &All Books... [Ctrl+Shift+F]", "-",
                                  "&Feast Preparation Wizard..." };
    QTest::newRow("BookMark") << "&BookMark"
                              << QStringList { "&Add Bookmark [Ctrl+A]", "&Edit/Remove BookMarks",
                                     "-" };
    QTest::newRow("Help") << "&Help"
                          << QStringList { "Other Bahá'í Software you can get!", "-", "&About..." };
}

void TestMainMenu::menuBarHoldsEveryEntry()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    QStringList titles;
    // The search goes down through all levels, so the submenus "&Paragraphs per page" and "&Font
    // Size" are found like the titles on the bar.
    for (const QMenu *m : main()->menuBar()->findChildren<QMenu *>()) {
        if (m->title() == menu) {
            // The full list is compared in order, so an entry added, renamed or moved needs its
            // row changed too.
            QCOMPARE(entriesOf(m), entries);
            return;
        }
        // Kept for the failure message, which then shows the titles that do exist.
        titles.append(m->title());
    }
    QFAIL(qPrintable(
        QStringLiteral("no menu ") + menu + QStringLiteral(" among ") + titles.join(u',')));
}

void TestMainMenu::paragraphsPerPageReachThePage()
{
    // The words occur once in each paragraph, so counting them counts the paragraphs shown; this
    // book starts with three.
    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 3);
    // paragraphsEntry() counts from 1, so the argument is the number of paragraphs itself, unlike
    // the zero-based books and fontSizes.
    main()->menu().paragraphsEntry(7)->trigger();
    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 7);
    QCOMPARE(m_app->settings().display.ParagraphsPerPage, qint16(7));
    // The marks exclude each other: with 7 chosen, the other nine entries must be unchecked.
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(main()->menu().paragraphsEntry(n)->isChecked(), n == 7);
    // The flag must be down again once the page has been rebuilt.
    QVERIFY(!main()->SectionListBusy);

    // Opening the book again brings back its own number.
    main()->menu().books[0]->trigger();
    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 3);
    QVERIFY(main()->menu().paragraphsEntry(3)->isChecked());
}

void TestMainMenu::fontSizeReachesPageAndNote()
{
    main()->menu().fontSizes[2]->trigger(); // "&Large"
    QCOMPARE(box("txtMain")->font().pointSize(), 17);
    QCOMPARE(box("txtNote")->font().pointSize(), 17);
    // Of the five sizes only index 2 may carry the mark.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(main()->menu().fontSizes[i]->isChecked(), i == 2);
    QCOMPARE(m_app->settings().display.FontSize, qint16(17));
}

void TestMainMenu::noteWindowSwitchMovesTheNoteAway()
{
    QPlainTextEdit *page = box("txtMain");
    QPlainTextEdit *note = box("txtNote");
    // Kept to show that the page grows while the note is away and returns to exactly this height.
    const int pageHeight = page->height();
    QVERIFY(note->x() >= 0);
    main()->menu().noteWindow->trigger();
    QVERIFY(!main()->menu().noteWindow->isChecked());
    // The note is not hidden but moved far to the left, together with the splitter bar, so its
    // position is checked and not its visibility.
    QVERIFY(note->x() < -1000);
    QVERIFY(main()->findChild<QPushButton *>(QStringLiteral("cmdBar"))->x() < -1000);
    QVERIFY(page->height() > pageHeight);
    main()->menu().noteWindow->trigger();
    QVERIFY(note->x() >= 0);
    QCOMPARE(page->height(), pageHeight);
}

void TestMainMenu::findYourNoteShowsTheNoteFirst()
{
    // The note is switched off first; searching the notes must bring it back, in the settings and
    // in the menu's mark.
    main()->menu().noteWindow->trigger();
    QVERIFY(!m_app->settings().display.ViewNote);
    main()->menu().findNote->trigger();
    QVERIFY(m_app->settings().display.ViewNote);
    QVERIFY(main()->menu().noteWindow->isChecked());
}

void TestMainMenu::splitterDragKeepsTheNoteWithinItsLimits()
{
    auto *bar = main()->findChild<QPushButton *>(QStringLiteral("cmdBar"));
    QWidget *area = main()->findChild<QWidget *>(QStringLiteral("famHidden"));
    // A reference, so that it shows the new height after each drag below.
    const qint16 &noteHeight = m_app->settings().display.NoteHeight;
    // Heights are kept in twips, 1440 to the inch; at 96 dots per inch one pixel is 15 twips.
    QCOMPARE(noteHeight, qint16(700));

    // The pointer goes two area heights above the bar, more than the note can ever get, so the
    // upper limit must stop it.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(bar, QPoint(5, -area->height() * 2)); // far above the top
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 5));
    const double areaTwips = area->height() * 1440.0 / main()->logicalDpiY();
    // The note may take the area less 500 twips: an area of 600 pixels at 96 dpi is 9000 twips,
    // which leaves 8500. The tolerance of 15 is one pixel at that density.
    QVERIFY(qAbs(noteHeight - (areaTwips - 500)) <= 15);
    // Letting go of the bar puts the focus in the note.
    QCOMPARE(QApplication::focusWidget(), box("txtNote"));

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 5));
    // Positions are relative to the bar, so a full area height below it is past the bottom
    // wherever the first drag left it.
    QTest::mouseMove(bar, QPoint(5, area->height())); // to the bottom
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 5));
    // The lower limit is 500 twips, at 96 dpi 500 * 96 / 1440 = 33.3, drawn as 33 pixels.
    QCOMPARE(noteHeight, qint16(500));
    QCOMPARE(box("txtNote")->height(), qRound(500 * main()->logicalDpiY() / 1440.0));
}

void TestMainMenu::windowKeepsItsMinimumSize()
{
    // The least width is 1000 twips, which is 67 pixels at 96 dpi. The width of 10 is raised to
    // it, while the height of twice that, 134, is left as asked.
    const int least = qRound(1000 * main()->logicalDpiX() / 1440.0);
    main()->resize(10, 2 * least);
    QCOMPARE(main()->frameGeometry().width(), least);
    QCOMPARE(main()->height(), 2 * least);
}

void TestMainMenu::optionsOkReachesPageAndNote()
{
    // Sets a mark that will not match the 12 points chosen in the dialog, so the later check shows
    // that the marks do not follow the dialog.
    main()->menu().fontSizes[3]->trigger(); // "&Extra Large"
    // The answers must be waiting before the buttons are pressed, since the prompts give them in
    // place of the font and colour choosers.
    m_prompts.fonts = { FontChoice { QStringLiteral("DejaVu Sans"), 12.0, true, false } };
    m_prompts.colors = { 0x0000FF00 }; // green text
    main()->menu().options->trigger();
    auto *options = main()->findChild<OptionsDialog *>();
    QVERIFY(options);
    // The list starts at 1, so index 4 means five paragraphs.
    options->findChild<QComboBox *>(QStringLiteral("cboParagraphsPerPage"))->setCurrentIndex(4);
    options->findChild<QPushButton *>(QStringLiteral("cmdChangeFont"))->click();
    options->findChild<QPushButton *>(QStringLiteral("cmdColor"))->click();
    options->findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();

    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 5);
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(main()->menu().paragraphsEntry(n)->isChecked(), n == 5);
    // Font and colour have to arrive in both panes, not just in the page.
    for (QPlainTextEdit *pane : { box("txtMain"), box("txtNote") }) {
        QCOMPARE(pane->font().pointSize(), 12);
        QVERIFY(pane->font().bold());
        QCOMPARE(pane->palette().color(QPalette::Text), QColor(0, 255, 0));
    }
    QVERIFY(main()->menu().fontSizes[3]->isChecked()); // the menu's marks stay

    main()->menu().books[0]->trigger(); // the book's own number comes back
    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 3);
}

void TestMainMenu::optionsCancelChangesNothing()
{
    // A copy, not a reference: compared with itself, the settings would never seem changed.
    const DisplaySettings before = m_app->settings().display;
    m_prompts.fonts = { FontChoice { QStringLiteral("DejaVu Sans"), 30.0, false, true } };
    main()->menu().options->trigger();
    auto *options = main()->findChild<OptionsDialog *>();
    options->findChild<QComboBox *>(QStringLiteral("cboParagraphsPerPage"))->setCurrentIndex(9);
    options->findChild<QPushButton *>(QStringLiteral("cmdChangeFont"))->click();
    // The dialog already holds ten paragraphs and a font of 30 points at this moment, and Cancel
    // must drop both.
    options->findChild<QPushButton *>(QStringLiteral("cmdOptions(1)"))->click();
    QVERIFY(m_app->settings().display == before);
    QCOMPARE(box("txtMain")->toPlainText().count(QStringLiteral("Paragraph ")), 3);
    QCOMPARE(box("txtNote")->font().pointSize(), 12);
}

void TestMainMenu::gotoPageDialogMovesToThePage()
{
    main()->menu().gotoPage->trigger();
    auto *dialog = main()->findChild<GotoDialog *>();
    QVERIFY(dialog);
    auto *entry = dialog->findChild<QComboBox *>(QStringLiteral("cmbPage"));
    // Forty paragraphs at two to a page make 20 pages.
    QCOMPARE(entry->count(), 20);
    entry->setEditText(QStringLiteral("7abc"));
    dialog->findChild<QPushButton *>(QStringLiteral("cmdGoto(0)"))->click();
    // Letters after the digits are ignored, so the page is 7, and it starts with paragraph (7 - 1)
    // * 2 + 1 = 13.
    QVERIFY(box("txtMain")->toPlainText().startsWith(QStringLiteral("Paragraph 13\n")));
    // The flag may be raised only during the search; left up, it would outlast this jump.
    QVERIFY(!main()->navigation().PageSearchSilent);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestMainMenu::shortcutsWorkInsideTheTextBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("action");

    QTest::newRow("Ctrl+O in the note")
        << "txtNote" << int(Qt::Key_O) << int(Qt::ControlModifier) << "mnuTools(0)";
    // The editing keys belong to the box the reader types into; elsewhere
    // they stay the menu's.
    QTest::newRow("Ctrl+A in the note")
        << "txtNote" << int(Qt::Key_A) << int(Qt::ControlModifier) << QString();
    // An empty action means that the key stays in the box. The same key sent to the page, two rows
    // further on, must fire mnuFile(4) instead.
    QTest::newRow("Ctrl+X in the note")
        << "txtNote" << int(Qt::Key_X) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Ctrl+C in the find box")
        << "txtFind" << int(Qt::Key_C) << int(Qt::ControlModifier) << QString();
    QTest::newRow("Ctrl+A in the page")
        << "txtMain" << int(Qt::Key_A) << int(Qt::ControlModifier) << "mnuBookMark(0)";
    QTest::newRow("Ctrl+X in the page")
        << "txtMain" << int(Qt::Key_X) << int(Qt::ControlModifier) << "mnuFile(4)";
    // Not an editing key, so it belongs to the menu even while the find box has the focus.
    QTest::newRow("Ctrl+H in the find box")
        << "txtFind" << int(Qt::Key_H) << int(Qt::ControlModifier) << "mnuView(1)";
    QTest::newRow("Shift+F11 in the page")
        << "txtMain" << int(Qt::Key_F11) << int(Qt::ShiftModifier) << "mnuPara(10)";
    QTest::newRow("Shift+F3 in the note")
        << "txtNote" << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "mnuPara(3)";
    QTest::newRow("Shift+F10 does nothing")
        << "txtMain" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << QString();
}

void TestMainMenu::shortcutsWorkInsideTheTextBoxes()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);

    // All actions are watched, so that a key firing a second or a wrong one is seen too. spies[i]
    // belongs to actions[i].
    QList<QAction *> actions = main()->findChildren<QAction *>();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction *a : actions)
        spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
    // Exit would close the window under test; count it, do not run it.
    main()->menu().exit->disconnect(main());

    auto *target = main()->findChild<QWidget *>(box);
    target->setFocus();
    // A key click is first offered to the focused widget as a shortcut override, and only a key
    // that is not claimed there goes to the menu. That is how one key can mean two things.
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QStringList fired;
    for (size_t i = 0; i < spies.size(); ++i) {
        if (spies[i]->count() > 0)
            fired.append(actions[qsizetype(i)]->objectName());
    }
    QCOMPARE(fired, action.isEmpty() ? QStringList() : QStringList { action });
    // One row is followed through to its effect: Shift+F11 means ten paragraphs, although the key
    // says eleven.
    if (action == QStringLiteral("mnuPara(10)"))
        QCOMPARE(m_app->settings().display.ParagraphsPerPage, qint16(10));
}

namespace {
// Works for the two kinds of text box in these tests; another widget would give a null pointer in
// the last line.
QString boxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    return qobject_cast<const QPlainTextEdit *>(box)->toPlainText();
}
QString boxSelection(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->selectedText();
    // A text cursor gives line breaks as paragraph separators, not as newlines; the single word
    // used here has none.
    return qobject_cast<const QPlainTextEdit *>(box)->textCursor().selectedText();
}
} // namespace

void TestMainMenu::editingKeysDoWhatTheyDoInEveryTextBox_data()
{
    QTest::addColumn<QString>("window"); // where the box is: the main window, or a dialog
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text"); // the box's text after the key, "word" typed before
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard"); // "held" before

    // Plain int constants, because the value must have the declared type of the column.
    const int X = Qt::Key_X, C = Qt::Key_C, V = Qt::Key_V, A = Qt::Key_A, Z = Qt::Key_Z;
    // Cut, copy and paste act on the whole text, selected first.
    QTest::newRow("Ctrl+X cuts in the note") << "main"
                                             << "txtNote" << X << ""
                                             << ""
                                             << "word";
    QTest::newRow("Ctrl+C copies in the note") << "main"
                                               << "txtNote" << C << "word"
                                               << "word"
                                               << "word";
    // "held" replaces the selected "word"; afterwards nothing is selected and the clipboard is as
    // it was.
    QTest::newRow("Ctrl+V pastes in the note") << "main"
                                               << "txtNote" << V << "held"
                                               << ""
                                               << "held";
    // The clipboard still says "held", so the text was selected without being copied.
    QTest::newRow("Ctrl+A selects all in the note") << "main"
                                                    << "txtNote" << A << "word"
                                                    << "word"
                                                    << "held";
    // The four letters typed in a row are undone as one step, which leaves the box empty.
    QTest::newRow("Ctrl+Z undoes in the note") << "main"
                                               << "txtNote" << Z << ""
                                               << ""
                                               << "held";
    QTest::newRow("Ctrl+A selects all in the find box") << "main"
                                                        << "txtFind" << A << "word"
                                                        << "word"
                                                        << "held";
    QTest::newRow("Ctrl+X cuts in the find box") << "main"
                                                 << "txtFind" << X << ""
                                                 << ""
                                                 << "word";
    // The keys must work in dialogs as well, where the box is not a child of the main window's own
    // layout.
    QTest::newRow("Ctrl+A selects all in a query term") << "query"
                                                        << "txtQuery(2)" << A << "word"
                                                        << "word"
                                                        << "held";
    QTest::newRow("Ctrl+X cuts in the community name") << "wizard"
                                                       << "txtCommunityName" << X << ""
                                                       << ""
                                                       << "word";
}

void TestMainMenu::editingKeysDoWhatTheyDoInEveryTextBox()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);

    QWidget *owner = main();
    if (window == QLatin1String("query")) {
        main()->findChild<QPushButton *>(QStringLiteral("cmdQuery(0)"))->click();
        owner = main()->findChild<QDialog *>(QStringLiteral("frmQuery"));
    } else if (window == QLatin1String("wizard")) {
        main()->menu().feastWizard->trigger();
        owner = main()->findChild<QDialog *>(QStringLiteral("frmFeast"));
    }
    QVERIFY(owner);
    owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(owner));
    auto *target = owner->findChild<QWidget *>(box);
    QVERIFY(target);
    target->setFocus();
    // Any earlier text goes first, so that "word" is the whole text and the expected values hold.
    // The two classes share no base with clear(), hence the two casts.
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->clear();
    else
        qobject_cast<QPlainTextEdit *>(target)->clear();

    QList<QAction *> actions = main()->findChildren<QAction *>();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction *a : actions)
        spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
    // Ctrl+X is among the keys; if it reached Exit, the window would close before the spies could
    // be read.
    main()->menu().exit->disconnect(main());

    QTest::keyClicks(target, QStringLiteral("word"));
    // Set after the typing and just before the key, so that a changed clipboard can only come from
    // the key.
    QGuiApplication::clipboard()->setText(QStringLiteral("held"));
    // selectAll is a slot of both box classes and can be called by name without a cast. It is left
    // out for Ctrl+A, which has to do the selecting itself, and for Ctrl+Z.
    if (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V)
        QMetaObject::invokeMethod(target, "selectAll");
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(boxText(target), text);
    QCOMPARE(boxSelection(target), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // The box must use the key up: Ctrl+A in the note, for example, must not add a bookmark as
    // well.
    for (size_t i = 0; i < spies.size(); ++i)
        QVERIFY2(spies[i]->isEmpty(), qPrintable(actions[qsizetype(i)]->objectName()));
}

void TestMainMenu::menuTitlesKeepTheirAccessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    // "&First" and "&Headers" share their letters with "&File" and "&Help".
    QTest::newRow("Alt+F") << int(Qt::Key_F) << QStringLiteral("&File");
    QTest::newRow("Alt+H") << int(Qt::Key_H) << QStringLiteral("&Help");
    QTest::newRow("Alt+T") << int(Qt::Key_T) << QStringLiteral("&Tools");
}

void TestMainMenu::menuTitlesKeepTheirAccessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, menu);

    // "&First" would answer Alt+F if the menu title lost its access key, so the button is watched
    // while the menu opens.
    QSignalSpy firstPressed(
        main()->findChild<QPushButton *>(QStringLiteral("cmdFind(2)")), &QPushButton::clicked);
    QPlainTextEdit *page = box("txtMain");
    page->setFocus();
    QTest::keyClick(page, Qt::Key(key), Qt::AltModifier);
    auto *opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(opened);
    QCOMPARE(opened->title(), menu);
    // An open menu holds the keyboard and mouse, so it is closed before the test goes on.
    opened->close();
    QCOMPARE(firstPressed.count(), 0);
}

void TestMainMenu::builtEntriesAreEnabledAndCtrlCCopiesThePageText()
{
    const MainMenu &menu = main()->menu();
    for (QAction *built : { menu.exit, menu.options, menu.gotoPage, menu.noteWindow, menu.findNote,
             menu.addBookmark, menu.editBookmarks, menu.about })
        QVERIFY(built->isEnabled());

    QPlainTextEdit *page = box("txtMain");
    page->setFocus();
    page->selectAll(); // Ctrl+A is "&Add Bookmark"
    // Emptied first, so that text left from an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), page->toPlainText());
}

void TestMainMenu::everyControlHasAnAccessibleName()
{
    QStringList unnamed;
    for (QWidget *w : main()->findChildren<QWidget *>()) {
        // Menus, unnamed widgets and Qt's inner "qt_" parts are not controls the reader meets by
        // name.
        if (qobject_cast<QMenu *>(w) || w->objectName().isEmpty()
            || w->objectName().startsWith(u"qt_"))
            continue;
        if (w->accessibleName().isEmpty())
            unnamed.append(w->objectName());
    }
    // The names are gathered first, so one failure lists all the controls without an accessible
    // name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
    QCOMPARE(box("txtMain")->accessibleName(), QStringLiteral("Page text"));
    QCOMPARE(box("txtNote")->accessibleName(), QStringLiteral("Note"));
    QCOMPARE(main()->findChild<QWidget *>(QStringLiteral("txtFind"))->accessibleName(),
        QStringLiteral("Text to look for"));
    QCOMPARE(main()->findChild<QWidget *>(QStringLiteral("cmbGoto"))->accessibleName(),
        QStringLiteral("Section list"));
    QCOMPARE(main()->findChild<QWidget *>(QStringLiteral("hsbMain"))->accessibleName(),
        QStringLiteral("Page"));
}

void TestMainMenu::screenReaderHearsTheCaptionAndTheShownPageLabel()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(main());
    QCOMPARE(window->text(QAccessible::Name), main()->windowTitle());
    // Moving to the last record changes the caption. The interface obtained before is asked again
    // and must give the new one, not the one it started with.
    main()->findChild<QToolButton *>(QStringLiteral("datMainLast"))->click();
    QVERIFY(main()->windowTitle() != QStringLiteral("Orvalis Product"));
    QCOMPARE(window->text(QAccessible::Name), main()->windowTitle());

    auto *label = main()->findChild<QPushButton *>(QStringLiteral("cmdLocate"));
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(
        main()->findChild<QWidget *>(QStringLiteral("client")));
    // Looks through the direct children of the client area by object. It asks afresh at each call,
    // because the label enters and leaves the tree while the test runs.
    auto inTree = [&] {
        for (int i = 0; i < client->childCount(); ++i) {
            if (client->child(i)->object() == label)
                return true;
        }
        return false;
    };
    QVERIFY(!inTree());
    auto *scrollBar = main()->findChild<QScrollBar *>(QStringLiteral("hsbMain"));
    // The signal is sent directly, as during a drag to page 3, without moving the bar. The label
    // is in the accessible tree only between this and the release.
    emit scrollBar->sliderMoved(3);
    QVERIFY(inTree());
    // The expected text has two spaces before the number.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
        QStringLiteral("Page  3"));
    emit scrollBar->sliderReleased();
    QVERIFY(!inTree());
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
