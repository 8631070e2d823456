// The import of documents against the usual tools reading the same file, in
// one run: a 300-page PDF (target 5 s) against pdftotext, a 2 MB DOCX
// (target 2 s) against pandoc -t plain. Both files are made here: the PDF
// with Qt's PDF writer (a running head, a page number, indented paragraphs
// with hyphenated line ends), the DOCX as WordprocessingML zipped by libzip.
#include "benchbook.h"
#include "benchmarks.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>

namespace {

// The words come from the caller's generator, so a fixed seed gives the same text on each run. The
// list holds only lower-case letters, which is why writeDocx can put the words into XML unescaped.
QString word(QRandomGenerator &random)
{
    static const QStringList words = QStringLiteral(
        "the and of to in that he shall unto for his a they be is him not them it with all thou "
        "thy was which my me said but ye their have will thee from as are when this out were by "
        "upon house children people king sons son land men day went hand also before father "
        "against israel lord god jerusalem generations wilderness understanding righteousness")
                                         .split(u' ');
    return words[int(random.bounded(quint32(words.size())))];
}

// Both paths lie inside dir, and QTemporaryDir deletes its folder when it is destroyed, so the
// documents last as long as this object. The paths are fit for use only while error is empty.
struct DocumentFiles {
    QTemporaryDir dir;
    QString pdf;
    QString docx;
    QString error;
};

// Fills each page line by line with random words, measuring every line against the right margin.
// The fixed seed makes the text the same from run to run, so timings stay comparable.
bool writePdf(const QString &path)
{
    QRandomGenerator random(19);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dots per inch one device unit is one point, so the margins, the 14-unit line step and
    // the 11-pixel font below are all in points. A pixel size also keeps the metrics independent
    // of the screen's resolution.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Three Hundred Pages"));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int left = 40;
    const int right = int(writer.width()) - 40;
    for (int page = 1; page <= 300; ++page) {
        // The writer already stands on its first page when painting begins; a newPage here for
        // page 1 would leave a blank sheet in front.
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(0, 20, int(writer.width()), 14), Qt::AlignHCenter,
            QStringLiteral("Three Hundred Pages"));
        painter.drawText(QRect(0, int(writer.height()) - 30, int(writer.width()), 14),
            Qt::AlignHCenter, QString::number(page));
        int y = 60;
        // One page in three opens with an indented line, as if a paragraph began there; the others
        // carry on the paragraph of the page before.
        bool firstLine = random.bounded(3) == 0;
        while (y < int(writer.height()) - 50) {
            QString line;
            const int start = firstLine ? left + 18 : left;
            // Adds words until the next one would pass the right margin. The word that does not
            // fit is dropped, or, if it is longer than six letters, in half of the cases leaves
            // its first three letters and a hyphen: "jerusalem" ends the line as "jer-".
            for (;;) {
                const QString next = word(random);
                if (start + metrics.horizontalAdvance(line + u' ' + next) > right) {
                    if (next.size() > 6 && random.bounded(2) == 0)
                        line += u' ' + next.left(3) + u'-';
                    break;
                }
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + next;
            }
            // One line in eight ends its paragraph: it is cut to half its characters and given a
            // full stop, and the line after it starts 18 points further in.
            const bool last = random.bounded(8) == 0;
            if (last)
                line = line.left(line.size() / 2) + u'.';
            painter.drawText(start, y, line);
            y += 14;
            firstLine = last;
        }
    }
    // Ending the painter completes the PDF, which has to happen before another program reads it.
    // The result is false if painting never began.
    return painter.end();
}

// Builds the document's XML in memory, then zips it with the four small parts that a reader needs
// to find the text and its heading style.
bool writeDocx(const QString &path)
{
    QRandomGenerator random(19);
    QByteArray xml
        = "<?xml version=\"1.0\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    int paragraph = 0;
    // The 10 MiB are counted before compression, so the zipped file is much smaller. The size is
    // tested before a paragraph is added, so the last one may run past it.
    while (xml.size() < 10 * 1024 * 1024) {
        // A heading precedes every 40th paragraph, starting with the first: paragraph 0 gives
        // "Chapter 1", paragraph 40 gives "Chapter 2".
        if (paragraph % 40 == 0)
            xml += "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Chapter "
                + QByteArray::number(paragraph / 40 + 1) + "</w:t></w:r></w:p>";
        QString text;
        const int words = 40 + int(random.bounded(120));
        for (int i = 0; i < words; ++i)
            text += word(random) + u' ';
        // Paragraphs 24, 49, 74 and so on start with a page break, which makes pages of 25
        // paragraphs, independent of the chapters.
        xml += "<w:p><w:r>" + QByteArray(paragraph % 25 == 24 ? "<w:br w:type=\"page\"/>" : "")
            + "<w:t xml:space=\"preserve\">" + text.toUtf8() + "</w:t></w:r></w:p>";
        ++paragraph;
    }
    xml += "</w:body></w:document>";
    // The styleId must equal the pStyle value in the headings above; the name "heading 1" is what
    // marks the style as Word's built-in heading.
    const QByteArray styles
        = "<?xml version=\"1.0\"?><w:styles "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
          "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
          "</w:style></w:styles>";
    const QByteArray types
        = "<?xml version=\"1.0\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels
        = "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    // This target is resolved against the folder of document.xml, so it means word/styles.xml,
    // while the target in rels counts from the root of the package.
    const QByteArray documentRels
        = "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/></Relationships>";
    int code = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    const std::pair<const char *, const QByteArray *> entries[]
        = { { "[Content_Types].xml", &types }, { "_rels/.rels", &rels },
              { "word/_rels/document.xml.rels", &documentRels }, { "word/document.xml", &xml },
              { "word/styles.xml", &styles } };
    for (const auto &[name, data] : entries) {
        // The last argument 0 tells libzip not to free the buffer. It does not copy it either and
        // reads it only in zip_close, so the byte arrays must live until then.
        zip_source_t *source
            = zip_source_buffer(archive, data->constData(), zip_uint64_t(data->size()), 0);
        // A successful zip_file_add takes over the source; after a failure it still belongs to the
        // caller and is freed here. Discarding the archive then drops it without writing a file.
        if (zip_file_add(archive, name, source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// Makes both documents on the first call and keeps them until the process ends, so all document
// benchmarks read the same files. A failure is kept as well: later calls return the same error and
// do not try again.
DocumentFiles &documentFiles()
{
    static std::unique_ptr<DocumentFiles> files;
    if (!files) {
        // Qt's fonts need an application object, so it must exist before writePdf draws text.
        ensureApplication();
        files = std::make_unique<DocumentFiles>();
        files->pdf = files->dir.filePath(QStringLiteral("300 pages.pdf"));
        files->docx = files->dir.filePath(QStringLiteral("2 MB.docx"));
        if (!writePdf(files->pdf) || !writeDocx(files->docx))
            files->error = QStringLiteral("cannot write the documents to measure");
    }
    return *files;
}

// Times one run of a program per iteration.
void timeProgram(benchmark::State &state, const QString &program, const QStringList &arguments,
    const QString &output)
{
    // A bare name such as pandoc is looked up on the PATH; the second test accepts a program given
    // by its path.
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
        state.SkipWithError((program + QStringLiteral(" is not installed")).toStdString().c_str());
        return;
    }
    QString lastLine;
    for (auto _ : state) {
        // Each run starts without the previous run's result. The output is empty for the tools
        // used as yardsticks, and then there is nothing to remove.
        QFile::remove(output);
        QProcess process;
        process.start(program, arguments);
        // The wait is at most 120,000 ms, two minutes, and also fails if the program could not be
        // started. Starting the process is part of the measured time.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError((program + QStringLiteral(" failed: ")
                + QString::fromUtf8(process.readAllStandardError()).trimmed())
                                    .toStdString()
                                    .c_str());
            return;
        }
        // Trimming first matters: with a final newline left in place, the last section would be
        // empty.
        lastLine = QString::fromUtf8(process.readAllStandardOutput()).trimmed().section(u'\n', -1);
    }
    // orvalis-import's report line, so that the run shows what it made.
    if (!output.isEmpty())
        state.SetLabel(lastLine.toStdString());
}

} // namespace

// The documents are made before the timing loop, so whichever benchmark runs first does not have
// their making in its time.
void importDocumentInChild(benchmark::State &state, DocumentBench which)
{
    DocumentFiles &files = documentFiles();
    if (!files.error.isEmpty()) {
        state.SkipWithError(files.error.toStdString().c_str());
        return;
    }
    // Both imports write to this one path, which works because timeProgram removes the file before
    // each run.
    const QString book = files.dir.filePath(QStringLiteral("book.mdb"));
    switch (which) {
    case DocumentBench::PdfImport:
        timeProgram(state, QStringLiteral(ORVALIS_IMPORT_COMMAND), { files.pdf, book }, book);
        break;
    case DocumentBench::PdfPdftotext:
        timeProgram(state, QStringLiteral("pdftotext"),
            { files.pdf, files.dir.filePath(QStringLiteral("out.txt")) }, {});
        break;
    case DocumentBench::DocxImport:
        timeProgram(state, QStringLiteral(ORVALIS_IMPORT_COMMAND), { files.docx, book }, book);
        break;
    case DocumentBench::DocxPandoc:
        // Without an output file pandoc writes the text to its standard output, so its time
        // includes passing the text through a pipe.
        timeProgram(state, QStringLiteral("pandoc"),
            { QStringLiteral("-t"), QStringLiteral("plain"), files.docx }, {});
        break;
    }
    // The size of the input in units of 1,048,576 bytes; a file of 3,145,728 bytes shows as 3.
    state.counters["MB"]
        = double(QFileInfo(which == DocumentBench::PdfImport || which == DocumentBench::PdfPdftotext
                  ? files.pdf
                  : files.docx)
                     .size())
        / (1 << 20);
}
