#include "commondialog.h"
#include "pdftext.h"
#include "printlayout.h"
#include "printtext.h"
#include "scriptedprompts.h"

#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The non-blank lines of a page read back, without the layout's indent.
QStringList linesOf(const QString &page)
{
    QStringList lines;
    for (const QString &line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// The top of the first word `word` in the PDF, in points, on whichever page;
// -1 when it is not there.
double wordTop(const QString &pdf, const QString &word)
{
    QProcess bbox;
    bbox.start("pdftotext", { "-bbox", pdf, "-" });
    if (!bbox.waitForFinished(20000))
        return -1;
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    // Words are split at blanks: "Line 33" is "Line" followed by "33".
    const QStringList parts = word.split(u' ');
    QString expression = QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>")
        + QRegularExpression::escape(parts.first()) + QStringLiteral("</word>");
    for (qsizetype i = 1; i < parts.size(); ++i)
        expression += QStringLiteral("\\s*<word[^>]*>") + QRegularExpression::escape(parts[i])
            + QStringLiteral("</word>");
    const QRegularExpressionMatch match = QRegularExpression(expression).match(html);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Line %1").arg(i));
    return lines.join(QStringLiteral("\r\n"));
}
} // namespace

class TestPrintText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheTextWithItsLineBreaks();
    void wrapsLongParagraphsAtWordBoundaries();
    void goesOnToFurtherSheetsWithTheSameLayout();
    void placesTheTextInTheAreaAtNaturalSize();
    void printsTheCopiesChosenInOneJob();
    void cancelPrintsNothing();
    void aPrinterFailureIsReported();

private:
    QString pdfPath(const QString &name) const { return m_dir.filePath(name); }
    bool print(const QString &text, int copies = 1, const QString &name = "page.pdf");

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CommonDialog> m_cdlPrint;
};

void TestPrintText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!canReadPdf())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed PDF back");
    const QString family = QFontInfo(printFont()).family();
    if (family != QLatin1String("Arial") && family != QLatin1String("Liberation Sans"))
        QSKIP("Neither Arial nor Liberation Sans (fonts-liberation2) is installed");
}

bool TestPrintText::print(const QString &text, int copies, const QString &name)
{
    m_cdlPrint = std::make_unique<CommonDialog>(m_prompts);
    m_prompts.printers.push_back(ScriptedPrompts::PrinterChoice { pdfPath(name), copies });
    return m_cdlPrint->ShowPrinter() && PrintText(*m_cdlPrint, text);
}

void TestPrintText::printsTheTextWithItsLineBreaks()
{
    QVERIFY(print(QStringLiteral("First line\r\nSecond \"line\"\r\n\r\nFourth line")));
    const QStringList pages = pdfPages(pdfPath("page.pdf"));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(linesOf(pages[0]), (QStringList { "First line", "Second \"line\"", "Fourth line" }));
    // The empty third line keeps its place.
    QVERIFY(pages[0].contains(QRegularExpression("Second \"line\"\\s*\\n\\s*\\n\\s*Fourth")));
}

void TestPrintText::wrapsLongParagraphsAtWordBoundaries()
{
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    const QString paragraph = words.join(u' ');
    QVERIFY(print(paragraph));

    const QStringList printed = linesOf(pdfPages(pdfPath("page.pdf")).value(0));
    QVERIFY2(printed.size() >= 3, qPrintable(printed.join(u'|')));
    // Every line ends at a whole word and nothing is lost.
    QCOMPARE(printed.join(u' ').simplified(), paragraph);
    QPrinter printer(QPrinter::HighResolution);
    const PrintTextLayout layout(paragraph, printFont(), printer);
    QCOMPARE(layout.lines().size(), printed.size());
}

void TestPrintText::goesOnToFurtherSheetsWithTheSameLayout()
{
    // 405 points of height hold 32 lines of 11.25-point Arial (12.57 points
    // each): the lines after them, and the source line that comes last, go
    // on to a second sheet, set in the same area from its top.
    const QString text = numberedLines(50) + QStringLiteral("\r\n\r\nThe Orvalis p.7");
    QVERIFY(print(text));
    const QStringList pages = pdfPages(pdfPath("page.pdf"));
    QCOMPARE(pages.size(), 2);
    const QStringList first = linesOf(pages[0]);
    QCOMPARE(first.size(), 32);
    QCOMPARE(first.first(), QStringLiteral("Line 1"));
    QCOMPARE(first.last(), QStringLiteral("Line 32"));
    QStringList second;
    for (int i = 33; i <= 50; ++i)
        second.append(QStringLiteral("Line %1").arg(i));
    second.append(QStringLiteral("The Orvalis p.7"));
    QCOMPARE(linesOf(pages[1]), second);
    const double top = wordTop(pdfPath("page.pdf"), "Line 1");
    QVERIFY(top > 0);
    QCOMPARE(wordTop(pdfPath("page.pdf"), "Line 33"), top);

    // Exactly as much as fits is one sheet, source line included.
    const QString fits = numberedLines(30) + QStringLiteral("\r\n\r\nThe Orvalis p.7");
    QVERIFY(print(fits, 1, "fits.pdf"));
    const QStringList fitted = pdfPages(pdfPath("fits.pdf"));
    QCOMPARE(fitted.size(), 1);
    QCOMPARE(linesOf(fitted[0]).last(), QStringLiteral("The Orvalis p.7"));

    // Copies of a longer text each hold every sheet, in order.
    QVERIFY(print(text, 2, "copies.pdf"));
    const QStringList copies = pdfPages(pdfPath("copies.pdf"));
    QCOMPARE(copies.size(), 4);
    QCOMPARE(linesOf(copies[2]), first);
    QCOMPARE(linesOf(copies[3]), second);
}

void TestPrintText::placesTheTextInTheAreaAtNaturalSize()
{
    QVERIFY(print(QStringLiteral("Top")));
    QProcess bbox;
    bbox.start("pdftotext", { "-bbox", pdfPath("page.pdf"), "-" });
    QVERIFY(bbox.waitForFinished(20000));
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    const QRegularExpressionMatch word = QRegularExpression(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Top<")
                                             .match(html);
    QVERIFY2(word.hasMatch(), qPrintable(html));

    // 105 twips (5.25 points) in from the printable area's top left corner.
    const QRectF printable = m_cdlPrint->printer().pageLayout().paintRect(QPageLayout::Point);
    const double left = printable.left() + 5.25;
    const double top = printable.top() + 5.25;
    QVERIFY2(qAbs(word.captured(1).toDouble() - left) < 1.5, qPrintable(html));
    QVERIFY2(qAbs(word.captured(2).toDouble() - top) < 2, qPrintable(html));
    // Natural size: a line of 11.25-point text is about 11 to 13 points tall.
    const double height = word.captured(4).toDouble() - word.captured(2).toDouble();
    QVERIFY2(height > 10 && height < 14, qPrintable(QString::number(height)));
}

void TestPrintText::printsTheCopiesChosenInOneJob()
{
    QVERIFY(print(QStringLiteral("Copied page"), 3));
    QCOMPARE(m_cdlPrint->Copies, 3);
    // One job, one file: a PDF cannot ask for copies, so it holds 3 pages.
    const QStringList pages = pdfPages(pdfPath("page.pdf"));
    QCOMPARE(pages.size(), 3);
    for (const QString &page : pages)
        QCOMPARE(linesOf(page), QStringList { "Copied page" });
}

void TestPrintText::cancelPrintsNothing()
{
    m_cdlPrint = std::make_unique<CommonDialog>(m_prompts);
    m_prompts.printers.push_back(std::nullopt);
    const int before = m_prompts.printDialogs;
    QVERIFY(!m_cdlPrint->ShowPrinter());
    QCOMPARE(m_prompts.printDialogs, before + 1);
}

void TestPrintText::aPrinterFailureIsReported()
{
    QVERIFY(!print(QStringLiteral("Lost"), 1, "missing/folder/page.pdf"));
}

QTEST_MAIN(TestPrintText)
#include "tst_printtext.moc"
