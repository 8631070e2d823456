#pragma once

#include <QString>
#include <QStringList>

class CommonDialog;

// Prints `text` in one print job, with the copies and the printer chosen in
// cdlPrint's last print dialog, portrait: the text drawn in the print area
// (see printlayout.h), as text, so that a print to PDF stays sharp and
// searchable; a text longer than the area goes on to further sheets. Shows no message; false when
// the printer failed, for the caller's failure path.
bool PrintText(CommonDialog &cdlPrint, const QString &text);

// Prints the texts one after another in one print job, each starting on a
// new sheet and laid out as PrintText lays out one; the copies chosen repeat
// the whole run, in order. False when the printer failed.
bool PrintTexts(CommonDialog &cdlPrint, const QStringList &texts);

// Sets the printer's job settings from cdlPrint: its copies, portrait.
void SetUpPrinter(CommonDialog &cdlPrint);
