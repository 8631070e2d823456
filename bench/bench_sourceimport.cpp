/*
 * Times the making of a book from a SWORD module, a text file or an HTML file. The text and HTML
 * sources are generated on first use and kept for later benchmarks, while the book is removed and
 * written again in every iteration. Most imports run inside this process; one runs the import
 * command as a child, and mod2imp's dump of the same module gives a figure to set beside them. A
 * missing module or tool skips the benchmark with a message.
 */
#include "benchmarks.h"

#include "importsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString KingJames = QStringLiteral("engKJV2006eb");

// Looks for the module's configuration file under two spellings, since file names on Linux are
// case-sensitive. On false the skip is already reported, so the caller has only to return.
bool kingJamesInstalled(benchmark::State &state)
{
    if (QFileInfo::exists(QStringLiteral("/usr/share/sword/mods.d/engKJV2006eb.conf"))
        || QFileInfo::exists(QStringLiteral("/usr/share/sword/mods.d/engkjv2006eb.conf")))
        return true;
    state.SkipWithError("the KJV module is not installed (Debian's sword-text-kjv)");
    return false;
}

// A paragraph of about 300 characters, different for each number.
QByteArray paragraphText(int number)
{
    QByteArray text = "Paragraph " + QByteArray::number(number) + ": ";
    static const QByteArray words[] = { "and", "the", "light", "shineth", "in", "darkness",
        "comprehended", "it", "not", "word", "was", "with", "God", "beginning" };
    int word = number;
    while (text.size() < 300) {
        text += words[word % 14] + ' ';
        word = word * 7 + 3;
    }
    return text;
}

// The sources are made once per run, in a folder that lives as long as it.
QTemporaryDir &sourceFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A text file of `paragraphs` paragraphs between blank lines.
QString textSource(int paragraphs)
{
    // The count is part of the name, so each size has a file of its own and a second request for
    // the same size finds it ready.
    const QString path = sourceFolder().filePath(QStringLiteral("text-%1.txt").arg(paragraphs));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 1; i <= paragraphs; ++i)
                file.write(paragraphText(i) + "\n\n");
        }
    }
    return path;
}

// About 5 MB of text: 16,500 paragraphs of 300 characters.
QString fiveMegabyteText()
{
    return textSource(16500);
}

// About 5 MB of HTML: a heading every 20 paragraphs, emphasis and links in
// each, 14,500 paragraphs.
QString fiveMegabyteHtml()
{
    const QString path = sourceFolder().filePath(QStringLiteral("five.html"));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<!DOCTYPE html><html><head><title>Five</title>"
                       "<style>p { margin: 0 }</style></head><body>\n");
            for (int i = 1; i <= 14500; ++i) {
                // Paragraphs 1, 21, 41 and so on get a heading. For 21 the number is 21 / 20 + 1 =
                // 2, and the last heading, before paragraph 14481, is Part 725.
                if (i % 20 == 1)
                    file.write("<h2>Part " + QByteArray::number(i / 20 + 1) + "</h2>\n");
                file.write("<p>" + paragraphText(i)
                    + " <em>emphasis</em> and a <a href=\"#x\">link</a></p>\n");
            }
            file.write("</body></html>\n");
        }
    }
    return path;
}

// The expected number of paragraphs only feeds the counters and is not compared with the outcome,
// so callers must pass the figure that belongs to their source.
void importInProcess(benchmark::State &state, const QString &source, qint64 expectedParagraphs)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    for (auto _ : state) {
        // Each import starts without a book at its path. On the first pass there is nothing to
        // remove, and the false this returns is ignored.
        QFile::remove(book);
        ImportRequest request;
        request.source = source;
        request.bookPath = book;
        const ImportOutcome outcome = importSource(request);
        if (!outcome.ok) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
    }
    // A source such as "sword:engKJV2006eb" is no file on disk and gets an empty label; a file of
    // 4,983,000 bytes is shown as "5.0 MB".
    state.SetLabel(QFileInfo(source).exists()
            ? QStringLiteral("%1 MB").arg(QFileInfo(source).size() / 1e6, 0, 'f', 1).toStdString()
            : std::string());
    state.counters["paragraphs"] = double(expectedParagraphs);
    // The rate flag multiplies the count by the iterations and divides by the time; the invert
    // flag turns that into seconds per paragraph. An import of 16,500 paragraphs in 0.33 s gives
    // 20 microseconds.
    state.counters["per_paragraph"] = benchmark::Counter(double(expectedParagraphs),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

bool runProcess(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The output is thrown away, so a program that prints a whole module does not fill this
    // process's memory with it.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The wait also returns false when the program could not be started or runs beyond two
    // minutes. The exit code is looked at last because it means something only after a normal
    // exit.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        state.SkipWithError((program + QStringLiteral(" failed")).toStdString().c_str());
        return false;
    }
    return true;
}

} // namespace

void importKingJamesModule(benchmark::State &state)
{
    if (kingJamesInstalled(state))
        importInProcess(state, QStringLiteral("sword:") + KingJames, 31102);
}

void importKingJamesModuleInChild(benchmark::State &state)
{
    if (!kingJamesInstalled(state))
        return;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    for (auto _ : state) {
        QFile::remove(book);
        // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
        // Starting the child is part of the time, which is what sets this apart from the import in
        // process.
        if (!runProcess(state, QStringLiteral(ORVALIS_IMPORT_COMMAND),
                { QStringLiteral("sword:") + KingJames, book }))
            return;
    }
}

void dumpKingJamesWithMod2imp(benchmark::State &state)
{
    if (!kingJamesInstalled(state))
        return;
    // Searches the directories in PATH and gives an empty string when the program is not there.
    const QString mod2imp = QStandardPaths::findExecutable(QStringLiteral("mod2imp"));
    if (mod2imp.isEmpty()) {
        state.SkipWithError("mod2imp is not installed (Debian's libsword-utils)");
        return;
    }
    for (auto _ : state) {
        if (!runProcess(state, mod2imp, { KingJames }))
            return;
    }
}

void importFiveMegabyteText(benchmark::State &state)
{
    importInProcess(state, fiveMegabyteText(), 16500);
}

void importFiveMegabyteHtml(benchmark::State &state)
{
    importInProcess(state, fiveMegabyteHtml(), 14500);
}

void importTextOfParagraphs(benchmark::State &state)
{
    // The size comes from the benchmark's registration, which must supply at least one argument.
    const int paragraphs = int(state.range(0));
    importInProcess(state, textSource(paragraphs), paragraphs);
}
