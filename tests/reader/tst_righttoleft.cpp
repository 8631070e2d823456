#include "application.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "pageoutput.h"
#include "pdftext.h"
#include "tempwindow.h"
#include "testbook.h"
#include "testfiles.h"
#include "testprogramfolder.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// A Hebrew, an Arabic and a Persian paragraph beside an English one: each
// reads in its own direction in the page, the note box and the text window,
// is found, exported and printed as written.
class TestRightToLeft : public QObject {
    Q_OBJECT

    TestProgramFolder m_folder;
    QTemporaryDir m_out;
    std::unique_ptr<Application> m_app;

    const QString m_hebrew = QStringLiteral("1 בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ׃");
    const QString m_arabic = QStringLiteral("2 فِي الْبَدْءِ خَلَقَ اللهُ السَّمَاوَاتِ وَالأَرْضَ.");
    const QString m_persian = QStringLiteral("3 در ابتدا، خدا آسمانها و زمین را آفرید.");
    const QString m_english
        = QStringLiteral("4 In the beginning God created the heaven and the earth.");

    MainWindow *main() const { return m_app->mainWindow(); }
    QPlainTextEdit *box(const char *name) const
    {
        return main()->findChild<QPlainTextEdit *>(QLatin1String(name));
    }
    // Where a block's first line begins, against the free width of its box:
    // near 0 for a line set from the left, near 1 for one set from the right.
    static double lineStart(const QTextBlock &block)
    {
        const QTextLine line = block.layout()->lineAt(0);
        return line.naturalTextRect().left() / (line.width() - line.naturalTextWidth());
    }
    static QTextBlock blockStarting(const QPlainTextEdit *text, const QString &start)
    {
        for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start))
                return b;
        return {};
    }

private slots:
    void init()
    {
        m_folder.reset();
        std::vector<TestParagraph> rows;
        for (const QString &body : { m_hebrew, m_arabic, m_persian, m_english })
            rows.push_back({ 1, QString(), body, QString() });
        TestBookSettings settings;
        settings.name = QStringLiteral("ספר");
        settings.sectionsToShow = 4;
        QVERIFY(writeTestBook(m_folder.bookPath(QStringLiteral("95rtl.mdb")), rows, settings));
        m_app = m_folder.start();
        QVERIFY(m_app);
        main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(main()));
    }

    void cleanup() { m_app.reset(); }

    void eachParagraphReadsInItsOwnDirection()
    {
        QPlainTextEdit *page = box("txtMain");
        for (const QString &text : { m_hebrew, m_arabic, m_persian }) {
            const QTextBlock block = blockStarting(page, text);
            QVERIFY2(block.isValid(), qPrintable(text));
            QCOMPARE(block.textDirection(), Qt::RightToLeft);
            QVERIFY2(lineStart(block) > 0.95, qPrintable(text));
        }
        // Drawn in the Noto fonts of their scripts, which have every mark.
        QCOMPARE(page->font().families().value(0), QStringLiteral("Noto Serif Hebrew"));

        // An English paragraph among them runs left to right; the box has one
        // side for all, that of its first paragraph.
        const QTextBlock english = blockStarting(page, m_english);
        QCOMPARE(english.textDirection(), Qt::LeftToRight);
        QVERIFY(lineStart(english) > 0.95);

        // The note box follows its text as it is typed.
        QPlainTextEdit *note = box("txtNote");
        QTest::keyClicks(note, QStringLiteral("my note"));
        QVERIFY(lineStart(note->document()->begin()) < 0.05);
        QVERIFY(!note->font().families().contains(QStringLiteral("Noto Serif Hebrew")));
        note->clear();
        note->insertPlainText(QStringLiteral("הערה שלי")); // keyClicks types ASCII only
        QCOMPARE(note->document()->begin().textDirection(), Qt::RightToLeft);
        QVERIFY(lineStart(note->document()->begin()) > 0.95);

        // So does the text window.

        main()->menu().textWindow->trigger();
        TempWindow *window = m_app->pageOutput()->textWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QTextBlock copied = blockStarting(window->txtTempWindow, m_arabic);
        QCOMPARE(copied.textDirection(), Qt::RightToLeft);
        QVERIFY(lineStart(copied) > 0.95);
    }

    void aWordIsFoundAsWritten()
    {
        main()->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("خدا"));
        main()->findChild<QPushButton *>(QStringLiteral("cmdFind(2)"))->click();
        QCOMPARE(box("txtMain")->textCursor().selectedText(), QStringLiteral("خدا"));
        QVERIFY(m_folder.prompts.messages.isEmpty());
    }

    void theExportHoldsTheWordsInTheirOrder()
    {
        const QString file = m_out.filePath(QStringLiteral("page.txt"));
        m_folder.prompts.fileNames.push_back(file);
        main()->menu().exportText->trigger();
        const QByteArray written = contentOf(file);
        QVERIFY(written.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(written.mid(3));
        for (const QString &paragraph : { m_hebrew, m_arabic, m_persian, m_english })
            QVERIFY2(text.contains(paragraph), qPrintable(paragraph));
    }

    void thePrintSetsRightToLeftLinesFromTheRight()
    {
        if (!canReadPdf())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
        const QString pdf = m_out.filePath(QStringLiteral("page.pdf"));
        m_folder.prompts.printers.push_back(ScriptedPrompts::PrinterChoice { pdf, 1 });
        main()->menu().print->trigger();
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        // pdftotext -layout keeps each line where it stands on the sheet (it
        // reads the points apart from their letters, so the page's first line
        // stands for the Hebrew paragraph).
        QString hebrewLine, englishLine;
        for (const QString &line : pages[0].split(u'\n')) {
            if (hebrewLine.isEmpty() && !line.trimmed().isEmpty())
                hebrewLine = line;
            if (line.contains(QStringLiteral("In the beginning")))
                englishLine = line;
        }
        QVERIFY2(!hebrewLine.isEmpty(), qPrintable(pages[0]));
        QVERIFY(!englishLine.isEmpty());
        const auto indent = [](const QString &line) {
            return line.size()
                - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size();
        };
        QVERIFY2(indent(hebrewLine) > indent(englishLine) + 10, qPrintable(pages[0]));
    }
};

QTEST_MAIN(TestRightToLeft)
#include "tst_righttoleft.moc"
