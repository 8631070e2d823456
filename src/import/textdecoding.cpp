/*
 * Turns the bytes of a file into text and names the encoding used. decodeText first refuses binary
 * data, then tries the encodings from the surest sign to the weakest: a byte-order mark, the
 * declared name, strict UTF-8, and Windows-1252 as the last resort.
 */
#include "textdecoding.h"

#include <QStringDecoder>

namespace {

bool startsWithUtf16Mark(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool decodeWith(QStringDecoder decoder, const QByteArray &bytes, QString *text)
{
    // The text is assigned before hasError is asked, because the error state is known after the
    // conversion. A failed attempt leaves its output in *text, which the next attempt overwrites.
    if (!decoder.isValid())
        return false;
    *text = decoder(bytes);
    return !decoder.hasError();
}

// The name an encoding is known by here: "UTF-8", "Windows-1252", "KOI8-R".
// A document that says Latin-1 or ASCII is read as Windows-1252, as web
// browsers read it.
QByteArray encodingName(const QByteArray &declared)
{
    const QByteArray name = declared.trimmed().toLower();
    if (name == "utf-8" || name == "utf8")
        return "UTF-8";
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii"
        || name == "cp1252" || name == "windows-1252")
        return "Windows-1252";
    // Qt's usual spelling is restored by replacing the first eight characters: "WINDOWS-1251"
    // becomes "Windows-1251".
    if (name.startsWith("windows-"))
        return "Windows-" + name.mid(8);
    return name.toUpper();
}

} // namespace

bool looksBinary(const QByteArray &bytes)
{
    // Must come before the search for NUL bytes, since plain English in UTF-16 has one in every
    // letter.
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
    // One control character in 100 bytes still passes (100 > 100 is false), two do not; an empty
    // file gives 0 > 0 and counts as text.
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
        const QByteArray name = encodingName(declared);
        QStringDecoder decoder(name.constData());
        // A declared name that Qt does not know, or that the bytes contradict, is no error; the
        // attempts below go on as if nothing had been declared.
        if (decoder.isValid() && decodeWith(std::move(decoder), bytes, &decoded->text)) {
            decoded->encoding = QString::fromLatin1(name);
            return true;
        }
    }
    if (decodeWith(QStringDecoder(QStringDecoder::Utf8), bytes, &decoded->text)) {
        decoded->encoding = QStringLiteral("UTF-8");
        return true;
    }
    // Bytes such as a lone 0xE9 before a blank, which is no valid UTF-8, end up here.
    decoded->encoding = QStringLiteral("Windows-1252");
    decoded->text = QStringDecoder("windows-1252")(bytes);
    return true;
}
