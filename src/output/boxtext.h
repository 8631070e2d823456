#pragma once

#include <QString>

class QPlainTextEdit;

// A text box's text as it stands, for the file, the printer and the
// clipboard: lines end in LF, and every other character is kept, the
// no-break space included (QPlainTextEdit::toPlainText would turn it into a
// plain blank).
//
//   box holding "a\u00A0b" then a second line "c" -> "a\u00A0b\nc"
QString boxText(const QPlainTextEdit &box);

// The text selected in the box, in the same form; empty when nothing is.
QString selectedBoxText(const QPlainTextEdit &box);
