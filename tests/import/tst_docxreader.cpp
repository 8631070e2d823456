/*
 * Checks readDocx() on two fixture documents and on small ones built here from strings of XML.
 * paragraph() makes one paragraph, writeDocx() wraps a body in a zip with optional styles and
 * title, and readDocx() fills a SourceBook whose name, lines and page numbers are compared. The
 * fixtures are also read through pandocLines(), and those tests end as skipped if it gives no
 * lines. Refused documents are written by the _data function beforehand, while the rows of page
 * counts are bodies that the test itself writes.
 */
#include "documentfixtures.h"
#include "docxreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char wordNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A Word document of the given body (the XML inside w:body) and styles.
bool writeDocx(const QString &path, const QByteArray &body, const QByteArray &styles = {},
    const QByteArray &title = {})
{
    const QByteArray w = wordNamespace;
    ZipEntries entries {
        { QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>" },
        { QStringLiteral("word/document.xml"),
            "<?xml version=\"1.0\"?><w:document xmlns:w=\"" + w + "\"><w:body>" + body
                + "</w:body></w:document>" },
    };
    if (!styles.isEmpty())
        entries.append({ QStringLiteral("word/styles.xml"),
            "<?xml version=\"1.0\"?><w:styles xmlns:w=\"" + w + "\">" + styles + "</w:styles>" });
    if (!title.isEmpty())
        entries.append({ QStringLiteral("docProps/core.xml"),
            "<?xml version=\"1.0\"?><cp:coreProperties "
            "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>"
                + title + "</dc:title></cp:coreProperties>" });
    return writeZip(path, entries);
}

// before goes into the run ahead of the text, which is where a rendered page break can stand. The
// text keeps its blanks through xml:space; it is put in unescaped, so it must already be valid
// XML.
QByteArray paragraph(
    const QByteArray &text, const QByteArray &properties = {}, const QByteArray &before = {})
{
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>")
        + "<w:r>" + before + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

QList<int> pages(const SourceBook &book)
{
    QList<int> result;
    for (const SourceParagraph &paragraph : book.paragraphs)
        result << paragraph.page;
    return result;
}

} // namespace

class TestDocxReader : public QObject {
    Q_OBJECT

private slots:
    void readsPandocsDocumentAsPandocDoes();
    void readsLibreOfficesDocument();
    void findsHeadingsAndLeavesOutWhatIsNotText();
    void countsPages_data();
    void countsPages();
    void refusesBadDocuments_data();
    void refusesBadDocuments();

private:
    QTemporaryDir m_dir;
};

void TestDocxReader::readsPandocsDocumentAsPandocDoes()
{
    const QString path = documentFixture(QStringLiteral("sample-pandoc.docx"));
    SourceBook book;
    QString error;
    QVERIFY2(readDocx(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("A Study of Small Things"));
    QVERIFY(!book.pagesFromSource); // pandoc records no pages: they are laid out
    QString skip;
    // An empty list means there is nothing from pandoc to compare with, and skip says why. The
    // checks above have run by then, so they count even when the test is skipped.
    const QStringList expected = pandocLines(path, QStringLiteral("docx"), &skip);
    if (expected.isEmpty())
        QSKIP(qPrintable(skip));
    QStringList lines = bookLines(book);
    QCOMPARE(lines.takeFirst(), book.name); // pandoc takes the Title paragraph for the title
    QCOMPARE(lines, expected);
}

// LibreOffice's DOCX of the same book records the hard breaks only (no
// rendered ones), and numbers the front matter in roman figures.
void TestDocxReader::readsLibreOfficesDocument()
{
    const QString path = documentFixture(QStringLiteral("sample.docx"));
    SourceBook book;
    QString error;
    QVERIFY2(readDocx(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("A Study of Small Things"));
    QVERIFY(book.pagesFromSource);
    QString skip;
    QStringList expected = pandocLines(path, QStringLiteral("docx"), &skip);
    if (expected.isEmpty())
        QSKIP(qPrintable(skip));
    // pandoc reads LibreOffice's numbered headings as list items, so compare
    // the paragraphs apart from the headings.
    QStringList sections;
    QStringList bodies;
    for (const SourceParagraph &paragraph : book.paragraphs) {
        if (!paragraph.section.isEmpty())
            sections << paragraph.section;
        bodies << paragraph.body;
    }
    QCOMPARE(sections, QStringList({ "Preface", "Beginnings", "Measures", "Two Columns" }));
    for (const QString &section : sections)
        expected.removeOne(section);
    QCOMPARE(bodies.takeFirst(), book.name);
    QCOMPARE(bodies, expected);
    // Its body is a continuous section after the roman-numbered front
    // matter, without a restart: the page it begins on is still page ii,
    // the next pages go on from 3. The hard breaks before "Measures" and
    // "Two Columns" are its only other pages.
    for (const SourceParagraph &paragraph : book.paragraphs) {
        // This expected is a number and hides the list of the same name. Being static, it keeps
        // its value from one paragraph to the next: 0 up to "Measures", 3 from there, 4 from "Two
        // Columns".
        static int expected = 0;
        if (paragraph.section == u"Measures")
            expected = 3;
        else if (paragraph.section == u"Two Columns")
            expected = 4;
        QCOMPARE(paragraph.page, expected);
    }
}

void TestDocxReader::findsHeadingsAndLeavesOutWhatIsNotText()
{
    // Three styles for three ways to a heading: a built-in name under a foreign id (Kop2 is
    // "heading 2"), an outline level of its own, and a level taken over from the style it is based
    // on.
    const QByteArray styles
        = "<w:style w:type=\"paragraph\" w:styleId=\"Kop2\"><w:name w:val=\"heading 2\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Part\"><w:pPr><w:outlineLvl "
          "w:val=\"0\"/></w:pPr></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"SubPart\"><w:basedOn "
          "w:val=\"Part\"/></w:style>";
    // The long paragraph mixes what counts as text with what does not. Deleted words, the footnote
    // reference and the field's instruction PAGE vanish, the field's result 7 stays, a tab and a
    // line break become a blank, and the soft hyphen disappears.
    const QByteArray body = paragraph("Part One", "<w:pStyle w:val=\"Part\"/>")
        + paragraph("First words") + paragraph("Chapter", "<w:pStyle w:val=\"Kop2\"/>")
        + "<w:p><w:r><w:t>Kept</w:t></w:r><w:del><w:r><w:delText>deleted</w:delText></w:r></w:del>"
          "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:tab/><w:t>after a tab</w:t><w:br/>"
          "<w:t>and a line-</w:t><w:softHyphen/><w:t>break</w:t></w:r>"
          "<w:r><w:fldChar "
          "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t xml:space=\"preserve\"> "
          "7</w:t></w:r></w:p>"
        + paragraph("Inherited", "<w:pStyle w:val=\"SubPart\"/>")
        + paragraph("Direct", "<w:outlineLvl w:val=\"3\"/>")
        + "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell one</w:t></w:r></w:p></w:tc>"
          "<w:tc><w:p><w:r><w:t>Cell two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        + paragraph("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "<w:bidi/>");
    const QString path = m_dir.filePath(QStringLiteral("headings.docx"));
    QVERIFY(writeDocx(path, body, styles));
    SourceBook book;
    QString error;
    QVERIFY2(readDocx(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("headings"));
    // "Inherited" is absent from the list: "Direct" follows it at once, and the later heading
    // takes its place. Were its inherited level missed, it would show up here as a plain line.
    QCOMPARE(bookLines(book),
        QStringList({ "# Part One", "First words", "# Chapter",
            "Kept after a tab and a line-break 7", "# Direct", "Cell one", "Cell two", "שלום" }));
}

void TestDocxReader::countsPages_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("fromSource");
    QTest::newRow("no breaks: laid out")
        << paragraph("a") + paragraph("b") << QList<int> { 1, 1 } << false;
    // A paragraph has the page on which it begins: b and c are one paragraph that starts on 1, and
    // the break inside it puts d on 2.
    QTest::newRow("page break in a run")
        << paragraph("a") + "<w:p><w:r><w:t>b</w:t><w:br w:type=\"page\"/><w:t>c</w:t></w:r></w:p>"
            + paragraph("d")
        << QList<int> { 1, 1, 2 } << true;
    // The style Chapter comes from countsPages() and asks for a break before. b turns to 2, c
    // cancels the style's break with a value of 0 and stays on 2, and d breaks directly to 3.
    QTest::newRow("break before, by style and directly, and switched off")
        << paragraph("a") + paragraph("b", "<w:pStyle w:val=\"Chapter\"/>")
            + paragraph("c", "<w:pStyle w:val=\"Chapter\"/><w:pageBreakBefore w:val=\"0\"/>")
            + paragraph("d", "<w:pageBreakBefore/>")
        << QList<int> { 1, 2, 2, 3 } << true;
    // With nothing on a page yet there is no page to end, so the break is not counted and the
    // pages are laid out as if there were none.
    QTest::newRow("a break before the first words is no page")
        << paragraph("a", "<w:pageBreakBefore/>") + paragraph("b") << QList<int> { 1, 1 } << false;
    // A sectPr inside a paragraph ends the section with that paragraph; the one at the end of the
    // body describes the last section. Title and preface are therefore the roman part and get 0,
    // and the start of 1 applies from "one".
    QTest::newRow("roman front matter, then pages from 1") << paragraph("title")
            + "<w:p><w:pPr><w:sectPr><w:pgNumType w:fmt=\"lowerRoman\"/></w:sectPr></w:pPr>"
              "<w:r><w:t>preface</w:t></w:r></w:p>"
            + paragraph("one") + paragraph("two", "<w:pageBreakBefore/>")
            + "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgNumType w:start=\"1\"/></w:sectPr>"
                                                           << QList<int> { 0, 0, 1, 2 } << true;
    // The type belongs to the section it describes, so "continuous" is about c and d: c stays on
    // page 1 with a and b, and d moves to 2 by its own break.
    QTest::newRow("a continuous section goes on on the same page")
        << paragraph("a") + "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>"
            + paragraph("c") + paragraph("d", "<w:pageBreakBefore/>")
            + "<w:sectPr><w:type w:val=\"continuous\"/></w:sectPr>"
        << QList<int> { 1, 1, 1, 2 } << true;
    // b still stands on the roman page and keeps 0. The restart waits for the first page that
    // begins in the new section, which is the one with c.
    QTest::newRow("a continuous section restarting at 5 numbers the next page")
        << "<w:p><w:pPr><w:sectPr><w:pgNumType "
           "w:fmt=\"upperRoman\"/></w:sectPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
            + paragraph("b") + paragraph("c", "<w:pageBreakBefore/>")
            + "<w:sectPr><w:type w:val=\"continuous\"/><w:pgNumType w:start=\"5\"/></w:sectPr>"
        << QList<int> { 0, 0, 5 } << true;
    // Where Word recorded its layout, those breaks alone count: the hard
    // break is among them.
    QTest::newRow("rendered breaks")
        << paragraph("a") + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"
            + paragraph("b", {}, "<w:lastRenderedPageBreak/>") + paragraph("c")
            + "<w:p><w:r><w:t>d d</w:t><w:lastRenderedPageBreak/><w:t>d</w:t></w:r></w:p>"
            + paragraph("e")
        << QList<int> { 1, 2, 2, 2, 3 } << true;
    // The new section and the recorded break before c are one page turn, so c gets 10 and not 11.
    QTest::newRow("rendered breaks with a section restarting at 10")
        << paragraph("a") + "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>b</w:t></w:r></w:p>"
            + paragraph("c", {}, "<w:lastRenderedPageBreak/>")
            + "<w:sectPr><w:pgNumType w:start=\"10\"/></w:sectPr>"
        << QList<int> { 1, 1, 10 } << true;
}

void TestDocxReader::countsPages()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, expected);
    QFETCH(bool, fromSource);
    const QByteArray styles = "<w:style w:type=\"paragraph\" "
                              "w:styleId=\"Chapter\"><w:pPr><w:pageBreakBefore/></w:pPr></w:style>";
    const QString path = m_dir.filePath(QStringLiteral("pages.docx"));
    QVERIFY(writeDocx(path, body, styles, "Pages"));
    SourceBook book;
    QString error;
    QVERIFY2(readDocx(path, &book, {}, &error), qPrintable(error));
    // The title differs from the file name pages.docx by its capital, which shows that it was read
    // from docProps/core.xml.
    QCOMPARE(book.name, QStringLiteral("Pages"));
    // Paragraphs without text have no number: "rendered breaks" writes six paragraphs and expects
    // five numbers, as the one that holds just a hard break drops out.
    QCOMPARE(pages(book), expected);
    QCOMPARE(book.pagesFromSource, fromSource);
}

void TestDocxReader::refusesBadDocuments_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QFile sample(documentFixture(QStringLiteral("sample-pandoc.docx")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();

    const QString truncated = m_dir.filePath(QStringLiteral("truncated.docx"));
    QFile cut(truncated);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    QTest::newRow("truncated") << truncated
                               << "damaged: the zip archive inside it is cut short or broken";

    QByteArray empty;
    for (int i = 0; i < 10000; ++i)
        empty += "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr></w:p>";
    const QString emptyPath = m_dir.filePath(QStringLiteral("empty.docx"));
    QVERIFY(writeDocx(emptyPath, empty));
    QTest::newRow("10,000 empty paragraphs") << emptyPath << "holds no text";

    const QString broken = m_dir.filePath(QStringLiteral("broken.docx"));
    // The run is never closed, so the closing tag of the body meets an open w:r. The words in
    // brackets come from Qt's XML reader and would change with it.
    QVERIFY(writeDocx(broken, paragraph("a") + "<w:p><w:r>"));
    QTest::newRow("broken XML")
        << broken << "damaged: its text cannot be read (Opening and ending tag mismatch.)";

    const QString noDocument = m_dir.filePath(QStringLiteral("nodocument.docx"));
    QVERIFY(writeZip(noDocument, { { QStringLiteral("word/styles.xml"), "<w:styles/>" } }));
    QTest::newRow("no document") << noDocument << "damaged: word/document.xml is missing from it";
}

void TestDocxReader::refusesBadDocuments()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    SourceBook book;
    QString error;
    QVERIFY(!readDocx(file, &book, {}, &error));
    QCOMPARE(error, expected);
}

QTEST_MAIN(TestDocxReader)
#include "tst_docxreader.moc"
