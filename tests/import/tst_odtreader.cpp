/*
 * Checks that OpenDocument files become the right paragraphs, book name and page numbers. One test
 * compares a sample with what pandoc reads and with the pages of its PDF; the others write small
 * documents with Qt into a temporary folder and read them back. Each passes an empty SourceBook
 * and an error string to readOdt, whose result must be tested before the book is used.
 */
#include "documentfixtures.h"
#include "odtreader.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

class TestOdtReader : public QObject {
    Q_OBJECT

private slots:
    void readsTheSampleAsPandocAndLibreOfficeDo();
    void countsTheBreaksOfQtsWriter();
    void laysOutADocumentWithoutBreaks();
    void refusesADocumentWithoutText();
};

// sample.odt and sample.pdf were laid out by LibreOffice in one run, so the
// page each paragraph begins on in the PDF is the document's own.
void TestOdtReader::readsTheSampleAsPandocAndLibreOfficeDo()
{
    SourceBook book;
    QString error;
    QVERIFY2(readOdt(documentFixture(QStringLiteral("sample.odt")), &book, {}, &error),
        qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("A Study of Small Things"));
    QVERIFY(book.pagesFromSource);

    QString skip;
    const QStringList expected
        = pandocLines(documentFixture(QStringLiteral("sample.odt")), QStringLiteral("odt"), &skip);
    // Skipping ends the test here, so the name and the pagesFromSource check above still count
    // where pandoc gives nothing.
    if (expected.isEmpty())
        QSKIP(qPrintable(skip));
    QStringList lines = bookLines(book);
    QCOMPARE(lines.first(), book.name); // the title page's line
    // pandoc reads nothing inside a text:section, which holds the two-column
    // chapter; its paragraphs are checked against the PDF below.
    const qsizetype columns = lines.indexOf(QStringLiteral("# Two Columns"));
    // A heading not found gives -1, and mid() would then take the whole list instead of the part
    // before the chapter.
    QVERIFY(columns > 0);
    QCOMPARE(lines.mid(0, columns), expected);
    // The heading itself and four more lines make up the rest of the book.
    QCOMPARE(lines.size(), columns + 5);

    // The footnote is left out, the table's cells and the Hebrew line are paragraphs.
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("A note at the foot")));
    QVERIFY(lines.contains(QStringLiteral("Forty-five centimetres")));
    QVERIFY(lines.contains(QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ")));

    const QStringList pages = pdfPageTexts(documentFixture(QStringLiteral("sample.pdf")), &skip);
    if (pages.isEmpty())
        QSKIP(qPrintable(skip));
    int pdfPage = 0;
    for (const SourceParagraph &paragraph : book.paragraphs) {
        // The search is given the page of the paragraph before, as paragraphs follow one another
        // through the PDF. Page indexes count from 0.
        pdfPage = pageHolding(pages, paragraph.body, pdfPage);
        QVERIFY2(pdfPage >= 0, qPrintable(paragraph.body));
        // Pages i and ii are the front matter; page 1 is the PDF's third.
        const int printed = pdfPage < 2 ? 0 : pdfPage - 1;
        QVERIFY2(paragraph.page == printed,
            qPrintable(QStringLiteral("%1 on page %2, not %3")
                           .arg(paragraph.body.left(30))
                           .arg(paragraph.page)
                           .arg(printed)));
    }
    QCOMPARE(book.paragraphs.back().page, 8);
}

void TestOdtReader::countsTheBreaksOfQtsWriter()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("First page"));
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(breakBefore);
    cursor.insertText(QStringLiteral("Second page"));
    // The empty format is given on purpose: without one the new block would inherit the page break
    // of the block before and begin page 3.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Still the second"));
    cursor.insertBlock(breakBefore);
    cursor.insertText(QStringLiteral("Third page"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breaks.odt"));
    QTextDocumentWriter writer(path, "odf");
    QVERIFY(writer.write(&document));

    SourceBook book;
    QString error;
    QVERIFY2(readOdt(path, &book, {}, &error), qPrintable(error));
    QVERIFY(book.pagesFromSource);
    // No title was set, so the name is that of the file without its suffix.
    QCOMPARE(book.name, QStringLiteral("breaks"));
    QCOMPARE(bookLines(book),
        QStringList({ "First page", "Second page", "Still the second", "Third page" }));
    QCOMPARE(book.paragraphs[0].page, 1);
    QCOMPARE(book.paragraphs[1].page, 2);
    QCOMPARE(book.paragraphs[2].page, 2);
    QCOMPARE(book.paragraphs[3].page, 3);
}

void TestOdtReader::laysOutADocumentWithoutBreaks()
{
    QTextDocument document;
    // Each line of plain text becomes a block of its own, hence two paragraphs. With no page break
    // among them, the pages cannot come from the source.
    document.setPlainText(QStringLiteral("One\nTwo"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.odt"));
    QVERIFY(QTextDocumentWriter(path, "odf").write(&document));
    SourceBook book;
    QString error;
    QVERIFY2(readOdt(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(bookLines(book), QStringList({ "One", "Two" }));
    QVERIFY(!book.pagesFromSource);
}

void TestOdtReader::refusesADocumentWithoutText()
{
    // A new document still has one empty block, so the file is valid and the refusal rests on its
    // lack of text.
    QTextDocument document;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.odt"));
    QVERIFY(QTextDocumentWriter(path, "odf").write(&document));
    SourceBook book;
    QString error;
    QVERIFY(!readOdt(path, &book, {}, &error));
    QCOMPARE(error, QStringLiteral("holds no text"));
}

// QTextDocument needs the GUI application for its fonts, so the main without a GUI will not do
// here.
QTEST_MAIN(TestOdtReader)
#include "tst_odtreader.moc"
