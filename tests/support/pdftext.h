#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF file as Debian's pdftotext lays it out ("-layout"), one
// entry per page; empty when the file cannot be read.
QStringList pdfPages(const QString &path);

// Whether pdftotext is there to read PDF files back.
bool canReadPdf();
