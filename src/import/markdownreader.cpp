/*
 * Reads a Markdown file by handing it to md4c as UTF-8 and collecting what its callbacks deliver.
 * The callbacks share one MarkdownState: onText gathers text, and the block callbacks pass it on
 * as a paragraph or heading whenever a block starts or ends. HTML blocks are saved up separately
 * and given to the HTML reader, which adds to the same book through the same collector. Pages are
 * laid out once the whole text is in.
 */
#include "markdownreader.h"

#include "htmlreader.h"
#include "pagelayout.h"
#include "paragraphcollector.h"
#include "sourcefile.h"
#include "textdecoding.h"

#include <libxml/HTMLparser.h>
#include <md4c.h>

namespace {

// "&amp;" -> "&", "&#x5D0;" -> "א"; unknown: as written.
QString entityText(const QByteArray &entity)
{
    if (entity.size() < 3 || !entity.startsWith('&') || !entity.endsWith(';'))
        return QString::fromUtf8(entity);
    const QByteArray name = entity.mid(1, entity.size() - 2);
    if (name.startsWith('#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        // For "&#x5D0;" the name is "#x5D0", so two characters are skipped and "5D0" is read as
        // hex; "&#65;" skips one and reads "65" as decimal.
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and numbers past the end of Unicode are no characters that could stand
        // in a text, so they become U+FFFD.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString(QChar::ReplacementCharacter);
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    if (const htmlEntityDesc *known
        = htmlEntityLookup(reinterpret_cast<const xmlChar *>(name.constData()))) {
        const char32_t character = known->value;
        return QString::fromUcs4(&character, 1);
    }
    return QString::fromUtf8(entity);
}

// What the md4c callbacks share during one parse. html is built on collector, so collector has to
// stay declared before it, to be made first and destroyed last.
struct MarkdownState {
    explicit MarkdownState(SourceBook *book)
        : collector(book)
        , html(&collector)
    {
    }

    ParagraphCollector collector;
    HtmlBookReader html;
    QString text;
    bool inHeading = false;
    bool inHtmlBlock = false;
    QByteArray htmlBlock;
    int inlineSkip = 0; // inside an inline <script> or <style>

    void flush()
    {
        // Heading text must reach collector.heading in leaveBlock, so it is held back here and
        // does not become a paragraph.
        if (inHeading)
            return;
        collector.paragraph(text);
        text.clear();
    }

    // Keeps count of open script and style tags, since md4c delivers the tags and the text between
    // them in separate calls. A stray end tag cannot take the count below zero.
    void inlineHtml(const QByteArray &tag)
    {
        const QByteArray lower = tag.toLower();
        if (lower.startsWith("<script") || lower.startsWith("<style"))
            ++inlineSkip;
        else if ((lower.startsWith("</script") || lower.startsWith("</style")) && inlineSkip > 0)
            --inlineSkip;
    }
};

MarkdownState *stateOf(void *data)
{
    return static_cast<MarkdownState *>(data);
}

int enterBlock(MD_BLOCKTYPE type, void *, void *data)
{
    MarkdownState *state = stateOf(data);
    if (type == MD_BLOCK_DOC)
        return 0;
    // Text of the outer block is given out before the inner one begins. In a tight list, md4c
    // reports no paragraph blocks, so for an item "a" with a nested list this is what keeps "a"
    // apart from the nested items.
    state->flush();
    if (type == MD_BLOCK_H)
        state->inHeading = true;
    else if (type == MD_BLOCK_HTML) {
        state->inHtmlBlock = true;
        state->htmlBlock.clear();
    }
    return 0;
}

int leaveBlock(MD_BLOCKTYPE type, void *, void *data)
{
    MarkdownState *state = stateOf(data);
    if (type == MD_BLOCK_H) {
        state->inHeading = false;
        state->collector.heading(state->text);
        state->text.clear();
    } else if (type == MD_BLOCK_HTML) {
        state->inHtmlBlock = false;
        QString ignored;
        // The block is parsed only now because md4c delivers it in pieces. A failure here does not
        // end the import: neither the result nor the message is passed on.
        state->html.read(state->htmlBlock, &ignored);
        state->htmlBlock.clear();
    } else {
        state->flush();
    }
    return 0;
}

int enterSpan(MD_SPANTYPE, void *, void *)
{
    return 0;
}

int leaveSpan(MD_SPANTYPE, void *, void *)
{
    return 0;
}

int onText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *data)
{
    MarkdownState *state = stateOf(data);
    const QByteArray bytes(text, qsizetype(size));
    // Has to come before the switch: the content of an HTML block also arrives as MD_TEXT_HTML,
    // and inlineHtml would look at its tags and drop it.
    if (state->inHtmlBlock) {
        state->htmlBlock += bytes;
        return 0;
    }
    switch (type) {
    case MD_TEXT_HTML:
        state->inlineHtml(bytes);
        break;
    case MD_TEXT_ENTITY:
        if (!state->inlineSkip)
            state->text += entityText(bytes);
        break;
    case MD_TEXT_NULLCHAR:
        state->text += QChar(QChar::ReplacementCharacter);
        break;
    case MD_TEXT_BR:
    case MD_TEXT_SOFTBR:
        // A line break within a paragraph becomes a space, or the words on either side would run
        // together.
        state->text += u' ';
        break;
    default:
        if (!state->inlineSkip)
            state->text += QString::fromUtf8(bytes);
    }
    return 0;
}

} // namespace

bool readMarkdown(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    QByteArray bytes;
    DecodedText decoded;
    if (!readSourceFile(path, &bytes, error) || !decodeText(bytes, &decoded, error))
        return false;
    // md4c works on UTF-8, so the text is encoded again whatever the file used. The decoded copy
    // is then emptied, but decoded.encoding is still needed for the remark.
    bytes = decoded.text.toUtf8();
    decoded.text.clear();
    if (progress)
        progress(0);

    MarkdownState state(book);
    MD_PARSER parser {};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = enterBlock;
    parser.leave_block = leaveBlock;
    parser.enter_span = enterSpan;
    parser.leave_span = leaveSpan;
    parser.text = onText;
    // The callbacks all return 0, as any other value would stop the parse and end up here.
    if (md_parse(bytes.constData(), MD_SIZE(bytes.size()), &parser, &state) != 0) {
        *error = QStringLiteral("cannot be read as Markdown");
        return false;
    }
    state.flush();
    if (progress)
        progress(100);
    book->name = nameFromFileName(path);
    book->remark = QStringLiteral("read as ") + decoded.encoding;
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    layOutPages(book);
    return true;
}
