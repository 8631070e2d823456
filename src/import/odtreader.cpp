/*
 * Turns an OpenDocument text into a book in two passes over its XML. readStyles first gathers
 * paragraph styles and page layouts into one Styles table; BodyReader then walks content.xml and
 * asks that table, at the start of each paragraph or heading, whether a page begins there. Text,
 * breaks and numbering go to a DocumentParagraphs, which fills the book once the walk has
 * succeeded. The table must be complete before the body is read, because breaks are decided on the
 * spot from the style a paragraph names.
 */
#include "odtreader.h"

#include "documentparagraphs.h"
#include "ziparchive.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// Elements are matched by namespace URI rather than by prefix, since a document may bind other
// prefixes to these URIs.
const QString officeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString styleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString textNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString foNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString drawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString dcNs = QStringLiteral("http://purl.org/dc/elements/1.1/");

struct ParagraphStyle {
    QString parent;
    QString breakBefore; // "page", "column", "auto" or empty (inherited)
    QString breakAfter;
    QString masterPage;
    QString pageNumber; // a number, "auto" or empty
};

struct Styles {
    QHash<QString, ParagraphStyle> paragraphs;
    QHash<QString, QString> masterLayouts; // master page -> page layout
    QHash<QString, QString> layoutFormats; // page layout -> style:num-format

    // A property of a style, looked up through its parents.
    QString find(QString name, QString ParagraphStyle::*property) const
    {
        // An empty value means inherited, so the search climbs to the parent; "auto" is not empty
        // and ends it. If P1 has no break and its parent Chapter has "page", P1 gives "page". The
        // limit of 32 steps ends the loop when styles name each other as parents.
        for (int depth = 0; depth < 32 && !name.isEmpty(); ++depth) {
            const auto it = paragraphs.constFind(name);
            if (it == paragraphs.constEnd())
                break;
            if (!(it.value().*property).isEmpty())
                return it.value().*property;
            name = it.value().parent;
        }
        return {};
    }
    bool romanPages(const QString &masterPage) const
    {
        // An unknown master page or layout yields an empty string here, and so false.
        const QString format = layoutFormats.value(masterLayouts.value(masterPage));
        return format == u"i" || format == u"I";
    }
};

// Reads the style definitions of styles.xml or content.xml into `styles`.
void readStyles(const QByteArray &xml, Styles *styles)
{
    QXmlStreamReader reader(xml);
    QString current;
    bool inParagraphStyle = false;
    QString currentLayout;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Cleared at the end of a style, so that the paragraph-properties of a default-style are
        // not written into the style read last.
        if (token == QXmlStreamReader::EndElement && reader.name() == u"style")
            inParagraphStyle = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        const auto attributes = reader.attributes();
        if (reader.namespaceUri() == styleNs && name == u"style") {
            // Style names are unique only within a family; without this test a text style could
            // overwrite a paragraph style of the same name.
            inParagraphStyle = attributes.value(styleNs, QStringLiteral("family")) == u"paragraph";
            if (!inParagraphStyle)
                continue;
            current = attributes.value(styleNs, QStringLiteral("name")).toString();
            ParagraphStyle &style = styles->paragraphs[current];
            style.parent
                = attributes.value(styleNs, QStringLiteral("parent-style-name")).toString();
            if (attributes.hasAttribute(styleNs, QStringLiteral("master-page-name")))
                style.masterPage
                    = attributes.value(styleNs, QStringLiteral("master-page-name")).toString();
        } else if (reader.namespaceUri() == styleNs && name == u"paragraph-properties"
            && inParagraphStyle) {
            ParagraphStyle &style = styles->paragraphs[current];
            style.breakBefore = attributes.value(foNs, QStringLiteral("break-before")).toString();
            style.breakAfter = attributes.value(foNs, QStringLiteral("break-after")).toString();
            style.pageNumber = attributes.value(styleNs, QStringLiteral("page-number")).toString();
        } else if (reader.namespaceUri() == styleNs && name == u"page-layout") {
            currentLayout = attributes.value(styleNs, QStringLiteral("name")).toString();
        } else if (reader.namespaceUri() == styleNs && name == u"page-layout-properties") {
            // The properties element carries no name itself, so it is filed under the page-layout
            // that encloses it.
            styles->layoutFormats[currentLayout]
                = attributes.value(styleNs, QStringLiteral("num-format")).toString();
        } else if (reader.namespaceUri() == styleNs && name == u"master-page") {
            styles->masterLayouts[attributes.value(styleNs, QStringLiteral("name")).toString()]
                = attributes.value(styleNs, QStringLiteral("page-layout-name")).toString();
        }
    }
}

// Gives the first dc:title with its blanks collapsed, or an empty string when there is none or
// `meta` is empty; readOdt then falls back to the file name.
QString readTitle(const QByteArray &meta)
{
    QXmlStreamReader reader(meta);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.namespaceUri() == dcNs
            && reader.name() == u"title")
            return reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    return {};
}

// True for an element to be left out with all it contains. BodyReader::read jumps past its end
// tag, so paragraphs inside it never reach startElement or endParagraph and m_depth stays
// balanced.
bool isSkipped(const QXmlStreamReader &reader)
{
    const auto name = reader.name();
    if (reader.namespaceUri() == textNs)
        return name == u"note" || name == u"tracked-changes" || name == u"table-of-content"
            || name == u"alphabetical-index" || name == u"illustration-index"
            || name == u"table-index" || name == u"object-index" || name == u"user-index"
            || name == u"bibliography" || name == u"sequence-decls" || name == u"variable-decls"
            || name == u"user-field-decls";
    if (reader.namespaceUri() == officeNs)
        return name == u"annotation" || name == u"forms";
    return reader.namespaceUri() == drawNs; // frames, shapes and their captions
}

// Holds a reference to the styles and a plain pointer to the collector, so both must outlive it.
class BodyReader {
public:
    BodyReader(const Styles &styles, DocumentParagraphs *out)
        : m_styles(styles)
        , m_out(out)
    {
    }

    bool read(const QByteArray &xml, const ImportProgress &progress, QString *error)
    {
        QXmlStreamReader reader(xml);
        bool inBody = false;
        // At least 1, because the progress below divides by it.
        const qint64 size = qMax<qint64>(1, xml.size());
        int lastPercent = -1;
        // The figures of the master page "Standard" hold until a paragraph's style names a master
        // page.
        m_out->setNumbering(0, 1, m_styles.romanPages(QStringLiteral("Standard")));
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (!inBody) {
                    // Whatever stands before office:text, such as the automatic styles, is passed
                    // over.
                    inBody = reader.namespaceUri() == officeNs && reader.name() == u"text";
                    continue;
                }
                if (isSkipped(reader)) {
                    reader.skipCurrentElement();
                    continue;
                }
                startElement(reader);
            } else if (token == QXmlStreamReader::EndElement && inBody) {
                if (reader.namespaceUri() == textNs
                    && (reader.name() == u"p" || reader.name() == u"h"))
                    endParagraph(reader.name() == u"h");
                else if (reader.namespaceUri() == officeNs && reader.name() == u"text")
                    inBody = false;
            } else if (token == QXmlStreamReader::Characters && m_depth > 0) {
                // Only text inside a paragraph or heading counts; the XML's own line breaks and
                // indents between them are dropped. A span needs no case of its own, as its
                // characters arrive here too.
                m_out->appendText(reader.text());
            }
            const int percent = int(reader.characterOffset() * 100 / size);
            // Called when the whole percentage changes, not for each token; lastPercent starts at
            // -1 so that 0 is reported too.
            if (percent != lastPercent && progress)
                progress(lastPercent = percent);
        }
        // The loop ends on a parse error as well as at the end of the document, so the two are
        // told apart here.
        if (reader.hasError()) {
            *error
                = QStringLiteral("damaged: its text cannot be read (%1)").arg(reader.errorString());
            return false;
        }
        return true;
    }

private:
    void startElement(const QXmlStreamReader &reader)
    {
        if (reader.namespaceUri() != textNs)
            return;
        const auto name = reader.name();
        if (name == u"p" || name == u"h") {
            ++m_depth;
            const QString style
                = reader.attributes().value(textNs, QStringLiteral("style-name")).toString();
            startParagraph(style);
        } else if (name == u"soft-page-break") {
            m_out->pageBreak();
        } else if (name == u"s") {
            m_out->appendSpace();
        } else if (name == u"tab" || name == u"line-break") {
            // These elements hold no characters; without a blank, "one<text:tab/>two" would become
            // "onetwo".
            m_out->appendSpace();
        }
    }

    void startParagraph(const QString &style)
    {
        // Remembered until endParagraph, since this break belongs behind the paragraph's text.
        m_breakAfter = m_styles.find(style, &ParagraphStyle::breakAfter) == u"page";
        const QString master = m_styles.find(style, &ParagraphStyle::masterPage);
        if (!master.isEmpty()) {
            // A master page begins a new page by itself, so breakBefore is not asked as well. The
            // break must come before physicalPage() is read, or the numbering would be tied to the
            // page just left. A page number "5" is passed on as 5, "auto" or an empty one as 0.
            m_out->pageBreak();
            const QString number = m_styles.find(style, &ParagraphStyle::pageNumber);
            bool isNumber = false;
            const int start = number.toInt(&isNumber);
            m_out->setNumbering(
                m_out->physicalPage(), isNumber ? start : 0, m_styles.romanPages(master));
        } else if (m_styles.find(style, &ParagraphStyle::breakBefore) == u"page") {
            m_out->pageBreak();
        }
    }

    void endParagraph(bool heading)
    {
        if (m_depth == 0)
            return;
        --m_depth;
        if (heading)
            m_out->endHeading();
        else
            m_out->endParagraph();
        // Done after the paragraph is handed over, so that its own text stays on the page before
        // the break.
        if (m_breakAfter)
            m_out->pageBreak();
        m_breakAfter = false;
    }

    const Styles &m_styles;
    DocumentParagraphs *m_out;
    int m_depth = 0;
    bool m_breakAfter = false;
};

} // namespace

bool readOdt(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    ZipArchive archive;
    if (!archive.open(path, error))
        return false;
    QByteArray content, styles, meta;
    if (!archive.read(QStringLiteral("content.xml"), &content, error))
        return false;
    // styles.xml and meta.xml may be absent, which leaves their bytes empty; one that is present
    // but cannot be read fails the import, as a lacking content.xml does.
    if (archive.contains(QStringLiteral("styles.xml"))
        && !archive.read(QStringLiteral("styles.xml"), &styles, error))
        return false;
    if (archive.contains(QStringLiteral("meta.xml"))
        && !archive.read(QStringLiteral("meta.xml"), &meta, error))
        return false;

    Styles known;
    readStyles(styles, &known);
    readStyles(content, &known); // automatic styles come last and win
    DocumentParagraphs collector;
    BodyReader body(known, &collector);
    if (!body.read(content, progress, error))
        return false;
    // Reached only when the whole body was read, so a damaged text adds no paragraphs to the book.
    collector.finish(book);
    book->name = readTitle(meta);
    if (book->name.isEmpty())
        book->name = QFileInfo(path).completeBaseName();
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    return true;
}
