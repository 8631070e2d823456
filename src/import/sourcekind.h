#pragma once

#include <QByteArray>
#include <QString>

// The kinds of source a book can be made from.
enum class SourceKind {
    SwordModule, // "sword:NAME"
    Access,
    Text,
    Markdown,
    Html,
    Pdf,
    Epub,
    Odt,
    Docx,
    Zip, // an archive that is none of the documents above
    Sqlite, // an SQLite file: a book of this program already, or other data
    Binary, // none of the above, and no text either
};

// The name of a module in a source "sword:engKJV2006eb"; empty for a file.
QString swordModuleName(const QString &source);

// The kind of a source, found from the content: the first bytes of a file
// (`head`, a few kilobytes) and, where the content could be read either way
// (Markdown or plain text), the file's extension. A file given as .txt whose
// content is HTML is read as HTML; one whose bytes are no text is Binary
// whatever its name.
SourceKind sourceKindOf(const QString &path, const QByteArray &head);

// How many bytes sourceKindOf wants to see.
constexpr qsizetype SourceHeadSize = 64 * 1024;
