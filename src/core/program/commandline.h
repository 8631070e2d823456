#pragma once

#include <QString>
#include <QStringList>

// The program takes no arguments of its own; it answers --help and
// --version as every Linux program does and ignores anything else.
//   {"orvalis"}                      -> Run
//   {"orvalis", "--version"}         -> ShowVersion
//   {"orvalis", "-h", "book.mdb"}    -> ShowHelp
//   {"orvalis", "--bogus", "x"}      -> Run (ignored, never an error)
// When both are given, help wins.
enum class CommandLineRequest { Run, ShowHelp, ShowVersion };

CommandLineRequest readCommandLine(const QStringList &arguments);

// The text printed for ShowHelp or ShowVersion, ending in a line break:
//   ShowVersion -> "orvalis 0.1\n"
// Needs the application object, which names the program and its version.
QString commandLineAnswer(CommandLineRequest request);
