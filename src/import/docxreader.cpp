/*
 * Reads a DOCX package into a SourceBook. The document part is parsed twice: readSections first
 * collects the page settings of the sections, then BodyReader walks the text and passes words,
 * breaks and numberings to a DocumentParagraphs. Heading levels and page breaks before a paragraph
 * come from the paragraph's own properties, or else from its chain of styles. Where the document
 * carries rendered page breaks, these alone move the page count; explicit breaks and section
 * starts move it only in a document without them.
 */
#include "docxreader.h"

#include "documentparagraphs.h"
#include "ziparchive.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace {

// Transitional documents use the first name and Strict ones the second.
bool isWordNs(QStringView uri)
{
    return uri == u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"
        || uri == u"http://purl.oclc.org/ooxml/wordprocessingml/main";
}

bool isMarkupCompatibilityNs(QStringView uri)
{
    return uri == u"http://schemas.openxmlformats.org/markup-compatibility/2006";
}

// The w:val of the current element, or "" when it has none.
QString wordValue(const QXmlStreamReader &reader)
{
    // Matched by local name alone, so the attribute is found under either of the Word namespaces.
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.name() == u"val")
            return attribute.value().toString();
    }
    return {};
}

// A w:val that switches something on: absent, "1", "true" or "on".
bool isOn(const QXmlStreamReader &reader)
{
    const QString value = wordValue(reader);
    return value.isEmpty() || value == u"1" || value == u"true" || value == u"on";
}

struct WordStyle {
    QString basedOn;
    int outlineLevel = -1; // -1: not set here
    // -1 not set, 0 switched off, 1 switched on. An explicit 0 ends the search in find, so a style
    // can cancel a break that the style it is based on asks for.
    int pageBreakBefore = -1;
};

struct WordStyles {
    QHash<QString, WordStyle> styles;

    // Follows basedOn from style id and returns the first value that is set, or -1 when none is. A
    // style without a level, based on one with level 0, gives 0.
    template <typename Get> int find(QString id, Get get) const
    {
        // The limit ends the walk where styles are based on each other in a circle.
        for (int depth = 0; depth < 32 && !id.isEmpty(); ++depth) {
            const auto it = styles.constFind(id);
            if (it == styles.constEnd())
                break;
            const int value = get(it.value());
            if (value >= 0)
                return value;
            id = it.value().basedOn;
        }
        return -1;
    }
};

// Collects the paragraph styles by id. A parse error ends the loop without a report, and the
// styles read up to there are used.
WordStyles readStyles(const QByteArray &xml)
{
    WordStyles result;
    QXmlStreamReader reader(xml);
    WordStyle *current = nullptr;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == u"style")
            current = nullptr;
        if (token != QXmlStreamReader::StartElement || !isWordNs(reader.namespaceUri()))
            continue;
        const auto name = reader.name();
        if (name == u"style") {
            QString id;
            QString type;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.name() == u"styleId")
                    id = attribute.value().toString();
                else if (attribute.name() == u"type")
                    type = attribute.value().toString();
            }
            // For any other type current stays null, so the properties of character or table
            // styles are passed over. The pointer into the hash holds only until the next
            // insertion, which happens on this same line and replaces it.
            current = type == u"paragraph" ? &result.styles[id] : nullptr;
        } else if (current && name == u"basedOn") {
            current->basedOn = wordValue(reader);
        } else if (current && name == u"name") {
            // Word's built-in heading styles, whatever the styles call them
            // in the document's language, keep these names.
            const QString styleName = wordValue(reader).toLower();
            // "heading 2" gives level 1. The name fills only a level not yet set, while outlineLvl
            // below overwrites, so an explicit level wins whichever of the two comes first.
            if (styleName.startsWith(u"heading ") && current->outlineLevel < 0) {
                bool ok = false;
                const int level = styleName.mid(8).toInt(&ok);
                if (ok && level >= 1 && level <= 9)
                    current->outlineLevel = level - 1;
            }
        } else if (current && name == u"outlineLvl") {
            current->outlineLevel = wordValue(reader).toInt();
        } else if (current && name == u"pageBreakBefore") {
            current->pageBreakBefore = isOn(reader) ? 1 : 0;
        }
    }
    return result;
}

// How each section of the body starts and numbers its pages, in order; a
// section's properties stand at its end, so they are gathered first.
struct Section {
    // Cleared only by the type "continuous"; a section without a type begins a page.
    bool newPage = true;
    // 0 when the section gives no start, which setNumbering takes as going on from the page
    // before.
    int start = 0;
    bool roman = false;
};

std::vector<Section> readSections(const QByteArray &xml)
{
    std::vector<Section> sections;
    QXmlStreamReader reader(xml);
    Section *current = nullptr;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token != QXmlStreamReader::StartElement || !isWordNs(reader.namespaceUri()))
            continue;
        const auto name = reader.name();
        if (name == u"sectPr") {
            // Entries follow document order, so BodyReader finds a section's properties by
            // counting the sections it has entered.
            sections.emplace_back();
            current = &sections.back();
        } else if (current && name == u"type") {
            current->newPage = wordValue(reader) != u"continuous";
        } else if (current && name == u"pgNumType") {
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.name() == u"start")
                    current->start = attribute.value().toInt();
                else if (attribute.name() == u"fmt")
                    current->roman = attribute.value().endsWith(u"Roman");
            }
        }
    }
    return sections;
}

// Empty when the part is empty, has no title or has a blank one; readDocx then falls back to the
// file's name.
QString readTitle(const QByteArray &core)
{
    QXmlStreamReader reader(core);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"title"
            && reader.namespaceUri() == u"http://purl.org/dc/elements/1.1/")
            return reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    return {};
}

// Elements whose content is not the body's text.
bool isSkipped(const QXmlStreamReader &reader)
{
    if (isMarkupCompatibilityNs(reader.namespaceUri()))
        return reader.name() == u"Fallback"; // the same content once more, for old readers
    // Elements of other namespaces are entered, so Word text wrapped in them is still reached.
    if (!isWordNs(reader.namespaceUri()))
        return false;
    const auto name = reader.name();
    return name == u"footnoteReference" || name == u"endnoteReference" || name == u"delText"
        || name == u"instrText" || name == u"del" || name == u"txbxContent" || name == u"drawing"
        || name == u"pict" || name == u"object" || name == u"commentReference" || name == u"sectPr"
        || name == u"rPr";
}

// Walks the body once and drives the collector. It keeps a reference to the styles and a pointer
// to the collector, so both must outlive it. Its section and paragraph state is not reset, so each
// document needs a new instance.
class BodyReader {
public:
    BodyReader(const WordStyles &styles, std::vector<Section> sections, bool rendered,
        DocumentParagraphs *out)
        : m_styles(styles)
        , m_sections(std::move(sections))
        , m_rendered(rendered)
        , m_out(out)
    {
    }

    bool read(const QByteArray &xml, const ImportProgress &progress, QString *error)
    {
        QXmlStreamReader reader(xml);
        const qint64 size = qMax<qint64>(1, xml.size());
        int lastPercent = -1;
        // The first section has no paragraph end before it that could start it, so it is entered
        // here.
        startSection();
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Must come before isSkipped, which drops sectPr. One inside paragraph properties
                // marks its paragraph as the last of a section; the one that closes the body is in
                // no paragraph and starts nothing.
                if (reader.name() == u"sectPr" && m_inParagraphProperties)
                    m_endsSection = true;
                if (isSkipped(reader)) {
                    // Reads past the matching end tag too, so endElement never sees a skipped
                    // element.
                    reader.skipCurrentElement();
                    continue;
                }
                if (isWordNs(reader.namespaceUri()))
                    startElement(reader);
            } else if (token == QXmlStreamReader::EndElement && isWordNs(reader.namespaceUri())) {
                endElement(reader.name());
            } else if (token == QXmlStreamReader::Characters && m_inText) {
                m_out->appendText(reader.text());
            }
            const int percent = int(reader.characterOffset() * 100 / size);
            if (percent != lastPercent && progress)
                progress(lastPercent = percent);
        }
        // A parse error also ends the loop, and only this test tells it from the real end.
        // readDocx then returns before finish, so nothing gathered reaches the book.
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
        const auto name = reader.name();
        if (name == u"p") {
            ++m_paragraphDepth;
            // Cleared for each paragraph, or one without properties would take over the style,
            // level and break of the paragraph before.
            m_style.clear();
            m_outlineLevel = -1;
            m_pageBreakBefore = -1;
        } else if (name == u"pPr") {
            m_inParagraphProperties = true;
        } else if (m_inParagraphProperties) {
            // Every Word element inside the properties ends in this branch, so a tab that defines
            // a tab stop is not taken for a tab in the text.
            if (name == u"pStyle")
                m_style = wordValue(reader);
            else if (name == u"outlineLvl")
                m_outlineLevel = wordValue(reader).toInt();
            else if (name == u"pageBreakBefore")
                m_pageBreakBefore = isOn(reader) ? 1 : 0;
        } else if (name == u"t") {
            m_inText = true;
        } else if (name == u"tab" || name == u"cr") {
            m_out->appendSpace();
        } else if (name == u"noBreakHyphen") {
            m_out->appendText(u"-");
        } else if (name == u"br") {
            QString type;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.name() == u"type")
                    type = attribute.value().toString();
            }
            if (type == u"page") {
                // In a rendered document the new page has its own mark, and counting the explicit
                // break too would count the page twice.
                if (!m_rendered)
                    m_out->pageBreak();
            } else {
                m_out->appendSpace();
            }
        } else if (name == u"lastRenderedPageBreak") {
            if (m_rendered)
                renderedBreak();
        }
    }

    void endElement(QStringView name)
    {
        if (name == u"t") {
            m_inText = false;
        } else if (name == u"pPr" && m_inParagraphProperties) {
            m_inParagraphProperties = false;
            // Decided at the end of the properties, when style and own setting are both known but
            // no text has come yet, so the paragraph's first word falls on the new page.
            int breakBefore = m_pageBreakBefore;
            if (breakBefore < 0)
                breakBefore
                    = m_styles.find(m_style, [](const WordStyle &s) { return s.pageBreakBefore; });
            if (breakBefore == 1 && !m_rendered)
                m_out->pageBreak();
        } else if (name == u"p" && m_paragraphDepth > 0) {
            --m_paragraphDepth;
            int level = m_outlineLevel;
            if (level < 0)
                level = m_styles.find(m_style, [](const WordStyle &s) { return s.outlineLevel; });
            // Levels 0 to 8 are headings. 9 is Word's level for body text, so a paragraph that
            // sets it is no heading even when its style is one.
            if (level >= 0 && level <= 8)
                m_out->endHeading();
            else
                m_out->endParagraph();
            // Comes after the text is handed over, as the paragraph still belongs to the section
            // it closes.
            if (m_endsSection) {
                m_endsSection = false;
                ++m_section;
                startSection();
            }
        }
    }

    void startSection()
    {
        // True for a document without any section properties; no numbering is set then.
        if (m_section >= m_sections.size())
            return;
        const Section &section = m_sections[m_section];
        if (m_rendered) {
            // The page on which a later section begins shows only at the next rendered mark, so
            // its numbering waits for renderedBreak. If another section starts before that mark,
            // it replaces the one waiting. The first section is numbered at once, from page 0.
            m_pendingNumbering = m_section > 0 ? int(m_section) : -1;
            if (m_section == 0)
                m_out->setNumbering(0, section.start, section.roman);
            return;
        }
        // A page takes its number from the section it begins in, so a
        // section that goes on on the same page numbers the pages after it.
        if (m_section > 0 && section.newPage)
            m_out->pageBreak();
        // If the section before ended on physical page 3, a section on a new page has just moved
        // to 4 and is numbered from there; a continuous one is still on 3 and is numbered from 4
        // as well.
        const bool onNewPage = m_section == 0 || section.newPage;
        m_out->setNumbering(
            m_out->physicalPage() + (onNewPage ? 0 : 1), section.start, section.roman);
    }

    void renderedBreak()
    {
        // The page is counted first, so that physicalPage() below is the page that begins at this
        // mark.
        m_out->pageBreak();
        if (m_pendingNumbering >= 0) {
            const Section &section = m_sections[size_t(m_pendingNumbering)];
            m_out->setNumbering(m_out->physicalPage(), section.start, section.roman);
            m_pendingNumbering = -1;
        }
    }

    const WordStyles &m_styles;
    const std::vector<Section> m_sections;
    const bool m_rendered;
    DocumentParagraphs *m_out;
    size_t m_section = 0;
    // Index of the section whose numbering waits for the next rendered break, or -1 for none.
    int m_pendingNumbering = -1;
    int m_paragraphDepth = 0;
    bool m_inParagraphProperties = false;
    bool m_inText = false;
    // Set by a sectPr in the paragraph's properties and used up at the paragraph's end.
    bool m_endsSection = false;
    QString m_style;
    int m_outlineLevel = -1;
    int m_pageBreakBefore = -1;
};

} // namespace

bool readDocx(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    ZipArchive archive;
    if (!archive.open(path, error))
        return false;
    QByteArray document, styles, core;
    if (!archive.read(QStringLiteral("word/document.xml"), &document, error))
        return false;
    // Styles and core properties may be absent, which leaves their bytes empty, but a part that is
    // there and cannot be read fails the import.
    if (archive.contains(QStringLiteral("word/styles.xml"))
        && !archive.read(QStringLiteral("word/styles.xml"), &styles, error))
        return false;
    if (archive.contains(QStringLiteral("docProps/core.xml"))
        && !archive.read(QStringLiteral("docProps/core.xml"), &core, error))
        return false;

    const WordStyles known = readStyles(styles);
    // Asked of the whole document beforehand, because the walk must know from its first break
    // which kind counts. A single mark anywhere is enough.
    const bool rendered = document.contains("lastRenderedPageBreak");
    DocumentParagraphs collector;
    BodyReader body(known, readSections(document), rendered, &collector);
    if (!body.read(document, progress, error))
        return false;
    collector.finish(book);
    book->name = readTitle(core);
    if (book->name.isEmpty())
        book->name = QFileInfo(path).completeBaseName();
    // Tested after finish, which closes the last open paragraph and moves the text into the book.
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    return true;
}
