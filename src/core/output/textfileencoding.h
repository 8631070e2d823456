#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The bytes of the text files the program writes (the exported page, the
// Feast document). They are Windows-1252 without a byte-order mark, the form
// older word processors read, whenever every character exists in that code
// page; a text that holds any other character (Greek, Hebrew, Persian) is
// written as UTF-8 with a byte-order mark instead, so that nothing of it
// turns into "?".
//
//   encodeTextFile(u"Bahá’í — \"x\"\r\n") == "Bah\xE1\x92\xED \x97 \"x\"\r\n"
//   encodeTextFile(u"λόγος")              == "\xEF\xBB\xBF" + UTF-8 of "λόγος"
//   encodeTextFile(u"")                   == ""
QByteArray encodeTextFile(QStringView text);

// Whether every character of the text has a byte in Windows-1252.
// fitsWindows1252(u"café €") == true; fitsWindows1252(u"Ω") == false.
bool fitsWindows1252(QStringView text);

// The Windows-1252 byte of a character, or -1 when it has none.
// windows1252Byte(u'é') == 0xE9, windows1252Byte(u'€') == 0x80,
// windows1252Byte(u'Ω') == -1.
int windows1252Byte(char16_t character);
