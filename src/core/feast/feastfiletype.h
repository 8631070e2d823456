#pragma once

#include <QString>
#include <QStringList>

// The two kinds of Feast document the save dialog offers, in the order of
// its file types: the plain text file with page-break marker lines (the
// first, selected when the dialog opens) and an OpenDocument text.
enum class FeastFileType { PlainText = 0, OpenDocument = 1 };

// The save dialog's file types: "Text File (*.txt)", "OpenDocument text (*.odt)".
QStringList feastFileFilters();

// The path a typed name is written to: a name without an extension gets the
// extension of the type selected; any other name stays as typed.
//   ("/tmp/feast", PlainText) -> "/tmp/feast.txt"
//   ("/tmp/feast", OpenDocument) -> "/tmp/feast.odt"
//   ("/tmp/feast.doc", OpenDocument) -> "/tmp/feast.doc"
QString feastFilePath(const QString &typed, FeastFileType selected);

// What is written to a path: OpenDocument when the name ends in ".odt" (in
// any case) whatever type was selected, else the type selected.
//   ("a.ODT", PlainText) -> OpenDocument    ("a.txt", PlainText) -> PlainText
FeastFileType feastFileType(const QString &path, FeastFileType selected);

// A document block cut after its heading: the heading (community and Feast,
// over as many lines as the community name has) and the rest after the empty
// line that follows it.
//   "LSA  -  The Feast of Glory (April 8)\r\n\r\nII  Text\r\n\r\nThe Orvalis p.7"
//     -> { "LSA  -  The Feast of Glory (April 8)", "II  Text\r\n\r\nThe Orvalis p.7" }
// A block without the heading's form is all rest.
struct FeastBlockParts {
    QString heading;
    QString rest;
};
FeastBlockParts splitFeastBlock(const QString &block);
