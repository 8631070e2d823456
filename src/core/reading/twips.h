#pragma once

#include <QtGlobal>

// The window layout is stated in twips, 1/1440 inch, the unit of the
// program's design sizes; widgets are placed in device-independent pixels.
//
// twipsToPixels rounds half away from zero, so a place and its mirror round
// alike (7.5 twips at 96 dpi is 0.5 px -> 1, -7.5 -> -1). At 96 dpi one
// pixel is exactly 15 twips: 1095 -> 73, 1440 -> 96, -20000 -> -1333.
// pixelsToTwips does not round: twips are the finer unit, and the layout
// arithmetic keeps fractions until the last step (73 px at 96 dpi -> 1095).
// logicalDpi must be above 0.
int twipsToPixels(double twips, double logicalDpi);
double pixelsToTwips(int pixels, double logicalDpi);

// Rounds to the nearest whole number, a half to the even neighbour, as
// font sizes taken back from the font chooser and the splitter's note
// height are rounded: 10.5 -> 10, 11.5 -> 12, 2.5 -> 2, -0.5 -> 0,
// -1.5 -> -2, 3.49 -> 3. The value must be finite.
qint64 roundHalfEven(double value);
