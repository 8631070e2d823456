/*
 * Reads HTML as a stream of libxml2 parser events, without building a document tree. The callbacks
 * find a State through the parser context, and State gathers text until a block or heading begins
 * or ends, then passes it to the ParagraphCollector, as it does the pages from page markers. State
 * belongs to HtmlBookReader, not to one call of read, so the title, a pending page and the markers
 * seen carry over into the next document. readHtml wraps this for a single file and lays out pages
 * when no marker set them.
 */
#include "htmlreader.h"

#include "pagelayout.h"
#include "paragraphcollector.h"
#include "sourcefile.h"
#include "textdecoding.h"

#include <libxml/HTMLparser.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// Elements whose start and end part paragraphs.
const QSet<QByteArray> &blockElements()
{
    static const QSet<QByteArray> names { "address", "article", "aside", "blockquote", "body",
        "caption", "dd", "details", "dialog", "div", "dl", "dt", "fieldset", "figcaption", "figure",
        "footer", "form", "header", "hgroup", "hr", "html", "legend", "li", "main", "nav", "ol",
        "p", "pre", "section", "summary", "table", "tbody", "td", "tfoot", "th", "thead", "tr",
        "ul" };
    return names;
}

// Elements whose content is never text of the book.
const QSet<QByteArray> &skippedElements()
{
    static const QSet<QByteArray> names { "script", "style", "template", "svg", "math", "object",
        "iframe", "noembed" };
    return names;
}

int headingLevel(const QByteArray &name)
{
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    return 0;
}

// "12" -> 12; "xii" (front matter) -> 0; anything else: no page (-1).
int pageFromLabel(const QString &label)
{
    // Surrounding spaces are dropped, so " 12 " gives 12, and an empty label gives -1. A negative
    // number comes back as it is, which pageMarker ignores like -1.
    const QString text = label.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number;
    static const QRegularExpression roman(
        QStringLiteral("^[ivxlcdm]+$"), QRegularExpression::CaseInsensitiveOption);
    return roman.match(text).hasMatch() ? 0 : -1;
}

QString attribute(const xmlChar **attributes, const char *name)
{
    // libxml2 passes names and values in turn up to a null name, a null array for an element
    // without attributes, and a null value for a bare attribute; the last reads as empty, like a
    // missing one.
    for (const xmlChar **a = attributes; a && a[0]; a += 2) {
        if (qstricmp(reinterpret_cast<const char *>(a[0]), name) == 0)
            return a[1] ? QString::fromUtf8(reinterpret_cast<const char *>(a[1])) : QString();
    }
    return {};
}

} // namespace

struct HtmlBookReader::State {
    ParagraphCollector *collector = nullptr;
    QString text; // the paragraph or heading being read
    int skipDepth = 0;
    int headingDepth = 0;
    bool inTitle = false;
    bool titleRead = false;
    QString title;
    int markerDepth = 0; // inside a page marker whose label is its text
    QString markerText;
    int nextPage = -1; // set by a page marker inside the paragraph being read
    bool sawPageMarkers = false;

    void flush()
    {
        // Blocks inside a heading do not split it; its text waits for the heading's end tag.
        if (headingDepth > 0)
            return;
        collector->paragraph(text);
        text.clear();
        // The page changes after the paragraph has gone out: with a marker for 13 in the middle of
        // a paragraph on page 12, that paragraph stays on 12 and the next starts on 13.
        if (nextPage >= 0) {
            collector->setPage(nextPage);
            nextPage = -1;
        }
    }

    void pageMarker(const QString &label)
    {
        const int page = pageFromLabel(label);
        if (page < 0)
            return;
        sawPageMarkers = true;
        // With no text pending the marker stands before the next paragraph, which then begins on
        // the new page.
        if (text.trimmed().isEmpty())
            collector->setPage(page);
        else
            nextPage = page;
    }

    static bool isPageMarker(const xmlChar **attributes)
    {
        return attribute(attributes, "epub:type").contains(QLatin1String("pagebreak"))
            || attribute(attributes, "role") == QLatin1String("doc-pagebreak");
    }

    void start(const QByteArray &name, const xmlChar **attributes)
    {
        // This check comes first so that an svg's title cannot become the book's and a marker in
        // skipped content sets no page. Nested elements are counted too, so only the end of the
        // outermost one brings the depth back to 0.
        if (skipDepth > 0 || skippedElements().contains(name)) {
            ++skipDepth;
            return;
        }
        if (markerDepth > 0) {
            ++markerDepth;
            return;
        }
        if (name == "title") {
            inTitle = true;
            return;
        }
        if (isPageMarker(attributes)) {
            QString label = attribute(attributes, "title");
            if (label.isEmpty())
                label = attribute(attributes, "aria-label");
            if (!label.isEmpty()) {
                pageMarker(label);
            } else {
                // Without a label attribute the marker's own text is the label, gathered apart
                // from the paragraph until its end tag.
                markerDepth = 1;
                markerText.clear();
            }
            return;
        }
        if (headingLevel(name)) {
            flush();
            ++headingDepth;
        } else if (blockElements().contains(name)) {
            flush();
        } else if (name == "br") {
            text += u' ';
        } else if (name == "img" || name == "area") {
            text += u' ' + attribute(attributes, "alt") + u' ';
        }
    }

    void end(const QByteArray &name)
    {
        if (skipDepth > 0) {
            --skipDepth;
            return;
        }
        if (markerDepth > 0) {
            if (--markerDepth == 0)
                pageMarker(markerText);
            return;
        }
        if (name == "title") {
            inTitle = false;
            // Stays set for later documents, so the first title element to close, even an empty
            // one, settles the title; the text of later ones is dropped in characters.
            titleRead = true;
            return;
        }
        if (headingLevel(name) && headingDepth > 0) {
            if (--headingDepth == 0) {
                collector->heading(text);
                text.clear();
            }
        } else if (blockElements().contains(name)) {
            flush();
        }
    }

    void characters(const xmlChar *characters, int length)
    {
        if (skipDepth > 0)
            return;
        const QString piece = QString::fromUtf8(reinterpret_cast<const char *>(characters), length);
        if (markerDepth > 0)
            markerText += piece;
        else if (inTitle && !titleRead)
            title += piece;
        else if (!inTitle)
            text += piece;
    }
};

namespace {

HtmlBookReader::State *stateOf(void *context)
{
    // With no user data given to htmlCreatePushParserCtxt, libxml2 passes the parser context
    // itself to the callbacks; read stores the State in its _private.
    return static_cast<HtmlBookReader::State *>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void onStart(void *context, const xmlChar *name, const xmlChar **attributes)
{
    stateOf(context)->start(QByteArray(reinterpret_cast<const char *>(name)), attributes);
}

void onEnd(void *context, const xmlChar *name)
{
    stateOf(context)->end(QByteArray(reinterpret_cast<const char *>(name)));
}

void onCharacters(void *context, const xmlChar *characters, int length)
{
    stateOf(context)->characters(characters, length);
}

void ignoreMessage(void *, const char *, ...) { }

} // namespace

HtmlBookReader::HtmlBookReader(ParagraphCollector *collector)
    : m_state(std::make_unique<State>())
{
    m_state->collector = collector;
}

HtmlBookReader::~HtmlBookReader() = default;

bool HtmlBookReader::read(const QByteArray &utf8, QString *error, const ImportProgress &progress)
{
    htmlSAXHandler handler {};
    handler.startElement = onStart;
    handler.endElement = onEnd;
    handler.characters = onCharacters;
    handler.cdataBlock = onCharacters;
    // Spaces between inline elements may arrive as ignorable whitespace; without this handler two
    // emphasised words could run together.
    handler.ignorableWhitespace = onCharacters;
    handler.warning = ignoreMessage;
    handler.error = ignoreMessage;

    htmlParserCtxtPtr context
        = htmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    if (!context) {
        *error = QStringLiteral("the HTML parser cannot start");
        return false;
    }
    context->_private = m_state.get();
    // The input is already UTF-8, yet a meta tag may still name the file's former charset;
    // HTML_PARSE_IGNORE_ENC keeps the parser from decoding it a second time.
    htmlCtxtUseOptions(context,
        HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER
            | HTML_PARSE_COMPACT | HTML_PARSE_IGNORE_ENC);
    constexpr qsizetype Chunk = 256 * 1024;
    int reported = -1;
    // A 600 KB document reports 42, 85 and 100 percent. Empty input skips the loop and with it the
    // division by its size.
    for (qsizetype done = 0; done < utf8.size(); done += Chunk) {
        const qsizetype size = std::min(Chunk, utf8.size() - done);
        htmlParseChunk(context, utf8.constData() + done, int(size), 0);
        const int percent = int((done + size) * 100 / utf8.size());
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    // The closing call lets the parser deliver what it still holds and end open elements, so it
    // has to come before the flush, which sends out text left after the last block.
    htmlParseChunk(context, nullptr, 0, 1);
    htmlFreeParserCtxt(context);
    m_state->flush();
    return true;
}

QString HtmlBookReader::title() const
{
    return m_state->title.simplified();
}

bool HtmlBookReader::sawPageMarkers() const
{
    return m_state->sawPageMarkers;
}

QByteArray declaredCharset(const QByteArray &html)
{
    static const QRegularExpression charset(
        QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the search works before the encoding is known.
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(html.left(4096)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

bool readHtml(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    QByteArray bytes;
    DecodedText decoded;
    if (!readSourceFile(path, &bytes, error)
        || !decodeText(bytes, &decoded, error, declaredCharset(bytes)))
        return false;
    bytes = decoded.text.toUtf8();
    // The decoded text is not needed beside its UTF-8 copy during the parse; decoded.encoding is
    // still read below.
    decoded.text.clear();

    ParagraphCollector collector(book);
    HtmlBookReader reader(&collector);
    if (!reader.read(bytes, error, progress))
        return false;
    book->name = reader.title();
    if (book->name.isEmpty())
        book->name = nameFromFileName(path);
    book->remark = QStringLiteral("read as ") + decoded.encoding;
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    if (reader.sawPageMarkers())
        book->pagesFromSource = true;
    else
        layOutPages(book);
    return true;
}
