#pragma once

#include <QByteArray>
#include <QString>

// The text of a file and the encoding it was read in.
struct DecodedText {
    QString text;
    QString encoding; // "UTF-8", "UTF-16" or "Windows-1252"
};

// Reads bytes as text: UTF-8 after its byte-order mark, UTF-16 (either byte
// order) after its byte-order mark, UTF-8 where every byte sequence is valid
// UTF-8, otherwise Windows-1252. `declared` is an encoding the file names
// for itself (an HTML file's charset), used where it has no byte-order mark
// and Qt knows the name. False with *error when the bytes are no text at all
// (NUL bytes or control characters outside a byte-order-marked UTF-16 file):
// "is not text (it holds binary data)".
bool decodeText(
    const QByteArray &bytes, DecodedText *decoded, QString *error, const QByteArray &declared = {});

// Whether the bytes look like something other than text: NUL bytes, or more
// than one control character in a hundred (tab, line breaks and form feed
// excepted), outside a byte-order-marked UTF-16 file.
bool looksBinary(const QByteArray &bytes);
