// orvalis-samplebook OUTPUT.mdb "BOOK NAME" < verses.tsv
//
// Reads verses, one a line as "book<TAB>chapter<TAB>verse<TAB>text" in
// reading order, and writes them as one book database for the program.
#include "bookcomposer.h"
#include "bookwriter.h"
#include "versereader.h"

#include <iostream>
#include <string>

namespace {

// Returns the exit status, so main can report and stop in a single return statement.
int fail(const std::string &message)
{
    std::cerr << "orvalis-samplebook: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The count is tested first, so argv[2] is not read when it is absent.
    if (argc != 3 || std::string(argv[2]).empty())
        return fail("usage: orvalis-samplebook OUTPUT.mdb \"BOOK NAME\" < verses.tsv\n"
                    "  each input line: book<TAB>chapter<TAB>verse<TAB>text, in reading order");
    const std::string outputPath = argv[1];
    const std::string bookName = argv[2];

    BookComposer composer(bookName);
    std::string line;
    std::string error;
    long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const std::optional<Verse> verse = parseVerseLine(line, &error);
        if (!verse || !composer.add(*verse, &error))
            return fail("line " + std::to_string(lineNumber) + ": " + error);
    }
    // getline ends the loop on a read error as well as at end of input; without this test a
    // cut-off input would pass for a complete, shorter book.
    if (std::cin.bad())
        return fail("cannot read standard input");
    if (lineNumber == 0)
        return fail("no verses on standard input");

    const SourceBook book = composer.finish();
    QString writeError;
    if (!writeBook(book, QString::fromLocal8Bit(outputPath.c_str()), &writeError))
        return fail(writeError.toStdString());
    const BookCounts counts = countBook(book);
    std::cout << outputPath << ": " << counts.paragraphs << " paragraphs, " << counts.lastPage
              << " pages, " << counts.sections << " sections\n";
    return 0;
}
