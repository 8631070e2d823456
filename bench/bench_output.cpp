#include "benchbook.h"
#include "benchmarks.h"

#include "books/datasource.h"
#include "output/pageoutputtext.h"
#include "output/textfileencoding.h"
#include "output/wholefilewriter.h"
#include "printlayout.h"
#include "reading/pagecomposer.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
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
    while (text.size() < PageCharacterLimit) {
        text += composePage(source, 10).text;
        for (int i = 0; i < 10; ++i)
            source.moveNext();
    }
    text.truncate(PageCharacterLimit);
    return text;
}

const QString Caption = QStringLiteral("The Orvalis: King James Bible - Section: Psalms 78  p.721");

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
        const QByteArray bytes = encodeTextFile(exportedPageText(Caption, page, QString()));
        bool written = false;
        if (throughSaveFile) {
            written = writeWholeFile(path, bytes);
        } else {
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
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("page.pdf")));
        QPainter painter;
        if (!painter.begin(&printer)) {
            state.SkipWithError("cannot print to a PDF file");
            break;
        }
        const PrintTextLayout layout(text, printFont(), printer);
        for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
            if (sheet > 0)
                printer.newPage();
            layout.draw(painter, layout.area().topLeft(), sheet);
        }
        painter.end();
    }
}
