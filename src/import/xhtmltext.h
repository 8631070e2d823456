#pragma once

#include "documentparagraphs.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// What an EPUB knows about the places in one of its documents: the page
// list's labels and the table of contents' titles by element id ("" for
// the document's start).
struct XhtmlPlaces {
    QHash<QString, QString> pages;
    QHash<QString, QString> sections;
    // Whether the book's own headings (h1-h6) name the sections; where it
    // has none, the table of contents does.
    bool headings = true;
};

// Reads one XHTML document of a publication into the collector: block
// elements (p, li, td, blockquote, div...) are paragraphs, h1-h6 name
// sections, images give their alternative text; scripts, styles, navigation
// and notes (epub:type or role footnote, endnote, noteref) are left out.
// Page breaks are the elements marked epub:type="pagebreak" (or role
// doc-pagebreak), labelled by the page list, their title or their text, and
// the page list's own targets.
bool readXhtml(
    const QByteArray &xhtml, const XhtmlPlaces &places, DocumentParagraphs *out, QString *error);

// Starts a new printed page labelled `label`: "12" is page 12, "xii" (front
// matter) page 0, another label the page after the last.
void startLabelledPage(DocumentParagraphs *out, const QString &label);
