#pragma once

#include "sourcebook.h"

#include <QString>

// Reads a Word document (.docx): the paragraphs of word/document.xml in
// order (table cells as paragraphs; footnotes, endnotes, comments, deleted
// text, field codes and text boxes left out), headings from the heading
// styles and outline levels naming the section of the paragraph below. The
// printed pages come from the page breaks that Word recorded where it laid
// the document out (w:lastRenderedPageBreak) when the file holds any, else
// from the explicit breaks (page breaks, "page break before", sections that
// start a new page), numbered as the sections number them (a restart, roman
// figures for front matter as page 0). The name is the core properties'
// dc:title.
bool readDocx(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);
