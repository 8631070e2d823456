/*
 * Runs the reader from start to close and checks what it leaves on the screen, in the settings
 * file and in the books. init() lays out a fresh folder with two good books before each test. A
 * typical test then spoils a file or stores settings, builds an Application on the folder, calls
 * StartApplication(), works the menus, buttons and boxes of the main window and compares the
 * messages collected in m_prompts. Book indexes follow the order of the file names: 95first.mdb is
 * 0 and 95second.mdb is 1, unless a test adds a book that sorts before them.
 */
#include "application.h"
#include "drawnfaces.h"
#include "mainwindow.h"
#include "program/supportcontact.h"
#include "settings/settingsstore.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolButton>

// Starts the whole program in a temporary folder, with its own books, an
// empty settings store and scripted answers to its prompts.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstStartUsesTheDefaults();
    void changeBookBringsTheBooksOwnParagraphsPerPage();
    // Qt Test calls the function with the _data ending first and then runs its partner once for
    // each row, with init() before each run. The names in QFETCH must match the column names.
    void closingSavesEveryKeyOnce_data();
    void closingSavesEveryKeyOnce();
    void storedParagraphsAndNoteHeightDoNotSurviveStartUp();
    void noBookEndsTheProgram();
    void missingFirstBookEndsTheProgram();
    void unreadableFileAmongGoodBooksIsReportedAndLeftOut();
    void emptyBookIsReportedAndLeftOut_data();
    void emptyBookIsReportedAndLeftOut();
    void fileThatMayNotBeReadIsReported();
    void changeToABookThatHasGoneStaysOnTheOpenBook_data();
    void changeToABookThatHasGoneStaysOnTheOpenBook();
    void bookWithParagraphsOutOfRangeIsReported();
    void bookDamagedFarIntoItGivesWayToTheNextBook();
    void noBookThatLoadsEndsTheProgram();
    void noteIsWrittenWhenThePageMoves();
    void noteOnAReadOnlyBookStaysInTheBox();

private:
    BookPlaces places() const { return m_folder.places(); }
    QString settingsPath() const { return m_folder.settingsPath(); }
    void writeBook(const QString &file, const QString &name, int sectionsToShow);
    // A book whose settings and first rows read, with random bytes over a
    // page of paragraphs far into it.
    void writeDamagedBook(const QString &file, const QString &name);

    TestProgramFolder m_folder;
    // A reference into m_folder, so it has to be declared after it.
    ScriptedPrompts &m_prompts = m_folder.prompts;
};

void TestStartup::init()
{
    m_folder.reset();
    writeBook(QStringLiteral("95first.mdb"), QStringLiteral("First Book"), 3);
    writeBook(QStringLiteral("95second.mdb"), QStringLiteral("Second Book"), 4);
}

// Gives the books it writes the same text, so that they differ only in name and in paragraphs per
// page. Thirty paragraphs in sections of six make five sections, the count a later test expects in
// cmbGoto.
void TestStartup::writeBook(const QString &file, const QString &name, int sectionsToShow)
{
    TestBookSettings settings;
    settings.name = name;
    settings.sectionsToShow = sectionsToShow;
    // Three paragraphs a printed page, a section every six.
    QVERIFY(writeTestBook(m_folder.bookPath(file), numberedParagraphs(30, 3, 6), settings));
}

// Makes a file that passes the check at start-up but fails when all its paragraphs are read. That
// sets it apart from the garbage files of other tests, which the check already turns away and
// which are reported with a different message.
void TestStartup::writeDamagedBook(const QString &file, const QString &name)
{
    // Each body grows by 150 characters, so 3000 of them fill many pages of the file and paragraph
    // 2000 lies well away from the first rows.
    std::vector<TestParagraph> rows = numberedParagraphs(3000, 10);
    for (TestParagraph &row : rows)
        row.body += QStringLiteral(" and so on").repeated(15);
    TestBookSettings settings;
    settings.name = name;
    const QString path = m_folder.bookPath(file);
    QVERIFY(writeTestBook(path, rows, settings));
    QFile book(path);
    QVERIFY(book.open(QIODevice::ReadWrite));
    const QByteArray bytes = book.readAll();
    constexpr int PageSize = 4096;
    // Found only if the text is stored as plain bytes; a miss gives -1 and ends the helper at the
    // next line.
    const qsizetype far = bytes.indexOf("Paragraph 2000 and so on");
    QVERIFY(far > 0);
    QByteArray noise(PageSize, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(17);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    // The division rounds down to the start of the page that holds the text: 330000 / 4096 is 80,
    // and 80 * 4096 is 327680. Overwriting one whole page leaves its neighbours as they were.
    // readAll() has left the position at the end of the file, so seek() must come before the
    // write.
    QVERIFY(book.seek(far / PageSize * PageSize));
    QCOMPARE(book.write(noise), qint64(PageSize));
    // Closing writes out what QFile still holds, so the two checks below see the damaged bytes.
    book.close();
    // The check at start-up reads the settings and the first rows only.
    QVERIFY(!BookLibrary::checkBook(path));
    DataSource whole;
    whole.setDatabaseFile(path);
    QVERIFY(!whole.refresh());
}

// Follows the defaults from the settings to the widgets, so a value that is right in AppSettings
// but not carried to the window fails here too.
void TestStartup::firstStartUsesTheDefaults()
{
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    QVERIFY(m_prompts.messages.isEmpty());
    const AppSettings &s = app.settings();
    // The colours are numbers with red in the lowest byte: 16711680 is 255 * 65536, which the
    // panes below show as blue, and 16777215 has all three bytes full, which is white.
    QCOMPARE(s.display.ForeColor, 16777215);
    QCOMPARE(s.display.BackColor, 16711680);
    QCOMPARE(s.display.FontName, QStringLiteral("Times New Roman"));
    QCOMPARE(s.display.FontSize, qint16(12));
    QCOMPARE(s.display.FontBold, qint16(0));
    QCOMPARE(s.display.FontItalic, qint16(0));
    QVERIFY(s.display.ViewNote);
    QCOMPARE(s.display.NoteHeight, qint16(700));
    QCOMPARE(s.display.ParagraphsPerPage, qint16(3));
    QCOMPARE(s.CommunityName, QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of "));
    for (const BookmarkSlot &slot : s.bookmarks.slot)
        QVERIFY(slot.isFree());

    MainWindow *main = app.mainWindow();
    QVERIFY(main->isVisible());
    // The size is worked out from the whole screen, and int() drops the fraction: a width of 1920
    // gives 1881.6, so 1881.
    const QRect screen = main->screen()->geometry();
    // The outer size, frame included.
    QCOMPARE(main->frameGeometry().size(),
        QSize(int(screen.width() * 0.98), int(screen.height() * 0.95)));
    QCOMPARE(main->pos(), QPoint(0, 0));
    for (const char *name : { "txtMain", "txtNote" }) {
        const auto *pane = main->findChild<QPlainTextEdit *>(QLatin1String(name));
        QCOMPARE(pane->font().family(), timesNewRomanAsDrawn());
        QCOMPARE(pane->font().pointSize(), 12);
        QCOMPARE(pane->palette().color(QPalette::Text), QColor(Qt::white));
        QCOMPARE(pane->palette().color(QPalette::Base), QColor(Qt::blue));
    }
    // The tool frames and the controls in them are in the small dialog font,
    // the find options and the record caption smaller still.
    const std::pair<const char *, int> smallFonts[] = { { "famTextToLookFor", 8 }, { "txtFind", 8 },
        { "cmdFind(0)", 8 }, { "famMove", 8 }, { "famGoTo", 8 }, { "cmbGoto", 8 }, { "cmdBar", 8 },
        { "optFind(0)", 7 }, { "datMainCaption", 7 } };
    for (const auto &[name, points] : smallFonts) {
        const auto *control = main->findChild<QWidget *>(QLatin1String(name));
        // Gives the name as the failure text, so a control that is not found is named, and the
        // test ends before the null pointer is used.
        QVERIFY2(control, name);
        QCOMPARE(control->font().pointSize(), points);
    }
    // Section 1 has six paragraphs at three a printed page, hence pages 1 to 2, although the three
    // paragraphs on view fit on the first.
    QCOMPARE(main->windowTitle(),
        QStringLiteral("The Orvalis: First Book - Section: Section 1  pp.1-2"));
    auto *page = main->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    QCOMPARE(page->toPlainText(), QStringLiteral("Paragraph 1\n\nParagraph 2\n\nParagraph 3\n\n"));
    QVERIFY(main->menu().books[0]->isChecked());
    QVERIFY(main->menu().paragraphsEntry(3)->isChecked());
    QVERIFY(main->menu().noteWindow->isChecked());
}

void TestStartup::changeBookBringsTheBooksOwnParagraphsPerPage()
{
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    MainWindow *main = app.mainWindow();
    QCOMPARE(main->menu().books.size(), 2);
    QCOMPARE(main->menu().changeBook->title(), QStringLiteral("&Change Book"));

    main->menu().books[1]->trigger();
    QCOMPARE(app.library().CurrentBook, 1);
    // The 4 is the sectionsToShow of Second Book; the 3 of First Book must give way in the
    // settings, the menu and the page alike.
    QCOMPARE(app.settings().display.ParagraphsPerPage, qint16(4));
    QVERIFY(main->menu().books[1]->isChecked());
    QVERIFY(!main->menu().books[0]->isChecked());
    QVERIFY(main->menu().paragraphsEntry(4)->isChecked());
    QVERIFY(!main->menu().paragraphsEntry(3)->isChecked());
    QCOMPARE(main->windowTitle(),
        QStringLiteral("The Orvalis: Second Book - Section: Section 1  pp.1-2"));
    auto *page = main->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    QCOMPARE(page->toPlainText().count(QStringLiteral("Paragraph")), 4);
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestStartup::closingSavesEveryKeyOnce_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close box") << false;
    QTest::newRow("File, Exit") << true;
}

void TestStartup::closingSavesEveryKeyOnce()
{
    QFETCH(bool, byExit);
    {
        // The block ends the life of the program before the settings file is read.
        Application app(places(), m_folder.store(), m_prompts);
        QVERIFY(app.StartApplication());
        MainWindow *main = app.mainWindow();
        // Slot 40 is the highest one looked for below, so a save that stops one slot short is
        // caught.
        app.settings().bookmarks.slot[40].text = QStringLiteral("Last slot");
        if (byExit)
            main->menu().exit->trigger();
        else
            main->close();
        QVERIFY(!main->isVisible());
        QVERIFY(main->settingsSaved());

        // A second close must not save again.
        app.settings().CommunityName = QStringLiteral("changed after the save");
        main->close();
    }
    QSettings file(settingsPath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Settings"));
    // With FeastDates, and OpenWhereLeftOff, IgnoreAccents, LastBook, ReadingPlaces.
    QCOMPARE(file.childKeys().size(), 11 + 4 + 205);
    // Slots 0 to 40 are 41 times five keys, the 205 in the count above, which comes to 220 in all.
    for (int slot = 0; slot <= 40; ++slot) {
        for (const char *prefix : { "BookMarkText", "BookMarkBook", "BookMarkID",
                 "BookMarkDataBaseName", "BookMarkPage" })
            QVERIFY2(file.contains(QLatin1String(prefix) + QString::number(slot)), prefix);
    }
    QCOMPARE(file.value(QStringLiteral("BookMarkText40")).toString(), QStringLiteral("Last slot"));
    QCOMPARE(file.value(QStringLiteral("NoteHeight")).toString(), QStringLiteral("700"));
    file.endGroup();

    // Read back under the other letter case.
    QSettings again(settingsPath(), QSettings::IniFormat);
    // The store has to find a key whatever letter case it is asked for in; otherwise the empty
    // default given here would come back.
    SettingsStore store(again);
    QCOMPARE(store.text(QStringLiteral("Forecolor"), QString()), QStringLiteral("16777215"));
    // Still the old text: the value set after the save has not reached the file.
    QCOMPARE(store.text(QStringLiteral("CommunityName"), QString()),
        QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of "));
    QCOMPARE(store.text(QStringLiteral("paragraphsperpage"), QString()), QStringLiteral("3"));
    QCOMPARE(store.text(QStringLiteral("VIEWNOTE"), QString()), QStringLiteral("True"));
}

// Puts the values in the store before the program reads them. The book's own 3 takes the place of
// the stored 5, the note height goes back to 700, and a font size that is not a number falls back
// to 12.
void TestStartup::storedParagraphsAndNoteHeightDoNotSurviveStartUp()
{
    m_folder.store().setText(QStringLiteral("ParagraphsPerPage"), QStringLiteral("5"));
    m_folder.store().setText(QStringLiteral("NoteHeight"), QStringLiteral("1200"));
    m_folder.store().setText(QStringLiteral("FontSize"), QStringLiteral("not a number"));
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    QCOMPARE(app.settings().display.ParagraphsPerPage, qint16(3));
    QCOMPARE(app.settings().display.NoteHeight, qint16(700));
    QCOMPARE(app.settings().display.FontSize, qint16(12));
    QVERIFY(app.mainWindow()->menu().paragraphsEntry(3)->isChecked());
    QVERIFY(!app.mainWindow()->menu().paragraphsEntry(5)->isChecked());
}

void TestStartup::noBookEndsTheProgram()
{
    BookPlaces nowhere;
    // A folder without books is the only place given, so it alone is listed after "Folders
    // searched".
    nowhere.workingFolder = places().userDataFolder;
    Application app(nowhere, m_folder.store(), m_prompts);
    QVERIFY(!app.StartApplication());
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral(
            "Error: Unable to find any *.MDB file in the SAME directory as orvalis.exe. Contact ")
            + supportContact() + QStringLiteral(" and I'll help you.\r\nFolders searched: ")
            + nowhere.workingFolder);
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Exclamation);
    // A start that fails must not leave a settings file behind.
    QVERIFY(!QFile::exists(settingsPath()));
}

// Takes the first book away after it has been found, a gap that a start through Application gives
// no chance to open. So the library and MainWindow are put together by hand here, and Load()
// itself has to notice that the file is gone.
void TestStartup::missingFirstBookEndsTheProgram()
{
    BookLibrary library;
    QVERIFY(library.FindBooks(places()));
    const QString first = library.bookPath(0);
    QVERIFY(QFile::remove(first));
    AppSettings settings;
    MainWindow main(library, settings, m_folder.store(), m_prompts);
    QVERIFY(!main.Load(nullptr));
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral("Unable to find: ") + first
            + QStringLiteral(
                "\r\n\r\nPlease make sure it is in the same directory as this program."));
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::Critical);
}

// The bad name sorts between the two good ones, so leaving it out must close the gap: Second Book
// comes right after First Book in the menu.
void TestStartup::unreadableFileAmongGoodBooksIsReportedAndLeftOut()
{
    QFile bad(m_folder.bookPath(QStringLiteral("95middle.mdb")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("garbage, not a book");
    bad.close();
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    QCOMPARE(m_prompts.messages.size(), 1);
    QCOMPARE(m_prompts.messages[0].text,
        QStringLiteral("Error in assigning info databases. Please contact ") + supportContact()
            + QStringLiteral("\r\n95middle.mdb: file is not a database"));
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::None);
    const MainMenu &menu = app.mainWindow()->menu();
    QCOMPARE(menu.books.size(), 2);
    QCOMPARE(menu.books[0]->text(), QStringLiteral("First Book"));
    QCOMPARE(menu.books[1]->text(), QStringLiteral("Second Book"));
}

void TestStartup::emptyBookIsReportedAndLeftOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("left");
    // Leaving out book 0 makes the other book number 0 and the one that is opened; leaving out a
    // later one changes nothing for the first.
    QTest::newRow("book 0") << QStringLiteral("95first.mdb") << QStringLiteral("Second Book");
    QTest::newRow("a later book") << QStringLiteral("95second.mdb") << QStringLiteral("First Book");
}

void TestStartup::emptyBookIsReportedAndLeftOut()
{
    // A book whose tblMain has no row cannot be read: it used to bring the
    // "no paragraphs" message back for ever.
    QFETCH(QString, file);
    QFETCH(QString, left);
    QVERIFY(writeTestBook(m_folder.bookPath(file), {}));
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("Error in assigning info databases. Please contact ")
            + supportContact() + QStringLiteral("\r\n") + file
            + QStringLiteral(": tblMain has no paragraphs") });
    const MainMenu &menu = app.mainWindow()->menu();
    QCOMPARE(menu.books.size(), 1);
    QCOMPARE(menu.books[0]->text(), left);
    QVERIFY(app.mainWindow()->windowTitle().startsWith(QStringLiteral("The Orvalis: ") + left));
}

void TestStartup::fileThatMayNotBeReadIsReported()
{
    const QString path = m_folder.bookPath(QStringLiteral("95second.mdb"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The guard gives the rights back on every way out of the test, a skip or a failed check
    // included. It is made before app, so it runs after app is gone.
    const auto restore
        = qScopeGuard([&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
    if (QFile(path).open(QIODevice::ReadOnly))
        QSKIP("This user may read any file (root), so no file is unreadable here.");
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("Error in assigning info databases. Please contact ")
            + supportContact() + QStringLiteral("\r\n95second.mdb: Permission denied") });
    QCOMPARE(app.mainWindow()->menu().books.size(), 1);
}

void TestStartup::changeToABookThatHasGoneStaysOnTheOpenBook_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("deleted") << "deleted" << QStringLiteral("file not found");
    QTest::newRow("damaged") << "damaged" << QStringLiteral("file is not a database");
    QTest::newRow("emptied") << "emptied" << QStringLiteral("tblMain has no paragraphs");
}

// The book is spoilt only after the program has started, so it has passed the check and stands in
// the menu. The change must then fail as a whole: index, check marks, title, text and position
// stay those of the open book.
void TestStartup::changeToABookThatHasGoneStaysOnTheOpenBook()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    MainWindow *main = app.mainWindow();
    // Moves off the first paragraph, so that staying put can be told from a return to position 0.
    main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    auto *page = main->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    const QString text = page->toPlainText();
    const QString caption = main->windowTitle();

    const QString second = m_folder.bookPath(QStringLiteral("95second.mdb"));
    if (how == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(second));
    } else if (how == QLatin1String("damaged")) {
        // The file is closed as it goes out of scope, before the menu entry is triggered.
        QFile file(second);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no longer a book");
    } else {
        QVERIFY(writeTestBook(second, {}));
    }
    main->menu().books[1]->trigger();
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("Error Assigning New DataBase in AssignBookData(). Contact ")
            + supportContact() + QStringLiteral("\r\n95second.mdb: ") + reason });
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::None);
    QCOMPARE(app.library().CurrentBook, 0);
    QVERIFY(main->menu().books[0]->isChecked());
    QVERIFY(!main->menu().books[1]->isChecked());
    QVERIFY(main->menu().paragraphsEntry(3)->isChecked());
    QCOMPARE(main->windowTitle(), caption);
    QCOMPARE(page->toPlainText(), text);
    QCOMPARE(main->dataMain().position(), 1);
}

void TestStartup::bookWithParagraphsOutOfRangeIsReported()
{
    // Writes the file of init() again with 11, which is not accepted as paragraphs per page. In
    // contrast to a book that cannot be read, this one is opened all the same; only the number is
    // refused.
    writeBook(QStringLiteral("95second.mdb"), QStringLiteral("Second Book"), 11);
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    MainWindow *main = app.mainWindow();
    main->menu().books[1]->trigger();
    QCOMPARE(m_prompts.texts(),
        QStringList { QStringLiteral("Error in DoBookChange(). Contact ") + supportContact() });
    QCOMPARE(m_prompts.messages[0].icon, MessageIcon::None);
    // The book is open; the page keeps its paragraphs per page.
    QCOMPARE(app.library().CurrentBook, 1);
    QVERIFY(main->menu().books[1]->isChecked());
    QCOMPARE(app.settings().display.ParagraphsPerPage, qint16(3));
    QVERIFY(main->windowTitle().startsWith(QStringLiteral("The Orvalis: Second Book")));
}

// 95aaa.mdb sorts first and becomes book 0, with First Book at 1. It passes the check and fails
// only when it is loaded; the start then moves on to the next index. The damaged book keeps its
// menu entry, which is why it can be chosen again further down.
void TestStartup::bookDamagedFarIntoItGivesWayToTheNextBook()
{
    writeDamagedBook(QStringLiteral("95aaa.mdb"), QStringLiteral("Damaged Book"));
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    const QString reported
        = QStringLiteral("Error Assigning New DataBase in AssignBookData(). Contact ")
        + supportContact() + QStringLiteral("\r\n95aaa.mdb: database disk image is malformed");
    QCOMPARE(m_prompts.texts(), QStringList { reported });
    MainWindow *main = app.mainWindow();
    QCOMPARE(app.library().CurrentBook, 1);
    QVERIFY(main->menu().books[1]->isChecked());
    QVERIFY(!main->menu().books[0]->isChecked());
    QCOMPARE(main->windowTitle(),
        QStringLiteral("The Orvalis: First Book - Section: Section 1  pp.1-2"));
    auto *page = main->findChild<QPlainTextEdit *>(QStringLiteral("txtMain"));
    QCOMPARE(page->toPlainText(), QStringLiteral("Paragraph 1\n\nParagraph 2\n\nParagraph 3\n\n"));
    QCOMPARE(main->findChild<QComboBox *>(QStringLiteral("cmbGoto"))->count(), 5);

    // Chosen by Change Book, it leaves the reader where they are.
    main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    const QString shown = page->toPlainText();
    main->menu().books[0]->trigger();
    QCOMPARE(m_prompts.texts(), QStringList({ reported, reported }));
    QCOMPARE(app.library().CurrentBook, 1);
    QVERIFY(main->menu().books[1]->isChecked());
    QVERIFY(!main->menu().books[0]->isChecked());
    QCOMPARE(page->toPlainText(), shown);
    QCOMPARE(main->dataMain().position(), 1);
    // A note typed now is the open book's.
    auto *note = main->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
    QTest::keyClicks(note, QStringLiteral("Kept here"));
    main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    // Positions count from 0, so the note typed at position 1 belongs to paragraph 2.
    QCOMPARE(readNote(m_folder.bookPath(QStringLiteral("95first.mdb")), 2).toString(),
        QStringLiteral("Kept here"));
    QCOMPARE(m_prompts.messages.size(), 2);
}

// Both files of init() are replaced. Each gets its own message as it is tried, in index order, and
// then comes the one for no book at all, here without the list of folders.
void TestStartup::noBookThatLoadsEndsTheProgram()
{
    writeDamagedBook(QStringLiteral("95first.mdb"), QStringLiteral("First Book"));
    writeDamagedBook(QStringLiteral("95second.mdb"), QStringLiteral("Second Book"));
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(!app.StartApplication());
    const QStringList shown = m_prompts.texts();
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown[0].endsWith(QStringLiteral("\r\n95first.mdb: database disk image is malformed")));
    QVERIFY(
        shown[1].endsWith(QStringLiteral("\r\n95second.mdb: database disk image is malformed")));
    QCOMPARE(shown[2],
        QStringLiteral(
            "Error: Unable to find any *.MDB file in the SAME directory as orvalis.exe. Contact ")
            + supportContact() + QStringLiteral(" and I'll help you."));
    QCOMPARE(m_prompts.messages[2].icon, MessageIcon::Exclamation);
    QVERIFY(!QFile::exists(settingsPath()));
}

// A note goes into the book both when the page moves and when the window closes: the test uses the
// button for the first note and close() for the second.
void TestStartup::noteIsWrittenWhenThePageMoves()
{
    {
        // The block ends the first program before the second one opens the same book and store.
        Application app(places(), m_folder.store(), m_prompts);
        QVERIFY(app.StartApplication());
        MainWindow *main = app.mainWindow();
        auto *note = main->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("My note"));
        main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
        QCOMPARE(readNote(m_folder.bookPath(QStringLiteral("95first.mdb")), 1).toString(),
            QStringLiteral("My note"));
        // Paragraph 2 has no note yet, so an empty box shows that the first note did not travel
        // along.
        QCOMPARE(note->toPlainText(), QString());
        QTest::keyClicks(note, QStringLiteral("Second"));
        main->close();
    }
    QVERIFY(m_prompts.messages.isEmpty());
    QCOMPARE(readNote(m_folder.bookPath(QStringLiteral("95first.mdb")), 2).toString(),
        QStringLiteral("Second"));

    // Opened again where it was left, the page's note is there.
    Application again(places(), m_folder.store(), m_prompts);
    QVERIFY(again.StartApplication());
    auto *note = again.mainWindow()->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
    QCOMPARE(note->toPlainText(), QStringLiteral("Second"));
}

// Next, Change Book and closing all try to save the note; each failure tells one message and keeps
// the reader where the unsaved text is. Closing alone offers a way out, through a question.
void TestStartup::noteOnAReadOnlyBookStaysInTheBox()
{
    const QString book = m_folder.bookPath(QStringLiteral("95first.mdb"));
    QVERIFY(QFile::setPermissions(book, QFile::ReadOwner | QFile::ReadGroup));
    Application app(places(), m_folder.store(), m_prompts);
    QVERIFY(app.StartApplication());
    MainWindow *main = app.mainWindow();
    auto *note = main->findChild<QPlainTextEdit *>(QStringLiteral("txtNote"));
    QTest::keyClicks(note, QStringLiteral("Do not lose me"));
    main->findChild<QToolButton *>(QStringLiteral("datMainNext"))->click();
    QCOMPARE(m_prompts.messages.size(), 1);
    QVERIFY(
        m_prompts.messages[0].text.startsWith(QStringLiteral("Your note could not be saved in ")));
    QCOMPARE(note->toPlainText(), QStringLiteral("Do not lose me"));
    QCOMPARE(main->dataMain().position(), 0);

    main->menu().books[1]->trigger(); // the book stays open with its note
    QCOMPARE(app.library().CurrentBook, 0);
    QVERIFY(main->menu().books[0]->isChecked());
    QVERIFY(!main->menu().books[1]->isChecked());
    QCOMPARE(note->toPlainText(), QStringLiteral("Do not lose me"));

    m_prompts.answers = { false };
    main->close(); // the reader is asked, and keeps the window
    QVERIFY(main->isVisible());
    // One message each for Next, Change Book and closing.
    QCOMPARE(m_prompts.messages.size(), 3);
    QCOMPARE(m_prompts.questions.size(), 1);
    QCOMPARE(m_prompts.questionsDefaultNo, m_prompts.questions); // Enter keeps the note
    QVERIFY(readNote(book, 1).isNull());
    // A yes gives the note up and lets the window close.
    m_prompts.answers = { true };
    main->close();
    QVERIFY(!main->isVisible());
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
