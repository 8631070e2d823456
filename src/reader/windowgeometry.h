#pragma once

class QWidget;

// Places a window in the middle of its screen without changing its size.
void CenterForm(QWidget &window);

// Twips of this widget's screen, at its logical resolution.
int toPixels(const QWidget &widget, double twips);
double toTwips(const QWidget &widget, int pixels);
