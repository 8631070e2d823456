#include "sourcekind.h"

#include "textdecoding.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isAccess(const QByteArray &head)
{
    return head.size() >= 19
        && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

SourceKind zipKind(const QByteArray &head)
{
    // EPUB and OpenDocument store their media type first, uncompressed.
    if (head.mid(30, 8) == "mimetype") {
        const QByteArray type = head.mid(38, 64);
        if (type.startsWith("application/epub+zip"))
            return SourceKind::Epub;
        if (type.startsWith("application/vnd.oasis.opendocument.text"))
            return SourceKind::Odt;
    }
    if (head.contains("word/document.xml") || head.contains("word/_rels"))
        return SourceKind::Docx;
    if (head.contains("[Content_Types].xml") && head.contains("word/"))
        return SourceKind::Docx;
    return SourceKind::Zip;
}

// The text's start, past a byte-order mark, blanks and comments, lower case.
QString textStart(const QByteArray &head)
{
    QString text = QString::fromUtf8(head.left(8192)).toLower();
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        text = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(head.constData()), head.size() / 2)
                   .left(4096)
                   .toLower();
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool looksLikeHtml(const QString &text)
{
    static const QRegularExpression start(
        QStringLiteral("^\\s*(<!--.*?-->\\s*)*(<\\?xml[^>]*>\\s*)?(<!--.*?-->\\s*)*"
                       "(<!doctype\\s+html|<html[\\s>]|<head[\\s>]|<body[\\s>])"),
        QRegularExpression::DotMatchesEverythingOption);
    return start.match(text).hasMatch();
}

bool looksLikeMarkdown(const QString &text)
{
    static const QRegularExpression marks(
        QStringLiteral("(^|\\n) {0,3}(#{1,6} |```|~~~|> |[-*+] |\\d+\\. )|\\]\\([^)\\s]+\\)"
                       "|\\n(=+|-+)[ \\t]*\\n"));
    return marks.match(text).hasMatch();
}

} // namespace

QString swordModuleName(const QString &source)
{
    static const QLatin1String Prefix("sword:");
    return source.startsWith(Prefix) ? source.mid(Prefix.size()) : QString();
}

SourceKind sourceKindOf(const QString &path, const QByteArray &head)
{
    if (isAccess(head))
        return SourceKind::Access;
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return SourceKind::Sqlite;
    if (head.left(1024).contains("%PDF-"))
        return SourceKind::Pdf;
    if (head.startsWith("PK\x03\x04"))
        return zipKind(head);
    if (looksBinary(head))
        return SourceKind::Binary;
    const QString text = textStart(head);
    if (looksLikeHtml(text))
        return SourceKind::Html;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")
        || suffix == QLatin1String("xhtml"))
        return text.contains(QLatin1Char('<')) ? SourceKind::Html : SourceKind::Text;
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown")
        || suffix == QLatin1String("mdown") || suffix == QLatin1String("mkd"))
        return SourceKind::Markdown;
    if (suffix != QLatin1String("txt") && looksLikeMarkdown(text))
        return SourceKind::Markdown;
    return SourceKind::Text;
}
