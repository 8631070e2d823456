#pragma once

#include "sourcebook.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ParagraphCollector;

// Reads an HTML or XHTML file as a book, with libxml2's HTML parser: the
// paragraphs, list items, block quotes' paragraphs and table cells in order;
// each heading (h1 to h6) names the section of the paragraphs under it;
// emphasis and links as plain text, an image as its alternative text;
// scripts, styles and templates left out unread. Pages from the page markers
// an EPUB-style document carries (epub:type="pagebreak", role="doc-pagebreak")
// where it has them, otherwise laid out. The book's name is the document's
// <title>, else the file's name. Encoding: a byte-order mark, else the
// document's own charset, else UTF-8 where valid, else Windows-1252.
bool readHtml(
    const QString &path, SourceBook *book, const ImportProgress &progress, QString *error);

// Reads HTML documents one after another into the paragraphs of one book,
// so a reader of a format built of them (the chapters of an EPUB, HTML inside
// Markdown) shares the rules above; sections and pages run on from one
// document into the next.
class HtmlBookReader {
public:
    explicit HtmlBookReader(ParagraphCollector *collector);
    ~HtmlBookReader();

    // Reads one document or fragment, UTF-8. False with *error only when the
    // parser cannot start; damaged markup is read as browsers would.
    bool read(const QByteArray &utf8, QString *error, const ImportProgress &progress = {});
    // The first document's <title>, simplified; empty when it has none.
    QString title() const;
    // Whether any page marker set a page.
    bool sawPageMarkers() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The charset an HTML document names in its first kilobytes
// (<meta charset="windows-1252">, or the http-equiv form), lower case; empty
// when it names none.
QByteArray declaredCharset(const QByteArray &html);
