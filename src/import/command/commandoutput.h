#pragma once

#include <QByteArray>

// The command's own standard output and error, kept apart from what the
// libraries it uses write to theirs.

// Points standard output and error at /dev/null for the libraries, keeping
// copies of both for our own lines.
void keepCommandOutputToOurselves();

int commandError(); // the descriptor of our standard error

void writeOutput(const QByteArray &text);
void writeOutputLine(const QByteArray &line);
void writeError(const QByteArray &text);
void writeErrorLine(const QByteArray &line);
