#pragma once

#include "sourcebook.h"

#include <QString>

// Fills a book as a reader meets headings, paragraphs and page breaks in
// reading order: the nearest heading above a paragraph names its section,
// and the label stands on the first paragraph under it. Blanks and line
// breaks inside a text become single blanks; a paragraph with no text is
// left out, and so is a heading with no paragraph under it (the next heading
// names the section instead).
//
//   heading("Psalm 23"), paragraph("The LORD is my shepherd"),
//   paragraph("He makes me lie down")
//       -> { section "Psalm 23", "The LORD is my shepherd" },
//          { no section, "He makes me lie down" }
class ParagraphCollector {
public:
    explicit ParagraphCollector(SourceBook *book);

    void heading(const QString &text);
    void paragraph(const QString &text);
    // The printed page the following paragraphs stand on.
    void setPage(int page) { m_page = page; }
    int page() const { return m_page; }

private:
    SourceBook *m_book;
    QString m_pendingSection;
    int m_page = 1;
};
