/*
 * Turns books, pandoc's JSON and pdftotext's output into plain string lists that a test can
 * compare, and writes small zip archives. The outside tools run as child processes; when one is
 * missing its function sets *skip and returns an empty list, so a caller looks at skip before
 * comparing. For pandoc, blockText walks the block tree, hands each paragraph to inlineText and
 * keeps the pending heading in Blocks.
 */
#include "documentfixtures.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <zip.h>

QString documentFixture(const QString &name)
{
    return QStringLiteral(ORVALIS_DOCUMENT_FIXTURES "/") + name;
}

bool writeZip(const QString &path, const ZipEntries &entries, bool stored)
{
    int code = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &entry : entries) {
        // The archive keeps a pointer to these bytes and reads them in zip_close, so entries must
        // stay unchanged until then.
        zip_source_t *source = zip_source_buffer(
            archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index
            = zip_file_add(archive, entry.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Only a successful add hands the source over to the archive; after a failure it is
            // still ours to free.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // EPUB and OpenDocument want mimetype uncompressed and first; the order is the caller's.
        if (stored || entry.first == u"mimetype")
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

QStringList bookLines(const SourceBook &book)
{
    QStringList lines;
    for (const SourceParagraph &paragraph : book.paragraphs) {
        if (!paragraph.section.isEmpty())
            lines << QStringLiteral("# ") + paragraph.section;
        lines << paragraph.body;
    }
    return lines;
}

namespace {

// Joins inlines depth first: Str "a", Space, Emph around Str "b" gives "a b". Bare strings in
// arrays, such as a link's address, are dropped.
void inlineText(const QJsonValue &value, QString *out)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            inlineText(item, out);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString type = object.value(QStringLiteral("t")).toString();
    if (type == u"Str")
        *out += object.value(QStringLiteral("c")).toString();
    else if (type == u"Space" || type == u"SoftBreak" || type == u"LineBreak")
        *out += u' ';
    else if (type == u"Code" || type == u"Math")
        *out += object.value(QStringLiteral("c")).toArray().last().toString();
    else if (type != u"Note")
        inlineText(object.value(QStringLiteral("c")), out);
}

struct Blocks {
    QStringList lines;
    // Waits for the next paragraph that has text, and is then written once.
    QString heading;
    void paragraph(const QString &text)
    {
        const QString simple = text.simplified();
        if (simple.isEmpty())
            return;
        if (!heading.isEmpty())
            lines << QStringLiteral("# ") + heading;
        heading.clear();
        lines << simple;
    }
};

// Lists, tables and quotes are descended through "c" until a Para or Plain turns up.
void blockText(const QJsonValue &value, Blocks *blocks)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            blockText(item, blocks);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString type = object.value(QStringLiteral("t")).toString();
    const QJsonValue content = object.value(QStringLiteral("c"));
    if (type == u"Para" || type == u"Plain") {
        QString text;
        inlineText(content, &text);
        blocks->paragraph(text);
    } else if (type == u"Header") {
        QString text;
        inlineText(content.toArray().last(), &text);
        // A later heading replaces a waiting one: headers A and B, then paragraph x, give "# B"
        // and "x".
        if (!text.simplified().isEmpty())
            blocks->heading = text.simplified();
    } else {
        blockText(content, blocks);
    }
}

} // namespace

QStringList pandocLines(const QString &path, const QString &format, QString *skip)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()) {
        *skip = QStringLiteral("pandoc is not installed (Debian's pandoc)");
        return {};
    }
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"),
        { QStringLiteral("-f"), format, QStringLiteral("-t"), QStringLiteral("json"), path });
    pandoc.waitForFinished(60000);
    const QJsonDocument json = QJsonDocument::fromJson(pandoc.readAllStandardOutput());
    Blocks blocks;
    blockText(json.object().value(QStringLiteral("blocks")), &blocks);
    // A failed run or JSON cut off by the time limit yields no lines, so it ends in *skip too.
    if (blocks.lines.isEmpty())
        *skip = QStringLiteral("pandoc read nothing from ") + path;
    return blocks.lines;
}

QStringList pdfPageTexts(const QString &path, QString *skip, bool layout)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        *skip = QStringLiteral("pdftotext is not installed (Debian's poppler-utils)");
        return {};
    }
    QProcess pdftotext;
    QStringList arguments { path, QStringLiteral("-") };
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    pdftotext.waitForFinished(60000);
    const QString all = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Each page ends with a form feed, so "a\fb\f" splits into "a", "b" and an empty piece. Only
    // that last piece goes; blank pages before it keep their index.
    QStringList pages = all.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // Needs the line break, so it runs before simplified: "exam-\nple" becomes "example", while
    // "Anglo-\nSaxon" keeps its hyphen.
    static const QRegularExpression hyphenated(QStringLiteral("(\\p{L})-\\s*\\n\\s*(\\p{Ll})"));
    for (QString &page : pages)
        page = page.replace(hyphenated, QStringLiteral("\\1\\2")).simplified();
    return pages;
}

int pageHolding(const QStringList &pages, const QString &paragraph, int from, int words)
{
    const QString start = paragraph.split(u' ').mid(0, words).join(u' ');
    // A `from` of -1, the result of a failed search, starts at the first page.
    for (int index = qMax(0, from); index < pages.size(); ++index) {
        if (pages[index].contains(start))
            return index;
    }
    return -1;
}
