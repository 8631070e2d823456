#pragma once

#include <QStringList>

class FeastHost;

// The output step: the Feast document to the printer or to a file.

// The print dialog, then every writing (entries 1 to n) in one print job,
// each from a new sheet, with the copies chosen. A print to a file that
// exists asks "File Exists. Overwrite it?" first; No prints nothing. A
// cancelled dialog or a failing printer ends it without a message.
void printFeastWritings(FeastHost &host, const QStringList &FeastWritings);

// Saves the document through the shared save dialog titled "Save Feast
// Writings", which offers "Text File (*.txt)" (selected at first) and
// "OpenDocument text (*.odt)". A name without an extension gets that of the
// type selected; a name ending in ".odt" is written as OpenDocument (see
// feastodt.h) whatever the type, any other as the text file with marker
// lines. Asks before an existing file is replaced, then tells the user where
// the file is. A cancelled dialog, a declined overwrite or a file that
// cannot be written ends it without a message.
void SaveFeastDocument(FeastHost &host, const QStringList &FeastWritings);
