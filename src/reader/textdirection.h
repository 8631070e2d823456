#pragma once

class QPlainTextEdit;

// Keeps a text box set from the side its text reads from: a text whose first
// letter of a strong direction is Hebrew, Arabic, Persian... (QString's own
// isRightToLeft) stands against the right edge, any other against the left.
// Each paragraph still runs in its own direction (Qt finds it from its
// letters); a plain text box has one alignment for all its paragraphs, so
// the box follows its text's first paragraph that has a direction. A box
// that reads right to left draws its script in Debian's Noto fonts for it.
void followTextDirection(QPlainTextEdit &box);
