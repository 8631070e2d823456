#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The Feast document as an OpenDocument text, for a word processor to open
// as it is: the blocks of FeastWritings (entry 0, always empty, is not
// written) one paragraph per line, the heading lines bold, everything in the
// reader's font face and size, and a page break after every writing but the
// last. No quotation marks and no marker lines: the page breaks are real.
//
// Made with Qt's OpenDocument writer and written whole through a QSaveFile
// (see wholefilewriter.h), so a failed write leaves any earlier file as it
// was. False when nothing was written.
bool writeFeastOdt(const QString &path, const QStringList &FeastWritings, const QFont &readerFont,
    QString *error = nullptr);
