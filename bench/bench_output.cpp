/*
 * Times the writing of a page to a text file and its printing to PDF. Both take their text from
 * one helper that runs before the timed loop, so reading the book stays out of the figures, and an
 * empty text skips the benchmark. The two export benchmarks differ only in a flag that picks
 * writeWholeFile or a plain QFile. The print goes through CommonDialog, whose printer question is
 * answered by a Prompts class that names the PDF file.
 */
#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "commondialog.h"
#include "output/pageoutputtext.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
#include "printtext.h"
#include "reading/pagecomposer.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

// The page going out of the program, for the largest page there is: the
// composer's cap of 31,500 characters, made of consecutive 10-paragraph pages
// from the middle of the book.
namespace {

constexpr double MidBookId = 15000;

// Empty when the book cannot be read.
QString largestPage()
{
    DataSource source;
    source.setDatabaseFile(benchBookPath());
    if (!source.refresh() || !source.find(DataSource::Find::First, Criterion::idEquals(MidBookId))
        || source.noMatch())
        return {};
    QString text;
    // The loop itself steps over the ten paragraphs just composed; without these steps it would
    // add the same page again and again.
    while (text.size() < PageCharacterLimit) {
        text += composePage(source, 10).text;
        for (int i = 0; i < 10; ++i)
            source.moveNext();
    }
    // Whole pages are added, so the text can run past the limit by part of the last one; the cut
    // makes it exactly PageCharacterLimit long.
    text.truncate(PageCharacterLimit);
    return text;
}

const QString Caption = QStringLiteral("The Orvalis: King James Bible - Section: Psalms 78  p.721");

// The print dialog answered with one copy to a PDF file; nothing else is asked.
class PdfPrinterPrompts final : public Prompts {
public:
    explicit PdfPrinterPrompts(QString pdf)
        : m_pdf(std::move(pdf))
    {
    }
    void message(const QString &, MessageIcon) override { }
    bool ask(const QString &) override { return false; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    // Returning true stands for an accepted dialog, so ShowPrinter can succeed without a person at
    // the screen.
    bool choosePrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        printer.setCopyCount(1);
        return true;
    }
    void beep() override { }

private:
    QString m_pdf;
};

void exportLargestPage(benchmark::State &state, bool throughSaveFile)
{
    const QString page = largestPage();
    QTemporaryDir folder;
    if (page.isEmpty() || !folder.isValid()) {
        state.SkipWithError("cannot read the book or make a folder to write into");
        return;
    }
    const QString path = folder.filePath(QStringLiteral("page.txt"));
    for (auto _ : state) {
        // Putting the text together and encoding it is inside the loop, so both variants carry the
        // same cost and differ only in the write.
        const QByteArray bytes = encodeTextFile(exportedPageText(Caption, page, QString()));
        bool written = false;
        if (throughSaveFile) {
            written = writeWholeFile(path, bytes);
        } else {
            // The file object ends with this block, so closing the file is timed too.
            QFile file(path);
            written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(bytes) == bytes.size();
        }
        if (!written) {
            state.SkipWithError("the page could not be written");
            break;
        }
    }
}

} // namespace

void exportLargestPageSaveFile(benchmark::State &state)
{
    exportLargestPage(state, true);
}

void exportLargestPageDirectWrite(benchmark::State &state)
{
    exportLargestPage(state, false);
}

void printLargestPageToPdf(benchmark::State &state)
{
    ensureApplication();
    const QString page = largestPage();
    QTemporaryDir folder;
    if (page.isEmpty() || !folder.isValid()) {
        state.SkipWithError("cannot read the book or make a folder to write into");
        return;
    }
    const QString text = printedPageText(page, 721);
    // The page's print as File, Print makes it, through the program's cdlPrint.
    PdfPrinterPrompts prompts(folder.filePath(QStringLiteral("page.pdf")));
    CommonDialog cdlPrint(prompts);
    // The printer is chosen once, before the timing; each iteration then prints to the same PDF
    // path.
    if (!cdlPrint.ShowPrinter()) {
        state.SkipWithError("cannot choose the PDF printer");
        return;
    }
    for (auto _ : state) {
        if (!PrintText(cdlPrint, text)) {
            state.SkipWithError("cannot print to a PDF file");
            break;
        }
    }
}
