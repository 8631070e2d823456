/*
 * Reads one XHTML document as a stream and passes its text to a DocumentParagraphs. readXhtml
 * reacts to start tags, end tags and characters inside the body: blocks end paragraphs, headings
 * name sections, page marks start labelled pages, and notes, scripts and navigation are skipped.
 * XhtmlPlaces supplies page labels and section titles by element id; its `headings` flag decides
 * whether sections come from the document's own headings or from those titles.
 */
#include "xhtmltext.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

// The named characters of HTML that XHTML documents use without declaring.
class HtmlEntities : public QXmlStreamEntityResolver {
public:
    QString resolveUndeclaredEntity(const QString &name) override
    {
        static const QHash<QString, QString> known {
            { QStringLiteral("nbsp"), QStringLiteral("\u00A0") },
            { QStringLiteral("shy"), QStringLiteral("\u00AD") },
            { QStringLiteral("ndash"), QStringLiteral("\u2013") },
            { QStringLiteral("mdash"), QStringLiteral("\u2014") },
            { QStringLiteral("lsquo"), QStringLiteral("\u2018") },
            { QStringLiteral("rsquo"), QStringLiteral("\u2019") },
            { QStringLiteral("ldquo"), QStringLiteral("\u201C") },
            { QStringLiteral("rdquo"), QStringLiteral("\u201D") },
            { QStringLiteral("hellip"), QStringLiteral("\u2026") },
            { QStringLiteral("copy"), QStringLiteral("\u00A9") },
            { QStringLiteral("laquo"), QStringLiteral("\u00AB") },
            { QStringLiteral("raquo"), QStringLiteral("\u00BB") },
            { QStringLiteral("thinsp"), QStringLiteral("\u2009") },
            { QStringLiteral("zwnj"), QStringLiteral("\u200C") },
            { QStringLiteral("zwj"), QStringLiteral("\u200D") },
        };
        // An unknown name becomes a blank, so that the parser goes on instead of stopping at an
        // undeclared entity.
        return known.value(name, QStringLiteral(" "));
    }
};

bool isBlock(QStringView name)
{
    static const QSet<QString> blocks { "p", "div", "li", "dt", "dd", "td", "th", "blockquote",
        "pre", "figcaption", "caption", "section", "article", "header", "footer", "main", "body",
        "tr", "table", "ul", "ol", "dl", "figure", "hr", "address", "center" };
    return blocks.contains(name.toString());
}

bool isHeading(QStringView name)
{
    // Accepts h1 to h6; "hr" has the same length but fails on its second character.
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// epub:type and role values, as one list of words.
QStringList semantics(const QXmlStreamAttributes &attributes)
{
    QStringList words;
    for (const QXmlStreamAttribute &attribute : attributes) {
        // name() leaves out the prefix, so "epub:type" is met here as "type". A value such as
        // "chapter footnotes" gives two words.
        if (attribute.name() == u"type" || attribute.name() == u"role")
            words += attribute.value().toString().split(u' ', Qt::SkipEmptyParts);
    }
    return words;
}

bool isNote(const QStringList &words)
{
    for (const QString &word : words) {
        // Matching by part also catches plurals and the role names, such as "footnotes" or
        // "doc-endnote".
        if (word.contains(u"footnote") || word.contains(u"endnote") || word.contains(u"rearnote")
            || word.contains(u"noteref") || word == u"doc-notes")
            return true;
    }
    return false;
}

bool isPageBreak(const QStringList &words)
{
    return words.contains(QStringLiteral("pagebreak"))
        || words.contains(QStringLiteral("doc-pagebreak"));
}

} // namespace

// Begins a new page and numbers it from its printed label: "12" sets the number 12, while "xii"
// sets 0 and passes on that the label is a Roman numeral. "0" is not accepted as a number and
// takes the second way too.
void startLabelledPage(DocumentParagraphs *out, const QString &label)
{
    out->pageBreak();
    bool isNumber = false;
    const int number = label.trimmed().toInt(&isNumber);
    if (isNumber && number >= 1)
        out->setNumbering(out->physicalPage(), number, false);
    else
        out->setNumbering(out->physicalPage(), 0, isRomanNumeral(label.trimmed()));
}

bool readXhtml(
    const QByteArray &xhtml, const XhtmlPlaces &places, DocumentParagraphs *out, QString *error)
{
    QXmlStreamReader reader(xhtml);
    HtmlEntities entities;
    reader.setEntityResolver(&entities);
    // The empty id stands for the start of the document, so its title is set before any element is
    // read.
    if (places.sections.contains(QString()) && !places.headings) {
        out->endParagraph();
        out->appendText(places.sections.value(QString()));
        out->endHeading();
    }
    // Above 0 while inside a heading. Blocks then end no paragraph, so the heading's text stays in
    // one piece until its outermost tag closes.
    int headingDepth = 0;
    bool inBody = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = reader.name();
            // Passes over what comes before the body, such as the title in the head.
            if (!inBody) {
                inBody = name == u"body";
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            const QStringList words = semantics(attributes);
            const QString id = attributes.value(QStringLiteral("id")).toString();
            if (isPageBreak(words) || (!id.isEmpty() && places.pages.contains(id))) {
                // The label is looked for in the places, then in title, then in aria-label, and
                // for a real page mark last in the element's own text.
                QString label = places.pages.value(id);
                if (label.isEmpty())
                    label = attributes.value(QStringLiteral("title")).toString();
                if (label.isEmpty())
                    label = attributes.value(QStringLiteral("aria-label")).toString();
                if (label.isEmpty() && isPageBreak(words)) {
                    // This reads up to and including the end tag, so nothing is left to skip.
                    label = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    startLabelledPage(out, label);
                    continue;
                }
                startLabelledPage(out, label);
                // A page mark is skipped with its content, lest the printed number land in the
                // text. An ordinary element that merely carries a listed id, such as a paragraph,
                // goes on below and is read as usual.
                if (isPageBreak(words)) {
                    reader.skipCurrentElement();
                    continue;
                }
            }
            if (name == u"script" || name == u"style" || name == u"nav" || isNote(words)) {
                // Consumes the matching end tag as well, so the branch for end tags does not see
                // this element.
                reader.skipCurrentElement();
                continue;
            }
            // The listed title goes out as a heading ahead of the element's own text, so that text
            // falls under the new section.
            if (!places.headings && !id.isEmpty() && places.sections.contains(id)) {
                out->endParagraph();
                out->appendText(places.sections.value(id));
                out->endHeading();
            }
            if (isHeading(name)) {
                out->endParagraph();
                ++headingDepth;
            } else if (isBlock(name)) {
                if (headingDepth == 0)
                    out->endParagraph();
            } else if (name == u"br") {
                // A line break parts words without ending the paragraph.
                out->appendSpace();
            } else if (name == u"img") {
                out->appendText(attributes.value(QStringLiteral("alt")));
            }
        } else if (token == QXmlStreamReader::EndElement && inBody) {
            const auto name = reader.name();
            if (isHeading(name) && headingDepth > 0) {
                // When the section titles come from the places, the document's own heading is
                // dropped here; kept, it would run into the next paragraph.
                if (--headingDepth == 0) {
                    if (places.headings)
                        out->endHeading();
                    else
                        out->discardText();
                }
            } else if (name == u"body") {
                inBody = false;
            } else if (isBlock(name) && headingDepth == 0) {
                out->endParagraph();
            }
        } else if (token == QXmlStreamReader::Characters && inBody) {
            out->appendText(reader.text());
        }
    }
    // Hands on text that no closing block has ended. It runs after a parse error as well, so what
    // was read up to the error has already reached `out` when the function returns false.
    out->endParagraph();
    if (reader.hasError()) {
        *error = reader.errorString();
        return false;
    }
    return true;
}
