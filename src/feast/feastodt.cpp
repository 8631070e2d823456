#include "feastodt.h"

#include "feast/feastfiletype.h"
#include "output/wholefilewriter.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {

class OdtBuilder {
public:
    explicit OdtBuilder(const QFont &readerFont)
    {
        m_document.setDefaultFont(readerFont);
        m_body.setFontFamilies({ readerFont.family() });
        // Qt 6.4's OpenDocument writer names a face only when the format
        // carries the Qt 5 family property, and writes "Sans" otherwise.
        m_body.setProperty(QTextFormat::OldFontFamily, readerFont.family());
        m_body.setFontPointSize(readerFont.pointSizeF());
        m_body.setFontWeight(QFont::Normal);
        m_heading = m_body;
        m_heading.setFontWeight(QFont::Bold);
    }

    void addWriting(const QString &block, bool last)
    {
        const FeastBlockParts parts = splitFeastBlock(block);
        if (!parts.heading.isEmpty()) {
            addLines(parts.heading, m_heading);
            addLines(QString(), m_body); // the empty line after the heading
        }
        addLines(parts.rest, m_body);
        if (!last) {
            QTextBlockFormat breakAfter = m_cursor.blockFormat();
            breakAfter.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
            m_cursor.setBlockFormat(breakAfter);
        }
    }

    QTextDocument &document() { return m_document; }

private:
    // One paragraph per line; the block's CR LF, and any lone CR or LF a
    // paragraph of the book holds, end a line.
    void addLines(const QString &text, const QTextCharFormat &format)
    {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const QString &line : text.split(lineBreak)) {
            if (m_started)
                m_cursor.insertBlock(QTextBlockFormat(), format);
            else
                m_cursor.setBlockCharFormat(format);
            m_started = true;
            m_cursor.insertText(line, format);
        }
    }

    QTextDocument m_document;
    QTextCursor m_cursor { &m_document };
    QTextCharFormat m_body;
    QTextCharFormat m_heading;
    bool m_started = false;
};

}

bool writeFeastOdt(
    const QString &path, const QStringList &FeastWritings, const QFont &readerFont, QString *error)
{
    OdtBuilder builder(readerFont);
    for (qsizetype k = 1; k < FeastWritings.size(); ++k)
        builder.addWriting(FeastWritings.at(k), k == FeastWritings.size() - 1);

    // Qt's writer closes the device it writes to, which a QSaveFile forbids
    // (its close would throw the file away); the archive is made in memory
    // and then written whole through one.
    QBuffer archive;
    archive.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&archive, QByteArrayLiteral("ODF"));
    if (!writer.write(&builder.document())) {
        if (error)
            *error = QStringLiteral("The document could not be made.");
        return false;
    }
    return writeWholeFile(path, archive.data(), error);
}
