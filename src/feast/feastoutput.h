#pragma once

#include <QStringList>

class FeastHost;

// The output step: the Feast document to the printer or to a file.

// The print dialog once; then each writing (entries 1 to n) as a page and a
// print job of its own, with the copies chosen. Printed to a file, writing k
// after the first goes to the chosen name with "-k" before its extension
// ("feast.pdf", "feast-2.pdf", ...). A cancelled dialog or a failing printer
// ends it without a message.
void printFeastWritings(FeastHost &host, const QStringList &FeastWritings);

// Writes the document through the shared save dialog titled "Save Feast
// Writings", asking before an existing file is replaced, and then tells the
// user where the file is. A cancelled dialog, a declined overwrite or a file
// that cannot be written ends it without a message.
void SaveFeastDocument(FeastHost &host, const QStringList &FeastWritings);
