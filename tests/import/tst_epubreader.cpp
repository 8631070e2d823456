/*
 * Runs readEpub() over a fixture and over small publications put together here, and compares the
 * name, lines and page numbers it finds. xhtml() and package() wrap bodies and lists in the XML
 * around them, container points at the package, and writeZip() packs the parts. A publication is
 * followed from container to package to spine, and then to the documents in the order of the
 * spine, with the table of contents beside them. The refusals break that path at one step each.
 */
#include "documentfixtures.h"
#include "epubreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The package lies in OEBPS, and the paths inside it are relative to that folder, so the test
// files must be zipped under OEBPS/ to be found.
const QByteArray container
    = "<?xml version=\"1.0\"?><container version=\"1.0\" "
      "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
      "<rootfile full-path=\"OEBPS/book.opf\" media-type=\"application/oebps-package+xml\"/>"
      "</rootfiles></container>";

// The title t and the style rule in the head are bait: neither may turn up in the lines of a book.
// The DOCTYPE names no DTD, so an entity such as mdash is not declared by the document itself.
QByteArray xhtml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE html><html "
           "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
           "<head><title>t</title><style>p { color: red }</style></head><body>"
        + body + "</body></html>";
}

// spine is passed as a whole element, so that a test can add the toc attribute of EPUB 2 or leave
// it empty.
QByteArray package(const QByteArray &version, const QByteArray &items, const QByteArray &spine,
    const QByteArray &title = "Small Things")
{
    return "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\""
        + version + "\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" + title
        + "</dc:title></metadata><manifest>" + items + "</manifest>" + spine + "</package>";
}

QList<int> pages(const SourceBook &book)
{
    QList<int> result;
    for (const SourceParagraph &paragraph : book.paragraphs)
        result << paragraph.page;
    return result;
}

} // namespace

class TestEpubReader : public QObject {
    Q_OBJECT

private slots:
    void readsPandocsEpubAsPandocDoes();
    void takesPagesFromMarkersAndThePageList();
    void takesSectionsFromTheTableOfContentsOfAnEpub2();
    void refusesBadPublications_data();
    void refusesBadPublications();

private:
    QTemporaryDir m_dir;
};

void TestEpubReader::readsPandocsEpubAsPandocDoes()
{
    const QString path = documentFixture(QStringLiteral("sample.epub"));
    SourceBook book;
    QString error;
    QVERIFY2(readEpub(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("A Study of Small Things"));
    QVERIFY(!book.pagesFromSource); // no page markers: laid out
    QString skip;
    QStringList expected = pandocLines(path, QStringLiteral("epub"), &skip);
    if (expected.isEmpty())
        QSKIP(qPrintable(skip));
    // pandoc keeps the notes at the chapter's end (epub:type="footnotes") as
    // text; the book leaves them out.
    QCOMPARE(expected.removeAll(QStringLiteral("A note at the foot of the page.\u21A9\uFE0E")), 1);
    const QStringList lines = bookLines(book);
    QCOMPARE(lines, expected);
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("A note at the foot")));
    QVERIFY(lines.contains(QStringLiteral("בראשית ברא אלהים את השמים ואת הארץ")));
}

// EPUB 3: page markers in the text (a roman one for the front matter) and
// a page list that points at an element of its own.
void TestEpubReader::takesPagesFromMarkersAndThePageList()
{
    // The href writes the blank in the file name as %20, while the zip entry below is "chapter
    // 1.xhtml", so the reader has to decode it. The nav document is in the manifest but not in the
    // spine, and its words are not text of the book.
    const QByteArray items
        = "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
          "properties=\"nav\"/>"
          "<item id=\"a\" href=\"text/front.xhtml\" media-type=\"application/xhtml+xml\"/>"
          "<item id=\"b\" href=\"text/chapter%201.xhtml\" media-type=\"application/xhtml+xml\"/>";
    const QByteArray spine = "<spine><itemref idref=\"a\"/><itemref idref=\"b\"/></spine>";
    // The page list sends page 2 to p2, an ordinary span without a page marker, so this page is
    // found through the list alone. The entry "One" gives way to the chapter's own heading,
    // "Chapter One".
    const QByteArray nav = xhtml(
        "<nav epub:type=\"toc\"><ol><li><a href=\"text/chapter%201.xhtml\">One</a></li></ol></nav>"
        "<nav epub:type=\"page-list\"><ol><li><a "
        "href=\"text/chapter%201.xhtml#p2\">2</a></li></ol></nav>");
    const QByteArray front = xhtml("<span epub:type=\"pagebreak\" id=\"pxi\" title=\"xi\"/>"
                                   "<p>Preface text.</p>");
    // Three ways to give a page meet here: an aria-label (1), a target of the page list (2) and a
    // marker's own text (3), which must not leak into the lines. The link to the note, the note
    // and the script are left out, an image gives its alt text, and a line break becomes a blank.
    const QByteArray chapter
        = xhtml("<span role=\"doc-pagebreak\" aria-label=\"1\"/><h1>Chapter <em>One</em></h1>"
                "<p>In the beginning<a epub:type=\"noteref\" href=\"#n1\">1</a> was</p>"
                "<p>the word, <span id=\"p2\"/>and more.</p>"
                "<ul><li>Listed</li></ul><p>Then<br/>a break, <img alt=\"a lamp\" src=\"x.png\"/> "
                "&amp; &mdash; lit.</p>"
                "<aside epub:type=\"footnote\" id=\"n1\"><p>The note.</p></aside>"
                "<script>var hidden = 1;</script>"
                "<div><span epub:type=\"pagebreak\">3</span><h2>Next</h2><p>Last words.</p></div>");
    const QString path = m_dir.filePath(QStringLiteral("pages.epub"));
    QVERIFY(writeZip(path,
        { { QStringLiteral("mimetype"), "application/epub+zip" },
            { QStringLiteral("META-INF/container.xml"), container },
            { QStringLiteral("OEBPS/book.opf"), package("3.0", items, spine) },
            { QStringLiteral("OEBPS/nav.xhtml"), nav },
            { QStringLiteral("OEBPS/text/front.xhtml"), front },
            { QStringLiteral("OEBPS/text/chapter 1.xhtml"), chapter } }));
    SourceBook book;
    QString error;
    QVERIFY2(readEpub(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("Small Things"));
    QVERIFY(book.pagesFromSource);
    QCOMPARE(bookLines(book),
        QStringList(
            { "Preface text.", "# Chapter One", "In the beginning was", "the word, and more.",
                "Listed", "Then a break, a lamp & — lit.", "# Next", "Last words." }));
    // Six pages for eight lines, since the two headings are no paragraphs of their own. The roman
    // marker xi gives 0. The third paragraph begins on 1 although page 2 starts within it, so
    // "Listed" is the first to get 2.
    QCOMPARE(pages(book), QList<int>({ 0, 1, 1, 2, 2, 3 }));
}

// EPUB 2 without headings: the NCX names the sections and lists the pages.
void TestEpubReader::takesSectionsFromTheTableOfContentsOfAnEpub2()
{
    const QByteArray items
        = "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>"
          "<item id=\"a\" href=\"one.html\" media-type=\"application/xhtml+xml\"/>"
          "<item id=\"b\" href=\"two.html\" media-type=\"application/xhtml+xml\"/>";
    const QByteArray spine
        = "<spine toc=\"ncx\"><itemref idref=\"a\"/><itemref idref=\"b\"/></spine>";
    // The second section starts at #s2, in the middle of two.html, so "Gamma." in front of it
    // still belongs to "The First" though it opens a new file.
    const QByteArray ncx
        = "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap>"
          "<navPoint id=\"n1\"><navLabel><text>The First</text></navLabel><content "
          "src=\"one.html\"/></navPoint>"
          "<navPoint id=\"n2\"><navLabel><text>The Second</text></navLabel><content "
          "src=\"two.html#s2\"/></navPoint>"
          "</navMap><pageList>"
          "<pageTarget type=\"normal\" value=\"5\"><navLabel><text>5</text></navLabel><content "
          "src=\"one.html#pg5\"/></pageTarget>"
          "<pageTarget type=\"normal\" value=\"6\"><navLabel><text>6</text></navLabel><content "
          "src=\"two.html#pg6\"/></pageTarget>"
          "</pageList></ncx>";
    const QString path = m_dir.filePath(QStringLiteral("old.epub"));
    QVERIFY(writeZip(path,
        { { QStringLiteral("mimetype"), "application/epub+zip" },
            { QStringLiteral("META-INF/container.xml"), container },
            { QStringLiteral("OEBPS/book.opf"), package("2.0", items, spine) },
            { QStringLiteral("OEBPS/toc.ncx"), ncx },
            { QStringLiteral("OEBPS/one.html"), xhtml("<a id=\"pg5\"/><p>Alpha.</p><p>Beta.</p>") },
            { QStringLiteral("OEBPS/two.html"),
                xhtml("<p>Gamma.</p><a id=\"pg6\"/><p id=\"s2\">Delta.</p>") } }));
    SourceBook book;
    QString error;
    QVERIFY2(readEpub(path, &book, {}, &error), qPrintable(error));
    QCOMPARE(bookLines(book),
        QStringList({ "# The First", "Alpha.", "Beta.", "Gamma.", "# The Second", "Delta." }));
    // Page 5 runs on across the end of one.html until the target pg6, which stands after "Gamma.",
    // so that paragraph gets 5 as well.
    QCOMPARE(pages(book), QList<int>({ 5, 5, 5, 6 }));
}

void TestEpubReader::refusesBadPublications_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QFile sample(documentFixture(QStringLiteral("sample.epub")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    const QString truncated = m_dir.filePath(QStringLiteral("truncated.epub"));
    QFile cut(truncated);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Losing the last 100 bytes is enough: a zip ends with the record through which its directory
    // is found.
    cut.write(whole.left(whole.size() - 100));
    cut.close();
    QTest::newRow("truncated") << truncated
                               << "damaged: the zip archive inside it is cut short or broken";

    const QString noContainer = m_dir.filePath(QStringLiteral("nocontainer.epub"));
    QVERIFY(writeZip(noContainer, { { QStringLiteral("mimetype"), "application/epub+zip" } }));
    QTest::newRow("no container") << noContainer
                                  << "damaged: META-INF/container.xml is missing from it";

    const QString emptySpine = m_dir.filePath(QStringLiteral("emptyspine.epub"));
    QVERIFY(writeZip(emptySpine,
        { { QStringLiteral("mimetype"), "application/epub+zip" },
            { QStringLiteral("META-INF/container.xml"), container },
            { QStringLiteral("OEBPS/book.opf"), package("3.0", {}, "<spine/>") } }));
    QTest::newRow("empty spine") << emptySpine << "damaged: its spine lists no documents";

    // The paragraph is still open when the body closes. The message names the entry by its full
    // path in the zip, the package's folder joined to the href a.xhtml, and adds the words of Qt's
    // XML reader.
    const QString broken = m_dir.filePath(QStringLiteral("broken.epub"));
    QVERIFY(writeZip(broken,
        { { QStringLiteral("mimetype"), "application/epub+zip" },
            { QStringLiteral("META-INF/container.xml"), container },
            { QStringLiteral("OEBPS/book.opf"),
                package("3.0",
                    "<item id=\"a\" href=\"a.xhtml\" media-type=\"application/xhtml+xml\"/>",
                    "<spine><itemref idref=\"a\"/></spine>") },
            { QStringLiteral("OEBPS/a.xhtml"), "<html><body><p>open</body></html>" } }));
    QTest::newRow("broken XHTML")
        << broken << "damaged: OEBPS/a.xhtml cannot be read (Opening and ending tag mismatch.)";
}

void TestEpubReader::refusesBadPublications()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    SourceBook book;
    QString error;
    // On failure just the result and the message count; the state of book is not checked.
    QVERIFY(!readEpub(file, &book, {}, &error));
    QCOMPARE(error, expected);
}

QTEST_MAIN(TestEpubReader)
#include "tst_epubreader.moc"
