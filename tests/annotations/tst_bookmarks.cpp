/*
 * Drives the whole program through its bookmark commands and checks what the user and the settings
 * file are left with. Books are written afresh for each test; where bookmarks are needed
 * beforehand they are put into the settings, and then the program is started on them. The tests
 * work the menu, the add dialog and the editor by triggers, clicks and keys. Results are read from
 * the Bookmark menu, the stored texts, the current paragraph and the recorded prompts. Much of the
 * checking is about when the editor's working copy, the menu and the settings file agree.
 */
#include "addbookmarkdialog.h"
#include "annotations.h"
#include "application.h"
#include "bookmarkeditor.h"
#include "books/datasource.h"
#include "mainwindow.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

// The bookmark commands in the whole program, over two books of 30
// paragraphs (three a printed page, a section every six); the first shows
// three paragraphs a page, the second four.
class TestBookmarks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function, and around every row of a
    // data-driven one, so no row sees the bookmarks of the row before.
    void init();
    void cleanup();

    void addTakesTheCurrentRowAndIsStoredAtOnce();
    // Qt Test pairs a "_data" slot with the test of the same name by that name alone; rename both
    // together.
    void addRefusals_data();
    void addRefusals();
    void editorChanges_data();
    void editorChanges();
    void emptiedSlotIsRefilledByTheNextAdd();
    void goToSwitchesBookEvenWhenItIsOpen();
    void bookmarkInABookThatHasGoneStaysPut();
    void bookmarkIntoABookNotInTheLibraryStaysPut();
    void bookmarkOutsideTheQueryResult();
    void editorWithoutBookmarksOrSelection();
    void editorListsTheVerseOfABookWithVerses();
    void editorKeyboard();
    void anotherCopysBookmarksAreNotWipedOut();
    void aDeletionInAnotherCopyStands();

private:
    // Dereferences m_app, so it may be used only between start() and the reset of m_app.
    MainWindow *main() const { return m_app->mainWindow(); }
    void start();
    void storeBookmarks(
        const QStringList &texts, const QString &book = QStringLiteral("First Book"));
    void goToId(int id);
    // Needs a current row: an empty query result would leave nothing to dereference.
    int currentId() const { return *main()->dataMain().current()->id; }
    AddBookmarkDialog *openAdd();
    void add(const QString &text);
    BookmarkEditor *openEditor();
    void clickLine(BookmarkEditor *editor, int line);
    QStringList menuEntries() const;
    QStringList storedTexts();

    // Declared before m_app and so destroyed after it: the folder, with its settings store and
    // prompts, outlives the program started from it.
    TestProgramFolder m_folder;
    std::unique_ptr<Application> m_app;
};

void TestBookmarks::init()
{
    m_folder.reset();
    // The differing page sizes, 3 and 4, let a test tell from ParagraphsPerPage which book's
    // settings are in force.
    for (const auto &[file, name, perPage] : { std::tuple { "95first.mdb", "First Book", 3 },
             std::tuple { "95second.mdb", "Second Book", 4 } }) {
        TestBookSettings settings;
        settings.name = QString::fromUtf8(name);
        settings.sectionsToShow = perPage;
        QVERIFY(writeTestBook(
            m_folder.bookPath(QString::fromUtf8(file)), numberedParagraphs(30, 3, 6), settings));
    }
}

void TestBookmarks::cleanup()
{
    // A test may have reset m_app itself, as anotherCopysBookmarksAreNotWipedOut() does, and
    // main() would then dereference null.
    if (m_app)
        main()->close();
    m_app.reset();
}

void TestBookmarks::start()
{
    // May be called again within a test; the assignment then destroys the earlier program, whose
    // window the caller has closed first.
    m_app = m_folder.start();
    // A failing check in a helper returns from the helper only; the calling test goes on.
    QVERIFY(m_app);
}

// Slot s leads to paragraph 10 + s, printed page s.
void TestBookmarks::storeBookmarks(const QStringList &texts, const QString &book)
{
    // Only the slots of the given texts are written. Higher slots keep what they hold, which
    // goToSwitchesBookEvenWhenItIsOpen() uses to prepare slot 1 beforehand.
    for (int s = 0; s < texts.size(); ++s) {
        m_folder.store().setText(QStringLiteral("BookMarkText%1").arg(s), texts[s]);
        m_folder.store().setText(QStringLiteral("BookMarkBook%1").arg(s), book);
        m_folder.store().setText(QStringLiteral("BookMarkID%1").arg(s), QString::number(10 + s));
        m_folder.store().setText(QStringLiteral("BookMarkPage%1").arg(s), QString::number(s));
    }
    // Writes out everything set in the store so far, including keys that a test set before calling
    // this.
    QVERIFY(m_folder.store().sync());
}

void TestBookmarks::goToId(int id)
{
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(id));
    // Also catches a paragraph outside the current query, where the find would miss and a later
    // check would start from the wrong row.
    QCOMPARE(currentId(), id);
}

AddBookmarkDialog *TestBookmarks::openAdd()
{
    main()->menu().addBookmark->trigger();
    // The dialog is looked up by object name among the window's children, so one that is closed
    // but not yet deleted could be found instead. Wait for the old one to go before opening
    // another.
    return main()->findChild<AddBookmarkDialog *>(QStringLiteral("frmAddBookMark"));
}

void TestBookmarks::add(const QString &text)
{
    AddBookmarkDialog *dialog = openAdd();
    QVERIFY(dialog);
    dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"))->setText(text);
    dialog->findChild<QPushButton *>(QStringLiteral("cmdAddBookMark(0)"))->click();
}

BookmarkEditor *TestBookmarks::openEditor()
{
    main()->menu().editBookmarks->trigger();
    return main()->findChild<BookmarkEditor *>(QStringLiteral("frmBookmarks"));
}

void TestBookmarks::clickLine(BookmarkEditor *editor, int line)
{
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"));
    // A real click on the viewport, whose coordinates visualItemRect() uses, so the list's own
    // click handling runs as it does for the user.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

QStringList TestBookmarks::menuEntries() const
{
    QStringList entries;
    const QList<QAction *> actions = main()->menu().bookmark->actions();
    // The first three actions are fixed entries; bookmarks follow from index 3. Empty slots get no
    // entry, so index 3 + n is the nth filled slot counting from 0, not always slot n.
    for (qsizetype i = 3; i < actions.size(); ++i)
        entries << actions[i]->text();
    return entries;
}

// What another process would read from the settings file now.
QStringList TestBookmarks::storedTexts()
{
    QSettings file(m_folder.settingsPath(), QSettings::IniFormat);
    QStringList texts;
    // Reads slots 0 to 40, one more than the 40 bookmarks that addRefusals() allows, so that a
    // 41st written by mistake would show in the count.
    for (int s = 0; s <= 40; ++s)
        texts << file.value(QStringLiteral("Settings/BookMarkText%1").arg(s)).toString();
    // Only empty texts at the end are dropped. A gap between bookmarks stays as an empty string,
    // so an index in the result is still the slot number.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

void TestBookmarks::addTakesTheCurrentRowAndIsStoredAtOnce()
{
    start();
    QVERIFY(main()->menu().addBookmark->isEnabled());
    QVERIFY(main()->menu().editBookmarks->isEnabled());
    goToId(7);
    AddBookmarkDialog *dialog = openAdd();
    // With three paragraphs a page and six a section, paragraph 7 is on page (7 - 1) / 3 + 1 = 3
    // and opens section 2. Paragraph 8 shares the page but carries no section title, hence the
    // bare comma in the second title below.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: Section 2, page 3"));
    QPointer<AddBookmarkDialog> first = dialog;
    dialog->close();
    // The closed dialog is deleted a little later; openAdd() must not find it again in place of
    // the new one.
    QTRY_VERIFY(!first);
    goToId(8);
    dialog = openAdd();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Add BookMark to Section: , page 3"));
    QPointer<AddBookmarkDialog> watched = dialog;
    goToId(20); // the row is read when Ok is pressed
    dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"))
        ->setText(QStringLiteral("  Mine & yours  "));
    dialog->findChild<QPushButton *>(QStringLiteral("cmdAddBookMark(0)"))->click();
    QTRY_VERIFY(!watched);

    // The blanks around the text are trimmed. In an action's text a single "&" marks the shortcut
    // letter, so the menu doubles it, while the settings keep the text as typed.
    QCOMPARE(menuEntries(), QStringList { "Mine && yours" });
    QCOMPARE(storedTexts(), QStringList { "Mine & yours" });
    QSettings file(m_folder.settingsPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Settings/BookMarkID0")).toString(), QStringLiteral("20"));
    // Paragraph 20 is on printed page (20 - 1) / 3 + 1 = 7; page 3 here would mean the row was
    // taken when the dialog opened, at paragraph 8.
    QCOMPARE(file.value(QStringLiteral("Settings/BookMarkPage0")).toString(), QStringLiteral("7"));
    QCOMPARE(file.value(QStringLiteral("Settings/BookMarkBook0")).toString(),
        QStringLiteral("First Book"));
    QCOMPARE(file.value(QStringLiteral("Settings/BookMarkDataBaseName0")).toString(),
        QStringLiteral("95first.mdb"));

    // Moves away first, so that arriving at 20 can only come from the menu entry.
    goToId(1);
    main()->menu().bookmark->actions()[3]->trigger();
    QCOMPARE(currentId(), 20);
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestBookmarks::addRefusals_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Holds for the menu and the settings file alike. An empty "message" means that no prompt at
    // all may appear.
    QTest::addColumn<int>("bookmarksAfter");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("the 40th is added") << 39 << "forty"
                                       << "" << 40 << false;
    QTest::newRow("the 41st is refused")
        << 40 << "forty-one"
        << "There are no more free spaces for your bookmarks. Use the BOOKMARK menu to delete one."
        << 40 << true;
    QTest::newRow("an empty description is refused")
        << 0 << ""
        << "Please enter a description for this paragraph's bookmark." << 0 << true;
    // Unlike the empty text of the row above, blanks draw no message and let the dialog close,
    // though nothing is left to store.
    QTest::newRow("blanks only add nothing and close") << 0 << "   "
                                                       << "" << 0 << false;
}

void TestBookmarks::addRefusals()
{
    QFETCH(int, stored);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, bookmarksAfter);
    QFETCH(bool, staysOpen);
    QStringList texts;
    for (int n = 0; n < stored; ++n)
        texts << QStringLiteral("mark %1").arg(n);
    // With 40 texts the IDs run up to 49, past the 30 paragraphs of the book. That does no harm
    // here, as no bookmark is followed.
    storeBookmarks(texts);
    start();
    QPointer<AddBookmarkDialog> dialog = openAdd();
    dialog->findChild<QLineEdit *>(QStringLiteral("txtAddBookMark"))->setText(typed);
    dialog->findChild<QPushButton *>(QStringLiteral("cmdAddBookMark(0)"))->click();
    QCOMPARE(m_folder.prompts.texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(menuEntries().size(), bookmarksAfter);
    QCOMPARE(storedTexts().size(), bookmarksAfter);
    if (staysOpen) {
        // Reading the first message is valid because both rows that keep the dialog open also
        // expect a message.
        QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Information);
        QVERIFY(dialog && dialog->isVisible());
    } else {
        QTRY_VERIFY(!dialog);
    }
}

void TestBookmarks::editorChanges_data()
{
    QTest::addColumn<QString>("change"); // "delete" or "update"
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");
    const QStringList five { "a", "b", "c", "d", "e" };
    QTest::newRow("delete the second, Ok")
        << "delete" << true << QStringList({ "a", "c", "d", "e" });
    QTest::newRow("delete the second, Cancel") << "delete" << false << five;
    // The editor stores the text as typed, blanks included, whereas the add dialog trims it.
    QTest::newRow("update untrimmed, Ok")
        << "update" << true << QStringList({ "a", "  b2  ", "c", "d", "e" });
    QTest::newRow("update, Cancel") << "update" << false << five;
}

void TestBookmarks::editorChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    storeBookmarks({ "a", "b", "c", "d", "e" });
    start();
    QPointer<BookmarkEditor> editor = openEditor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit/Remove Bookmarks"));
    clickLine(editor, 1);
    // The line clicked is slot 1, stored with printed page 1.
    QCOMPARE(editor->windowTitle(), QStringLiteral("From: First Book, p 1"));
    auto *box = editor->findChild<QLineEdit *>(QStringLiteral("txtEditBookMark"));
    QCOMPARE(box->text(), QStringLiteral("b"));
    QCOMPARE(box->selectedText(), QStringLiteral("b"));
    // cmdBookmarkClick() takes the button's index: 0 updates the line's text, 1 goes to the
    // bookmark, 2 deletes it, 3 cancels and 4 is Ok.
    if (change == QLatin1String("delete")) {
        editor->cmdBookmarkClick(2);
    } else {
        box->setText(QStringLiteral("  b2  "));
        editor->cmdBookmarkClick(0);
        QCOMPARE(box->text(), QString());
    }
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"));
    // After either change no line is current, so a second press cannot hit a neighbour that moved
    // up.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(list->count(), change == QLatin1String("delete") ? 4 : 5);
    QCOMPARE(menuEntries().size(), 5); // the menu waits for Ok
    editor->cmdBookmarkClick(ok ? 4 : 3);
    QTRY_VERIFY(!editor);
    QCOMPARE(menuEntries(), after);
    // The menu and the file have to agree after Cancel as well, when both keep the five old texts.
    QCOMPARE(storedTexts(), after);
    if (ok && change == QLatin1String("delete")) {
        // Slot 1 now holds what was slot 2, and leads to its paragraph.
        main()->menu().bookmark->actions()[4]->trigger();
        // "c" was stored in slot 2 with ID 10 + 2; ID 11 would mean that the text moved up without
        // its paragraph.
        QCOMPARE(currentId(), 12);
    }
}

void TestBookmarks::emptiedSlotIsRefilledByTheNextAdd()
{
    storeBookmarks({ "a", "b", "c" });
    start();
    BookmarkEditor *editor = openEditor();
    clickLine(editor, 1);
    editor->findChild<QLineEdit *>(QStringLiteral("txtEditBookMark"))->clear();
    // Updating with an empty text empties the slot but closes no gap, unlike delete: "c" stays in
    // slot 2 and merely becomes the second menu entry.
    editor->cmdBookmarkClick(0);
    editor->cmdBookmarkClick(4);
    QCOMPARE(menuEntries(), QStringList({ "a", "c" }));
    main()->menu().bookmark->actions()[4]->trigger();
    QCOMPARE(currentId(), 12); // "c" still leads to its own paragraph
    goToId(25);
    add(QStringLiteral("new"));
    // The add takes the first empty slot, 1, and so the new entry stands between the old ones
    // instead of at the end.
    QCOMPARE(menuEntries(), QStringList({ "a", "new", "c" }));
    main()->menu().bookmark->actions()[4]->trigger();
    QCOMPARE(currentId(), 25);
}

void TestBookmarks::goToSwitchesBookEvenWhenItIsOpen()
{
    m_folder.store().setText(QStringLiteral("BookMarkText1"), QStringLiteral("in the second"));
    // The blanks around the name are deliberate: the book must be found in spite of them.
    m_folder.store().setText(QStringLiteral("BookMarkBook1"), QStringLiteral(" Second Book "));
    m_folder.store().setText(QStringLiteral("BookMarkID1"), QStringLiteral("22"));
    // Fills slot 0 only, and its sync also writes the slot 1 keys set above.
    storeBookmarks({ "in the first" });
    start();

    main()->menu().bookmark->actions()[4]->trigger();
    QCOMPARE(m_app->library().CurrentBook, 1);
    QCOMPARE(currentId(), 22);
    QCOMPARE(m_app->settings().display.ParagraphsPerPage, qint16(4));

    main()->menu().bookmark->actions()[3]->trigger();
    QCOMPARE(m_app->library().CurrentBook, 0);
    QCOMPARE(currentId(), 10);
    // Sets a page size that neither book has. Seeing 3 again after Go to proves that the book
    // change ran, and reloaded the book's settings, although the book was already open.
    main()->menu().paragraphsEntry(7)->trigger();
    QCOMPARE(m_app->settings().display.ParagraphsPerPage, qint16(7));
    BookmarkEditor *editor = openEditor();
    clickLine(editor, 0);
    editor->cmdBookmarkClick(1); // Go to, into the open book
    QCOMPARE(m_app->settings().display.ParagraphsPerPage, qint16(3));
    QCOMPARE(currentId(), 10);
    QVERIFY(main()
                ->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"))
                ->toPlainText()
                .startsWith(QStringLiteral("Paragraph 10\n")));
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

void TestBookmarks::bookmarkInABookThatHasGoneStaysPut()
{
    storeBookmarks({ "in the second" }, QStringLiteral("Second Book"));
    start();
    goToId(5);
    // Removed only after the start, so the library still lists the book and the failure comes when
    // it is opened.
    QVERIFY(QFile::remove(m_folder.bookPath(QStringLiteral("95second.mdb"))));

    // The book cannot be opened: the same record ID in the open book is
    // not the bookmarked paragraph.
    main()->menu().bookmark->actions()[3]->trigger();
    QCOMPARE(m_folder.prompts.messages.size(), 1);
    QVERIFY(
        m_folder.prompts.messages[0].text.endsWith(QStringLiteral("95second.mdb: file not found")));
    QCOMPARE(m_app->library().CurrentBook, 0);
    QCOMPARE(currentId(), 5);

    // An earlier find that missed does not make the editor's Go to report
    // the bookmark as not found and go to page 1.
    main()->dataMain().find(DataSource::Find::First, Criterion::idEquals(999));
    // Makes sure the stale "no match" really is set before Go to runs; otherwise the check below
    // would prove nothing.
    QVERIFY(main()->dataMain().noMatch());
    m_folder.prompts.messages.clear();
    BookmarkEditor *editor = openEditor();
    clickLine(editor, 0);
    editor->cmdBookmarkClick(1);
    // One message, the failure to open the book; a second would be the editor's report of a
    // bookmark not found.
    QCOMPARE(m_folder.prompts.messages.size(), 1);
    QCOMPARE(currentId(), 5);
}

// A King James bookmark in a library that holds no King James: the same
// record ID in the open book is another paragraph.
void TestBookmarks::bookmarkIntoABookNotInTheLibraryStaysPut()
{
    storeBookmarks({ "in another library" }, QStringLiteral(" King James "));
    start();
    goToId(5);
    const QString notInLibrary
        = QStringLiteral("The book of this bookmark is not in the library: King James");
    main()->menu().bookmark->actions()[3]->trigger();
    // The message shows the name without the blanks it was stored with.
    QCOMPARE(m_folder.prompts.texts(), QStringList { notInLibrary });
    QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Critical);
    QCOMPARE(currentId(), 5);

    m_folder.prompts.messages.clear();
    QPointer<BookmarkEditor> editor = openEditor();
    clickLine(editor, 0);
    editor->cmdBookmarkClick(1); // Go to: no "Returning you to page 1"
    // The editor closes after Go to even though the book was not found, and the bookmark itself is
    // kept.
    QTRY_VERIFY(!editor);
    QCOMPARE(m_folder.prompts.texts(), QStringList { notInLibrary });
    QCOMPARE(currentId(), 5);
    QCOMPARE(m_app->library().CurrentBook, 0);
    QCOMPARE(menuEntries(), QStringList { "in another library" });
}

void TestBookmarks::bookmarkOutsideTheQueryResult()
{
    storeBookmarks({ "outside", "inside" }); // paragraphs 10 and 11
    start();
    DataSource &data = main()->dataMain();
    QString error;
    // The pattern matches every paragraph with a 2 in its body. Bookmark 10 is not among them, so
    // following it has to miss.
    data.setRecordSource(Criterion::like(TextField::Body, QStringLiteral("*2*"), &error));
    QVERIFY(data.refresh()); // 2, 12, 20..29
    goToId(20);

    // The book change, run also for the open book, keeps the query and
    // starts at its first row; the miss leaves the page there.
    main()->menu().bookmark->actions()[3]->trigger();
    QCOMPARE(m_folder.prompts.texts(), QStringList { "No more text found with your attributes." });
    // Paragraph 2 is the query's first row. Staying at 20 would mean that the book change had not
    // run.
    QCOMPARE(currentId(), 2);
    QVERIFY(main()->QueryMode());
    // Leaves the first row again, so that the second landing on 2 is the doing of the editor's Go
    // to.
    goToId(20);

    m_folder.prompts.messages.clear();
    BookmarkEditor *editor = openEditor();
    clickLine(editor, 0);
    editor->cmdBookmarkClick(1);
    // The editor adds its own message after that of the failed find; the menu command above gives
    // only the first.
    QCOMPARE(m_folder.prompts.texts(),
        QStringList({ "No more text found with your attributes.",
            "Unable to find your bookmark. Returning you to page 1." }));
    QCOMPARE(m_folder.prompts.messages[1].icon, MessageIcon::Critical);
    QCOMPARE(currentId(), 2); // the first row of the query result
    QVERIFY(main()->QueryMode());
}

void TestBookmarks::editorWithoutBookmarksOrSelection()
{
    start();
    BookmarkEditor *editor = openEditor();
    QCOMPARE(editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"))->count(), 0);
    // Update, Go to and Delete have nothing to work on without bookmarks, while Cancel and Ok must
    // still close the editor.
    for (int i : { 0, 1, 2 })
        QVERIFY(!editor->findChild<QPushButton *>(QStringLiteral("cmdBookmark(%1)").arg(i))
                     ->isEnabled());
    for (int i : { 3, 4 })
        QVERIFY(editor->findChild<QPushButton *>(QStringLiteral("cmdBookmark(%1)").arg(i))
                    ->isEnabled());
    editor->cmdBookmarkClick(3);

    storeBookmarks({ "a" });
    // Written while the program runs, the bookmark is picked up by starting anew. Closing must not
    // overwrite it with the old empty table.
    m_app->mainWindow()->close();
    start();
    editor = openEditor();
    for (int goToOrDelete : { 1, 2 }) {
        m_folder.prompts.messages.clear();
        editor->cmdBookmarkClick(goToOrDelete);
        QCOMPARE(m_folder.prompts.messages.size(), 1);
        // Go to and Delete share this text, so it speaks of deleting in both cases.
        QCOMPARE(m_folder.prompts.messages[0].text,
            QStringLiteral("Please select a bookmark to delete by clicking on it once."));
        QCOMPARE(m_folder.prompts.messages[0].title, QStringLiteral("Select Bookmark Please"));
        QCOMPARE(m_folder.prompts.messages[0].icon, MessageIcon::Exclamation);
        QVERIFY(editor->isVisible());
    }
    // No button may be the default one, since Return in the text box has its own task there: it
    // updates the line, as editorKeyboard() checks.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!editor->findChild<QPushButton *>(QStringLiteral("cmdBookmark(%1)").arg(i))
                     ->isDefault());
}

void TestBookmarks::editorKeyboard()
{
    storeBookmarks({ "a", "b" });
    start();
    QPointer<BookmarkEditor> editor = openEditor();
    // Keyboard focus is only settled in an active window, and the focusWidget() checks below
    // depend on it.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"));
    QCOMPARE(list->accessibleName(), QStringLiteral("Bookmarks"));
    auto *box = editor->findChild<QLineEdit *>(QStringLiteral("txtEditBookMark"));
    QCOMPARE(box->accessibleName(),
        QStringLiteral("Edit your bookmark (Click on the bookmark you wish to edit)"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down); // lines chosen by the keyboard
    QCOMPARE(box->text(), QStringLiteral("b"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("a"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("From: First Book, p 0"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    // The text is "x" and not "ax": choosing a line leaves its text selected in the box, so typing
    // replaces it.
    QCOMPARE(list->item(0)->text(), QStringLiteral("x"));
    QCOMPARE(QApplication::focusWidget(), list);
    // Escape must not close the editor, which would end the editing begun here.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(editor->isVisible());

    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // A double click works as Go to. It also keeps the edits made so far, hence "x" in the menu
    // without Ok being pressed.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QTRY_VERIFY(!editor);
    QCOMPARE(currentId(), 11);
    QCOMPARE(menuEntries(), QStringList({ "x", "b" }));
    // The focus reaches the find box only after the editor has gone, so this check has to wait for
    // it.
    QTRY_COMPARE(
        QApplication::focusWidget(), main()->findChild<QLineEdit *>(QStringLiteral("txtFind")));
}

void TestBookmarks::anotherCopysBookmarksAreNotWipedOut()
{
    storeBookmarks({ "mine" });
    start();
    // Another copy of the program adds its own bookmark and syncs its store.
    auto writeAsOtherCopy = [this](int slot, const QString &text) {
        QSettings other(m_folder.settingsPath(), QSettings::IniFormat);
        other.setValue(QStringLiteral("Settings/BookMarkText%1").arg(slot), text);
        other.setValue(QStringLiteral("Settings/BookMarkBook%1").arg(slot), "First Book");
        other.setValue(QStringLiteral("Settings/BookMarkID%1").arg(slot), "5");
        other.sync();
    };
    writeAsOtherCopy(1, QStringLiteral("theirs"));
    add(QStringLiteral("mine too")); // reads the stored table before taking a slot
    // Slot 1 was taken by the other copy in the meantime, so the new bookmark goes into slot 2.
    QCOMPARE(menuEntries(), QStringList({ "mine", "theirs", "mine too" }));

    BookmarkEditor *editor = openEditor();
    writeAsOtherCopy(3, QStringLiteral("added while editing"));
    clickLine(editor, 0);
    editor->cmdBookmarkClick(2); // delete "mine"
    editor->cmdBookmarkClick(4);
    // Deleting "mine" moves the other two to slots 0 and 1. The one the other copy put in slot 3,
    // unknown to the open editor, is joined on behind them in slot 2.
    QCOMPARE(menuEntries(), QStringList({ "theirs", "mine too", "added while editing" }));

    writeAsOtherCopy(5, QStringLiteral("theirs later"));
    main()->close(); // this copy's table is unchanged since: the stored one is kept
    // The file is read only once the program is gone, so anything it writes while closing is
    // included.
    m_app.reset();
    // Slots 3 and 4 are empty and "theirs later" keeps slot 5: closing neither drops it nor closes
    // the gap.
    QCOMPARE(storedTexts(),
        QStringList({ "theirs", "mine too", "added while editing", "", "", "theirs later" }));
}

// The other copy deletes a bookmark while this copy's editor is open: Ok and
// Go to hand back the editor's table, which still holds it, but it stays
// deleted; what the other copy added in its place is kept.
void TestBookmarks::aDeletionInAnotherCopyStands()
{
    storeBookmarks({ "mine", "shared", "last" });
    start();
    BookmarkEditor *editor = openEditor();
    {
        QSettings other(m_folder.settingsPath(), QSettings::IniFormat);
        other.setValue(QStringLiteral("Settings/BookMarkText1"), QStringLiteral("theirs"));
        other.setValue(QStringLiteral("Settings/BookMarkID1"), "9");
        other.sync();
    }
    // Ok with nothing edited: the editor's table still has "shared" in slot 1, where the file now
    // has "theirs".
    editor->cmdBookmarkClick(4);
    QCOMPARE(menuEntries(), QStringList({ "mine", "theirs", "last" }));
    QCOMPARE(storedTexts().mid(0, 3), QStringList({ "mine", "theirs", "last" }));
    QVERIFY(m_folder.prompts.messages.isEmpty());
}

// A book whose paragraphs begin with their verse numbers lists each
// bookmark's verse after its text; other books list the text alone.
void TestBookmarks::editorListsTheVerseOfABookWithVerses()
{
    std::vector<TestParagraph> verses;
    for (int i = 1; i <= 30; ++i) {
        // Paragraphs 1 to 15 are verses 1 to 15 of Book 1; the numbers begin again at 16, so
        // paragraph 20 is verse 20 - 15 = 5 of Book 2.
        const int verse = i <= 15 ? i : i - 15;
        verses.push_back({ i,
            i == 1        ? QStringLiteral("Book 1")
                : i == 16 ? QStringLiteral("Book 2")
                          : QString(),
            QStringLiteral("%1 The words of verse %1.").arg(verse), QString() });
    }
    TestBookSettings settings;
    settings.name = QStringLiteral("Verse Book");
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95verses.mdb")), verses, settings));
    const struct {
        const char *text;
        const char *book;
        // ID 99 is beyond the 30 paragraphs, so that bookmark has no verse to show and must be
        // listed by its text alone.
        int id;
    } stored[] = { { "Early", "Verse Book", 10 }, { "In the open book", "First Book", 11 },
        { "Later", "Verse Book", 20 }, { "Nowhere", "Verse Book", 99 } };
    for (int s = 0; s < 4; ++s) {
        m_folder.store().setText(QStringLiteral("BookMarkText%1").arg(s), stored[s].text);
        m_folder.store().setText(QStringLiteral("BookMarkBook%1").arg(s), stored[s].book);
        m_folder.store().setText(
            QStringLiteral("BookMarkID%1").arg(s), QString::number(stored[s].id));
        m_folder.store().setText(QStringLiteral("BookMarkPage%1").arg(s), QStringLiteral("1"));
    }
    QVERIFY(m_folder.store().sync());
    start();
    BookmarkEditor *editor = openEditor();
    QVERIFY(editor);
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("lstBookmark"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    QCOMPARE(lines,
        (QStringList { QStringLiteral("Early — Book 1:10"), QStringLiteral("In the open book"),
            QStringLiteral("Later — Book 2:5"), QStringLiteral("Nowhere") }));
    // Editing a line keeps its reference beside the new text.
    clickLine(editor, 0);
    editor->findChild<QLineEdit *>(QStringLiteral("txtEditBookMark"))
        ->setText(QStringLiteral("Renamed"));
    editor->cmdBookmarkClick(0);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Renamed — Book 1:10"));
    // The reference belongs to the displayed line only; in the working copy it would be stored as
    // part of the bookmark's text.
    QCOMPARE(editor->workingCopy().slot[0].text, QStringLiteral("Renamed"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
