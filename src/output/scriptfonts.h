#pragma once

#include <QFont>

// Hebrew, Arabic and Persian are drawn in Debian's Noto fonts for them
// (fonts-noto-core) ahead of the chosen font, whose own Hebrew or Arabic,
// where it has any, may lack marks such as the sof pasuq "׃" or set the
// points poorly; Latin text still comes from the chosen font.
enum class ScriptStyle { Serif, Sans };
QFont withScriptFonts(const QFont &font, ScriptStyle style);
// The font as it was chosen, without the families withScriptFonts put before it.
QFont withoutScriptFonts(const QFont &font);
