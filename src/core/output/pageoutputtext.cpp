/*
 * Joins the page text with its caption, note or source line; only withCrLf converts line breaks,
 * the other two pass the given text on unchanged.
 */
#include "output/pageoutputtext.h"

namespace {
const QString LineBreak = QStringLiteral("\r\n");
const QChar Quote = u'"';
constexpr int ShortestNote = 2;
} // namespace

QString withCrLf(QString boxText)
{
    // Down to LF first: replacing LF directly would turn an existing CR LF into CR CR LF.
    boxText.replace(LineBreak, QStringLiteral("\n"));
    return boxText.replace(u'\n', LineBreak);
}

QString exportedPageText(const QString &caption, const QString &pageText, const QString &noteText)
{
    QString content = caption + LineBreak + LineBreak + pageText + LineBreak;
    if (noteText.size() >= ShortestNote)
        content += QStringLiteral("Your Note:") + LineBreak + noteText;
    return Quote + content + Quote + LineBreak;
}

QString printedPageText(const QString &pageText, std::optional<qint32> page)
{
    QString text
        = pageText + LineBreak + LineBreak + QStringLiteral("The Orvalis") + QStringLiteral(" p.");
    if (page)
        text += QString::number(*page);
    return text;
}
