#include "textdecoding.h"

#include <QStringDecoder>

namespace {

bool startsWithUtf16Mark(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool decodeWith(QStringDecoder decoder, const QByteArray &bytes, QString *text)
{
    if (!decoder.isValid())
        return false;
    *text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

bool looksBinary(const QByteArray &bytes)
{
    if (startsWithUtf16Mark(bytes))
        return false;
    qsizetype controls = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            || byte == 0x7F)
            ++controls;
    }
    return controls * 100 > bytes.size();
}

bool decodeText(
    const QByteArray &bytes, DecodedText *decoded, QString *error, const QByteArray &declared)
{
    if (looksBinary(bytes)) {
        *error = QStringLiteral("is not text (it holds binary data)");
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        decoded->encoding = QStringLiteral("UTF-8");
        decoded->text = QString::fromUtf8(bytes.sliced(3));
        return true;
    }
    if (startsWithUtf16Mark(bytes)) {
        decoded->encoding = QStringLiteral("UTF-16");
        // The decoder reads the mark for the byte order and drops it.
        decoded->text = QStringDecoder(QStringDecoder::Utf16)(bytes);
        return true;
    }
    if (!declared.isEmpty()) {
        QStringDecoder decoder(declared.constData());
        if (decoder.isValid() && decodeWith(std::move(decoder), bytes, &decoded->text)) {
            decoded->encoding = QString::fromLatin1(declared);
            if (decoded->encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
                || decoded->encoding.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0)
                decoded->encoding = QStringLiteral("UTF-8");
            return true;
        }
    }
    if (decodeWith(QStringDecoder(QStringDecoder::Utf8), bytes, &decoded->text)) {
        decoded->encoding = QStringLiteral("UTF-8");
        return true;
    }
    decoded->encoding = QStringLiteral("Windows-1252");
    decoded->text = QStringDecoder("windows-1252")(bytes);
    return true;
}
