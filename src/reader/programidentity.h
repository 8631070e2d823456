#pragma once

#include <QIcon>

// The program's name, version, desktop entry and window icon, given to the
// application object before any window opens.
void describeProgram(const QString &version);

// The icon drawn for the program, in the sizes rendered from its SVG.
QIcon programIcon();
