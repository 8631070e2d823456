#pragma once

#include <QString>

class Prompts;

// Puts a selection on the clipboard as plain text, replacing what it held;
// a selection shorter than 2 characters (a line break counting as CR LF)
// shows `tooShortMessage` instead and leaves the clipboard as it was.
void copyToClipboard(const QString &selection, Prompts &prompts, const QString &tooShortMessage);
