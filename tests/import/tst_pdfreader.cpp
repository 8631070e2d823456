/*
 * Checks the PDF reader at two levels. Whole files go through readPdf: the sample is compared with
 * its ODT twin and with pdftotext's output, and small PDFs written into a temporary directory
 * cover missing labels, damage and scanned pages. Below that, joinLines gets pairs of strings, and
 * dropRunningHeads and composeParagraphs get pages built by hand from positioned lines, so the
 * paragraph rules are tested without a file. Results are mostly compared through bookLines, with
 * the page numbers checked apart from the text.
 */
#include "documentfixtures.h"
#include "odtreader.h"
#include "pdflayout.h"
#include "pdfreader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed read is logged as a warning and the book is returned as it stands, so the caller's own
// checks have to notice it; the warning then tells why they failed.
SourceBook readSample(const QString &name, const QByteArray &password = {})
{
    SourceBook book;
    QString error;
    if (!readPdf(documentFixture(name), password, &book, {}, &error))
        qWarning("%s", qPrintable(error));
    return book;
}

// Builds a line from its edges, with top growing down the page. At the default height of 12, lines
// set 14 apart leave a gap of 2, which the layout tests use as normal spacing.
PdfLine line(const QString &text, double left, double top, double right, double height = 12)
{
    PdfLine out;
    out.text = text;
    out.box = QRectF(QPointF(left, top), QPointF(right, top + height));
    return out;
}

} // namespace

class TestPdfReader : public QObject {
    Q_OBJECT

private slots:
    void readsTheSampleAsItsSource();
    void readsTheSampleAsPdftotextDoes();
    void numbersThePagesWhereTheFileHasNoLabels();
    void asksForThePassword_data();
    void asksForThePassword();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void joinsHyphenatedLines_data();
    void joinsHyphenatedLines();
    void leavesOutRunningHeadsAndGoesOnAcrossPages();
    void startsAParagraphAtEachListItem();

private:
    // Lives as long as the test object, so files written by a _data function are still there when
    // the rows that name them run.
    QTemporaryDir m_dir;
};

// LibreOffice wrote sample.pdf and sample.odt from one laid-out document,
// so the PDF's paragraphs, sections and pages are the ODT's, read through
// the ODT reader (whose own test checks them against pandoc and the PDF).
void TestPdfReader::readsTheSampleAsItsSource()
{
    const SourceBook book = readSample(QStringLiteral("sample.pdf"));
    QCOMPARE(book.name, QStringLiteral("A Study of Small Things"));
    QVERIFY(book.pagesFromSource);
    SourceBook source;
    QString error;
    QVERIFY2(readOdt(documentFixture(QStringLiteral("sample.odt")), &source, {}, &error),
        qPrintable(error));

    // The table's cells come as the text layout finds them (a cell a line,
    // "Value" and "Cubit" on one), so they are left out of the comparison.
    const QStringList cells { "Measure", "Value", "Cubit", "Value Cubit",
        "Forty-five centimetres" };
    // Run over both books, so that their paragraphs pair up by index afterwards. A paragraph goes
    // only if its whole body equals a cell; a sentence that merely contains "Value" stays.
    auto withoutCells = [&](const SourceBook &from) {
        std::vector<SourceParagraph> out;
        for (const SourceParagraph &paragraph : from.paragraphs) {
            if (!cells.contains(paragraph.body))
                out.push_back(paragraph);
        }
        return out;
    };
    const std::vector<SourceParagraph> pdf = withoutCells(book);
    const std::vector<SourceParagraph> odt = withoutCells(source);
    // Has to come before the loop, which indexes both lists by the size of the first; a failed
    // QCOMPARE leaves the test here.
    QCOMPARE(pdf.size(), odt.size());
    for (size_t i = 0; i < pdf.size(); ++i) {
        // The footnote is left out, its text and its mark.
        QCOMPARE(pdf[i].body, odt[i].body);
        QCOMPARE(pdf[i].page, odt[i].page);
        // The title page has no outline entry: its label "i" stands there.
        QCOMPARE(pdf[i].section, i == 0 ? QStringLiteral("i") : odt[i].section);
    }
    // The comparison above would also pass if both readers kept the footnote, so its absence is
    // checked on the PDF's book alone.
    QVERIFY(!bookLines(book).join(u'\n').contains(QStringLiteral("A note at the foot")));
    // The number is the printed label, not the position in the file: after "i" and "ii", the tenth
    // page is labelled 8.
    QCOMPARE(book.paragraphs.back().page, 8);
}

// pdftotext -layout's text of the pages, with the running heads, the page
// numbers and the footnote taken out, holds every paragraph of the book
// whole.
void TestPdfReader::readsTheSampleAsPdftotextDoes()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed (Debian's poppler-utils)");
    const QString path = documentFixture(QStringLiteral("sample.pdf"));
    // Indexed by the page's position in the file less one: page 3 of the file has labels[2], which
    // is "1".
    const QStringList labels { "i", "ii", "1", "2", "3", "4", "5", "6", "7", "8" };
    QString text;
    // Pages 9 and 10 stand in two columns, which -layout would set side by
    // side: each column is read on its own, cropped below the running head
    // and above the page number.
    struct Part {
        int page;
        QStringList crop;
    };
    std::vector<Part> parts;
    for (int page = 1; page <= 8; ++page)
        parts.push_back({ page, {} });
    // The crops span 0 to 210 and 210 to 420 across, and 60 to 530 down. The left column is added
    // before the right, so a paragraph that runs from one into the other stays in one piece in the
    // text.
    for (int page = 9; page <= 10; ++page) {
        for (const char *x : { "0", "210" })
            parts.push_back({ page, { "-x", x, "-y", "60", "-W", "210", "-H", "470" } });
    }
    for (const Part &part : parts) {
        QProcess pdftotext;
        QStringList arguments { QStringLiteral("-layout"), QStringLiteral("-f"),
            QString::number(part.page), QStringLiteral("-l"), QString::number(part.page) };
        arguments << part.crop << path << QStringLiteral("-");
        pdftotext.start(QStringLiteral("pdftotext"), arguments);
        QVERIFY(pdftotext.waitForFinished());
        for (const QString &raw :
            QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n')) {
            const QString line = raw.simplified();
            // On the first two pages these words are kept, since there they may be text of the
            // book and not a running head.
            if (line == u"A Study of Small Things" && part.page > 2)
                continue;
            if (line.isEmpty() || line == labels[part.page - 1]
                || line.startsWith(QStringLiteral("1A note")))
                continue;
            // The line break is kept for now because the hyphen pattern below needs to see where a
            // line ended.
            text += line + u'\n';
        }
    }
    static const QRegularExpression hyphen(QStringLiteral("(\\p{L})-\\n(\\p{Ll})"));
    // Must run before simplified() turns the line breaks into blanks: "under-\nstanding" becomes
    // "understanding", while a hyphen before a capital is left as it is.
    text.replace(hyphen, QStringLiteral("\\1\\2"));
    // The book leaves out the footnote's mark, the raised "1" after a word.
    static const QRegularExpression mark(QStringLiteral("(\\p{L})1\\."));
    text.replace(mark, QStringLiteral("\\1."));
    // With line breaks and runs of blanks now single blanks, a paragraph can be found however
    // pdftotext wrapped it.
    text = text.simplified();
    const SourceBook book = readSample(QStringLiteral("sample.pdf"));
    // Without this, a failed read would give an empty book and the loop below would pass with
    // nothing checked.
    QVERIFY(!book.paragraphs.empty());
    for (const SourceParagraph &paragraph : book.paragraphs)
        QVERIFY2(text.contains(paragraph.body), qPrintable(paragraph.body));
}

// Qt's PDF writer records neither page labels nor an outline: the pages
// are the PDF's own numbers, and no line is a section's heading.
void TestPdfReader::numbersThePagesWhereTheFileHasNoLabels()
{
    const QString path = m_dir.filePath(QStringLiteral("plain.pdf"));
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration,
        // which completes the file before readPdf opens it.
        QPdfWriter writer(path);
        // At 72 dots an inch one unit is one point, so the 12 pixel font is 12 points high and the
        // body lines stand 14 points apart.
        writer.setResolution(72);
        writer.setTitle(QStringLiteral("Three Plain Pages"));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(12);
        painter.setFont(font);
        for (int page = 1; page <= 3; ++page) {
            // The writer starts with a page already open; a new page before the first would leave
            // a blank one and shift the numbers.
            if (page > 1)
                writer.newPage();
            const QStringList lines { { "Of beginnings", "Of measures", "Of endings" } };
            painter.drawText(60, 100, lines[page - 1]);
            painter.drawText(60, 140,
                QStringLiteral("These are the words on page %1, a line that reaches").arg(page));
            // This line is the same, at the same place, on each page and still has to stay in the
            // book: repetition alone doesn't make a running head.
            painter.drawText(60, 154, QStringLiteral("the margin, and this one ends short."));
        }
    }
    SourceBook book;
    QString error;
    QVERIFY2(readPdf(path, {}, &book, {}, &error), qPrintable(error));
    QCOMPARE(book.name, QStringLiteral("Three Plain Pages"));
    QCOMPARE(bookLines(book),
        QStringList({ "Of beginnings",
            "These are the words on page 1, a line that reaches the margin, and this one ends "
            "short.",
            "Of measures",
            "These are the words on page 2, a line that reaches the margin, and this one ends "
            "short.",
            "Of endings",
            "These are the words on page 3, a line that reaches the margin, and this one ends "
            "short." }));
    QList<int> printed;
    for (const SourceParagraph &paragraph : book.paragraphs)
        printed << paragraph.page;
    QCOMPARE(printed, QList<int>({ 1, 1, 2, 2, 3, 3 }));
}

void TestPdfReader::asksForThePassword_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QByteArray() << "is protected by a password";
    QTest::newRow("wrong") << QByteArray("open sesame") << "the password is wrong";
    QTest::newRow("right") << QByteArray("sesame") << QString();
    // Either of the file's two passwords opens it.
    QTest::newRow("the owner's") << QByteArray("sesame-owner") << QString();
}

void TestPdfReader::asksForThePassword()
{
    QFETCH(QByteArray, password);
    QFETCH(QString, expected);
    SourceBook book;
    QString error;
    // Starts as true so that the rows with a right password show readPdf setting it to false, not
    // just leaving it alone.
    bool needsPassword = true;
    const bool ok = readPdf(documentFixture(QStringLiteral("encrypted.pdf")), password, &book, {},
        &error, &needsPassword);
    QCOMPARE(error, expected);
    QCOMPARE(ok, expected.isEmpty());
    QCOMPARE(needsPassword, !expected.isEmpty());
    // Once opened, the encrypted file has to give the same text as the plain sample.
    if (ok)
        QCOMPARE(bookLines(book), bookLines(readSample(QStringLiteral("sample.pdf"))));
}

void TestPdfReader::refusesBadFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QFile sample(documentFixture(QStringLiteral("sample.pdf")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    // Writes one bad file and returns its path for the row. It stops with qFatal because QVERIFY
    // returns without a value, which a function returning a string can't do. The file is closed
    // when the lambda ends, before a test reads it.
    auto write = [&](const QString &name, const QByteArray &data) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    };
    // A PDF keeps its cross-reference data at the end, so the first two thirds have a good header
    // but no way to look up the objects.
    QTest::newRow("truncated") << write(
        QStringLiteral("truncated.pdf"), whole.left(whole.size() * 2 / 3))
                               << "damaged: the PDF is cut short";
    // Here the header and the end marker are both present with no objects between them, so the
    // message expected is not the one for a file cut short.
    QTest::newRow("garbage") << write(
        QStringLiteral("garbage.pdf"), "%PDF-1.4\nnothing here\n%%EOF\n")
                             << "damaged: not a PDF that can be read";

    // A scanned book: pages that are pictures of text.
    const QString scanned = m_dir.filePath(QStringLiteral("scanned.pdf"));
    {
        QPdfWriter writer(scanned);
        QPainter painter(&writer);
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter onPicture(&picture);
        onPicture.drawText(20, 100, QStringLiteral("In the beginning"));
        // Ends the painting on the picture before the picture itself is drawn onto the page.
        onPicture.end();
        painter.drawImage(QRect(0, 0, 4000, 2000), picture);
        writer.newPage();
        painter.drawImage(QRect(0, 0, 4000, 2000), picture);
    }
    QTest::newRow("scanned") << scanned << "holds no text; it may be scanned pages";
}

void TestPdfReader::refusesBadFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    SourceBook book;
    QString error;
    QVERIFY(!readPdf(file, {}, &book, {}, &error));
    QCOMPARE(error, expected);
}

void TestPdfReader::joinsHyphenatedLines_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("expected");
    // The hyphen goes, and no blank is put in, when a letter stands before it and a small letter
    // begins the next line.
    QTest::newRow("broken word") << "the under-"
                                 << "standing of"
                                 << "the understanding of";
    // A soft hyphen at the line's end is dropped in the same way as a plain one.
    QTest::newRow("soft hyphen") << QStringLiteral("multi\u00AD") << "plied"
                                 << "multiplied";
    QTest::newRow("next is a capital") << "north-"
                                       << "East"
                                       << "north- East";
    // A blank before the hyphen makes it a dash, so it stays and the lines are joined with a
    // blank, though the next word begins with a small letter.
    QTest::newRow("a dash alone") << "he said -"
                                  << "and went"
                                  << "he said - and went";
    QTest::newRow("no hyphen") << "one"
                               << "two"
                               << "one two";
}

void TestPdfReader::joinsHyphenatedLines()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, expected);
    QCOMPARE(joinLines(before, after), expected);
}

// Three pages with a running head, a page number at the foot and a
// paragraph that runs from the first page onto the second.
void TestPdfReader::leavesOutRunningHeadsAndGoesOnAcrossPages()
{
    std::vector<PdfPage> pages(3);
    for (int i = 0; i < 3; ++i) {
        pages[size_t(i)].printed = i + 1;
        pages[size_t(i)].height = 700;
        // The head at 20 and the number at 660 lie well outside the body, whose lines run from 100
        // to 162 on a page 700 high.
        pages[size_t(i)].lines.push_back(line(QStringLiteral("The Book of Things"), 200, 20, 300));
    }
    pages[0].lines.push_back(line(QStringLiteral("First words of a paragraph"), 100, 100, 500));
    pages[0].lines.push_back(line(QStringLiteral("that runs to the next"), 100, 114, 500));
    pages[0].lines.push_back(line(QStringLiteral("page and is broken at a pa-"), 100, 128, 500));
    // Goes on with the paragraph from page 1: the line before reaches the right edge at 500 and
    // this one starts at the margin, with no indent.
    pages[1].lines.push_back(line(QStringLiteral("ge end."), 100, 100, 150));
    // Starts 15 to the right of the margin at 100, which makes it a new paragraph at normal line
    // spacing.
    pages[1].lines.push_back(line(QStringLiteral("A new one, indented."), 115, 114, 500));
    // The line above ends at 126 and this one starts at 150: a gap of 24 in place of the usual 2
    // begins a paragraph without an indent.
    pages[1].lines.push_back(line(QStringLiteral("After a gap."), 100, 150, 200));
    // Ends at 200 where full lines reach 500, so the paragraph is over and the next line starts
    // another, though it has neither indent nor gap.
    pages[2].lines.push_back(line(QStringLiteral("Short and done."), 100, 100, 200));
    pages[2].lines.push_back(line(QStringLiteral("The next at the margin"), 100, 114, 500));
    // The number differs from page to page, so these lines have to be recognised as page numbers
    // without being equal.
    for (int i = 0; i < 3; ++i)
        pages[size_t(i)].lines.push_back(line(QStringLiteral("- %1 -").arg(i + 1), 290, 660, 310));

    // Comes before composing: otherwise the foot of page 1 and the head of page 2 would stand
    // between "pa-" and "ge end." and the word could not be joined.
    dropRunningHeads(&pages);
    SourceBook book;
    composeParagraphs(pages, &book);
    QCOMPARE(bookLines(book),
        QStringList(
            { "First words of a paragraph that runs to the next page and is broken at a page end.",
                "A new one, indented.", "After a gap.", "Short and done.",
                "The next at the margin" }));
    QList<int> printed;
    for (const SourceParagraph &paragraph : book.paragraphs)
        printed << paragraph.page;
    // A paragraph carries the page it begins on, so the first has 1 although it ends on page 2.
    QCOMPARE(printed, QList<int>({ 1, 2, 2, 3, 3 }));
}

// A list set with bullets, as a word processor exports it: each item is a
// paragraph of its own, however short the line before it, and an item that
// wraps goes on under its text (a hanging indent), not as a new paragraph.
void TestPdfReader::startsAParagraphAtEachListItem()
{
    std::vector<PdfPage> pages(1);
    pages[0].printed = 1;
    pages[0].height = 700;
    // Reaches 500 and so shows the full width, against which the lines ending at 200 and 300 are
    // short.
    pages[0].lines.push_back(
        line(QStringLiteral("A paragraph set across the whole width of"), 100, 100, 500));
    pages[0].lines.push_back(line(QStringLiteral("the page, then a list"), 100, 114, 300));
    pages[0].lines.push_back(line(QStringLiteral("\u2022 first item"), 100, 128, 200));
    pages[0].lines.push_back(
        line(QStringLiteral("\u2022 second item, which runs over the whole width"), 100, 142, 500));
    // Starts 12 to the right of the bullets, much like the indent that opens a paragraph in the
    // test above. Here it follows a full-width line of a list item, so it has to be read as that
    // item going on.
    pages[0].lines.push_back(line(QStringLiteral("onto a line set under its text"), 112, 156, 300));
    // Back at the bullets' own edge, the mark begins a new item.
    pages[0].lines.push_back(line(QStringLiteral("\u2022 third item"), 100, 170, 200));

    SourceBook book;
    composeParagraphs(pages, &book);
    QCOMPARE(bookLines(book),
        QStringList({ "A paragraph set across the whole width of the page, then a list",
            QStringLiteral("\u2022 first item"),
            QStringLiteral("\u2022 second item, which runs over the whole width onto a line set "
                           "under its text"),
            QStringLiteral("\u2022 third item") }));
}

// Painting text with fonts needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TestPdfReader)
#include "tst_pdfreader.moc"
