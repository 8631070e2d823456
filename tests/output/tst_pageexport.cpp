/*
 * Runs the whole program on a small book written for each test, triggers its menu actions, and
 * compares the files they leave with the page on screen. Dialogs are answered from scripted queues
 * that a test fills before the action, and what was asked or told is recorded for checking
 * afterwards. Exports are compared byte for byte, while prints go to a PDF that is read back as
 * text. The program is closed and its folder reset after each test, so no answers or settings
 * carry over.
 */
#include "application.h"
#include "books/datasource.h"
#include "commondialog.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "pdftext.h"
#include "testbook.h"
#include "testprogramfolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// File, "&Export to Text File" and "&Print" in the whole program: the page as
// the window shows it, caption, edits and note included.
class TestPageExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportWritesThePageAsShown_data();
    void exportWritesThePageAsShown();
    void exportHoldsThePageAsShownWhateverIsTyped();
    void exportKeepsAnExistingFileOnNoAndReplacesItOnYes();
    void exportSaysWhyWhereNothingCanBeWritten();
    void printSendsThePageWithItsSourceLine_data();
    void printSendsThePageWithItsSourceLine();
    void cancelledPrintAsksAgainNextTime();

private:
    MainWindow *main() const { return m_app->mainWindow(); }
    QPlainTextEdit *box(const char *name) const
    {
        return main()->findChild<QPlainTextEdit *>(QLatin1String(name));
    }
    void goToRow(int row);
    QByteArray exported(const QString &name);
    QString outPath(const QString &name) const { return m_out.filePath(name); }

    QTemporaryDir m_out;
    TestProgramFolder m_folder;
    // A reference into m_folder, so m_folder has to be declared first; m_app comes last and is
    // therefore destroyed before both.
    ScriptedPrompts &m_prompts = m_folder.prompts;
    std::unique_ptr<Application> m_app;
};

void TestPageExport::initTestCase()
{
    QVERIFY(m_out.isValid());
}

void TestPageExport::init()
{
    // The page is a QVariant so that a row can have none, as the last row does. Bodies go through
    // fromUtf8 because some hold accented and Greek letters.
    auto row = [](QVariant page, const char *body, const QString &note = {}) {
        return TestParagraph { page, QStringLiteral("I"), QString::fromUtf8(body), note };
    };
    const std::vector<TestParagraph> rows = {
        row(1, "He said \"Be.\""),
        row(2, "Second", QStringLiteral("x")),
        row(3, "Third", QStringLiteral("ok")),
        row(4, "Fourth", QStringLiteral("a \"note\"\r\nline two")),
        row(5, "Bahá’í —\u00A0light"),
        row(6, "λόγος"),
        row(QVariant(), "No page"),
    };
    TestBookSettings settings;
    settings.name = QStringLiteral("The \"Hidden\" Words");
    settings.sectionsToShow = 1; // one paragraph a page
    QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95output.mdb")), rows, settings));
    m_app = m_folder.start();
    QVERIFY(m_app);
    QVERIFY(QTest::qWaitForWindowActive(main()));
    // removeRecursively() takes the folder itself away too, so it is made again. A page.txt left
    // by an earlier test would otherwise bring up the overwrite question and spoil the checks for
    // an empty folder.
    QDir(m_out.path()).removeRecursively();
    QDir().mkpath(m_out.path());
}

void TestPageExport::cleanup()
{
    // main() goes through m_app, which is null when the program did not start.
    if (m_app)
        main()->close();
    m_app.reset();
    m_folder.reset();
}

// Rows count from 0: row 2 means two steps from the first paragraph, which is page 3.
void TestPageExport::goToRow(int row)
{
    DataSource &source = main()->dataMain();
    source.moveFirst();
    for (int i = 0; i < row; ++i)
        source.moveNext();
}

QByteArray TestPageExport::exported(const QString &name)
{
    // The path has to be queued before the action runs, since the save dialog takes its answer
    // from there. The file is read straight after, whether or not this export wrote it, so a
    // refused overwrite returns the old contents. The "(no file)" marker tells a missing file from
    // an empty one.
    m_prompts.fileNames.push_back(outPath(name));
    main()->menu().exportText->trigger();
    QFile file(outPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void TestPageExport::exportWritesThePageAsShown_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("bytes");
    // One pair of quotes encloses the whole export, and the quotes inside the title are not
    // doubled. Row 2 starts at page 3, which the caption gives as "pp.3-4".
    const QByteArray caption = "The Orvalis: The \"Hidden\" Words - Section: I";
    // The bytes of every kind of page and note are tst_pageoutputtext's
    // table; here, the caption, the page as shown and its row's note.
    QTest::newRow("two-character note")
        << 2 << "\"" + caption + "  pp.3-4\r\n\r\nThird\r\n\r\n\r\nYour Note:\r\nok\"\r\n";
}

void TestPageExport::exportWritesThePageAsShown()
{
    QFETCH(int, row);
    QFETCH(QByteArray, bytes);
    goToRow(row);
    QCOMPARE(exported(QStringLiteral("page.txt")), bytes);
    QVERIFY(m_prompts.messages.isEmpty());
    QVERIFY(m_prompts.questions.isEmpty());
    QCOMPARE(m_prompts.saveDialogs.size(), 1);
    QCOMPARE(m_prompts.saveDialogs[0].caption, QStringLiteral("Save current page as text"));
    QCOMPARE(m_prompts.saveDialogs[0].filter, QStringLiteral("Text File (*.txt)"));
}

void TestPageExport::exportHoldsThePageAsShownWhateverIsTyped()
{
    // The page text takes no typing, so the export is the page composed.
    QPlainTextEdit *page = box("txtMain");
    // The program opens on row 0, which has no note, so the expected bytes end without a "Your
    // Note:" part.
    page->setFocus();
    page->moveCursor(QTextCursor::End);
    QTest::keyClicks(page, QStringLiteral("My \"own\" words"));
    // A name without extension is used as it is.
    QCOMPARE(exported(QStringLiteral("typed")),
        QByteArray("\"The Orvalis: The \"Hidden\" Words - Section: I  pp.1-2\r\n\r\n"
                   "He said \"Be.\"\r\n\r\n\r\n\"\r\n"));
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), QStringList { "typed" });
}

void TestPageExport::exportKeepsAnExistingFileOnNoAndReplacesItOnYes()
{
    // Much longer than the exported page, so any old bytes left behind the new text would show.
    const QByteArray old = QByteArray(4000, 'o');
    {
        QFile file(outPath("page.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // No to the first export, Yes to the second. The path chosen the first time is remembered
    // although its overwrite was refused.
    m_prompts.answers = { false, true };
    QCOMPARE(exported(QStringLiteral("page.txt")), old);
    QCOMPARE(m_prompts.questions, QStringList { "File Exists. Overwrite it?" });

    const QByteArray replaced = exported(QStringLiteral("page.txt"));
    QVERIFY(replaced.startsWith("\"The Orvalis"));
    QVERIFY(replaced.endsWith("\r\n\r\n\r\n\"\r\n"));
    // Looks for eleven o's in a row, which only the old contents have.
    QVERIFY(!replaced.contains('o' + QByteArray(10, 'o')));
    // The second dialog offered the file chosen in the first.
    QCOMPARE(m_prompts.saveDialogs[1].suggested, outPath("page.txt"));
    QCOMPARE(m_app->cdlPrint().FileName, outPath("page.txt"));
}

void TestPageExport::exportSaysWhyWhereNothingCanBeWritten()
{
    // A cancel, a folder that does not exist, and a place where the system lets no file be
    // created.
    m_prompts.fileNames
        = { std::nullopt, outPath("missing/page.txt"), QStringLiteral("/proc/orvalis-page.txt") };
    for (int i = 0; i < 3; ++i)
        main()->menu().exportText->trigger();
    QCOMPARE(m_prompts.saveDialogs.size(), 3);
    // Cancel says nothing; each place that cannot be written is named.
    QCOMPARE(m_prompts.messages.size(), 2);
    QVERIFY(m_prompts.texts()[0].startsWith(
        "The page could not be saved as " + outPath("missing/page.txt") + ":\r\n\r\n"));
    QVERIFY(m_prompts.texts()[1].startsWith(
        QStringLiteral("The page could not be saved as /proc/orvalis-page.txt:\r\n\r\n")));
    // The missing folder must not have been created on the way.
    QVERIFY(QDir(m_out.path()).isEmpty());
}

void TestPageExport::printSendsThePageWithItsSourceLine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("lines");
    // Row 0 is cited by its own page alone, "p.1", unlike the export's "pp.1-2"; a row without a
    // page keeps the bare "p.".
    QTest::newRow("with a page") << 0 << QStringList { "He said \"Be.\"", "The Orvalis p.1" };
    QTest::newRow("without a page") << 6 << QStringList { "No page", "The Orvalis p." };
}

void TestPageExport::printSendsThePageWithItsSourceLine()
{
    if (!canReadPdf())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
    QFETCH(int, row);
    QFETCH(QStringList, lines);
    goToRow(row);
    // Two copies are chosen, so the PDF must hold two pages with the same lines.
    m_prompts.printers.push_back(ScriptedPrompts::PrinterChoice { outPath("page.pdf"), 2 });
    main()->menu().print->trigger();

    const QStringList pages = pdfPages(outPath("page.pdf"));
    QCOMPARE(pages.size(), 2);
    for (const QString &page : pages) {
        QStringList printed = page.split(u'\n');
        for (QString &line : printed)
            line = line.trimmed();
        // A null QString equals an empty one, so this drops the blank lines that the layout leaves
        // in the text.
        printed.removeAll(QString());
        QCOMPARE(printed, lines);
    }
    QVERIFY(m_prompts.messages.isEmpty());
}

void TestPageExport::cancelledPrintAsksAgainNextTime()
{
    // One cancel for each print: the second must show the dialog again instead of going on with a
    // printer from the first.
    m_prompts.printers = { std::nullopt, std::nullopt };
    main()->menu().print->trigger();
    main()->menu().print->trigger();
    QCOMPARE(m_prompts.printDialogs, 2);
    QVERIFY(m_prompts.messages.isEmpty());
    QVERIFY(QDir(m_out.path()).isEmpty());
}

QTEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
