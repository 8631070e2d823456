#pragma once

#include "settings/displaysettings.h"

#include <QColor>
#include <QFont>

class QWidget;

// The colour of a packed 0x00BBGGRR value.
QColor toQColor(qint32 packed);

// The face the program names, or where it is missing here its
// metric-compatible stand-in: displayFace("Times New Roman") is
// "Liberation Serif" on a system without Times New Roman.
QString displayFace(const QString &face);
// The face the font chooser's answer stands for: the stand-in of the
// current face reads back as the current face, so the stored settings keep
// the names they had. chosenFace("Liberation Serif", "Times New Roman") is
// "Times New Roman" where Times New Roman is missing.
QString chosenFace(const QString &chosen, const QString &current);
// A font of the face, or of its stand-in where the face is missing: its
// QFont::family() names the face it is drawn with. The settings keep the
// face's own name.
QFont displayFont(const QString &face);
// Gives a text box the reading font of the display settings: bold, size,
// face, italic, in that order.
void applyDisplayFont(QWidget &box, const DisplaySettings &settings);

// Gives a text box the reading font and colours of the display settings.
void applyDisplayLook(QWidget &box, const DisplaySettings &settings);
