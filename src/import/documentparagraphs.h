#pragma once

#include "sourcebook.h"

#include <QString>
#include <QStringView>

#include <vector>

// Gathers the text of a document as the readers of EPUB, ODT and DOCX walk
// it: runs of text are joined into paragraphs (blanks collapsed, ends
// trimmed, empty paragraphs dropped), a heading becomes the section label of
// the paragraph that follows it, and page breaks count the document's own
// pages, numbered as the document numbers them.
//
//   appendText("In the"); appendText("  beginning "); endParagraph()
//     -> one paragraph "In the beginning"
//   appendText("Psalms"); endHeading(); appendText("Blessed"); endParagraph()
//     -> "Blessed", section "Psalms"
class DocumentParagraphs {
public:
    void appendText(QStringView text);
    // A word boundary that the source marks without a blank (a tab, a line break).
    void appendSpace();
    void endParagraph();
    // The text gathered since the last paragraph names the next paragraph's
    // section instead of being a paragraph (nearest heading wins).
    void endHeading();
    // Drops the text gathered since the last paragraph.
    void discardText();

    // A new printed page begins here. Breaks before the document's first
    // words are no page of their own and are not counted.
    void pageBreak();
    // The pages from `physicalPage` (0 for the first) on are numbered from
    // `start`, or on from the page before where `start` is below 1; roman
    // figures (front matter) become page 0 in the book.
    void setNumbering(int physicalPage, int start, bool roman);
    int physicalPage() const { return m_physicalPage; }
    bool hasText() const { return m_anyText; }
    qsizetype paragraphCount() const { return qsizetype(m_paragraphs.size()); }
    bool recordedPages() const { return m_recordedPages; }

    // Moves the paragraphs into the book with their printed pages: the
    // document's own when it recorded a break or a numbering, else laid out.
    void finish(SourceBook *book);

private:
    struct Numbering {
        int physicalPage;
        int start;
        bool roman;
    };
    struct Pending {
        int physicalPage;
        SourceParagraph paragraph;
    };
    QString takeText();

    std::vector<Pending> m_paragraphs;
    std::vector<Numbering> m_numberings;
    QString m_text;
    QString m_section;
    bool m_spacePending = false;
    bool m_anyText = false;
    bool m_recordedPages = false;
    int m_physicalPage = 0;
    int m_textPage = -1; // the physical page the gathered text began on
};

// "xii" -> true, "12" or "Preface" -> false: a label of lower- or upper-case
// roman figures alone.
bool isRomanNumeral(QStringView text);
