#pragma once

#include <QIcon>

// The program's name, version, desktop entry and window icon, given to the
// application object before any window opens.
void describeProgram(const QString &version);

// The same in two steps, for start-up. nameProgram gives the name, version
// and desktop entry, and has the icon's pictures read on a thread of their
// own; showProgramIcon gives the icon to every window made from then on. The
// splash window, outside the task bar and without a frame, shows no icon
// and is made before it, so it is not given one.
void nameProgram(const QString &version);
void showProgramIcon();

// The icon drawn for the program, in the sizes rendered from its SVG.
QIcon programIcon();
