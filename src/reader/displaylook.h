#pragma once

#include "displaysettings.h"

#include <QColor>

class QWidget;

// The colour of a packed 0x00BBGGRR value.
QColor toQColor(qint32 packed);

// Gives a text box the reading font and colours of the display settings.
void applyDisplayLook(QWidget &box, const DisplaySettings &settings);
