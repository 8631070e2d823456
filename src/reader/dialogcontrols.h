#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// Building blocks of the reader's dialogs: controls stand at their design
// place and size, stated in twips, and carry a name for screen readers.

void placeInTwips(QWidget &control, double x, double y, double width, double height);

// A caption as a screen reader should say it, without the access-key marker:
// "Text C&olor" -> "Text Color", "&Go!" -> "Go!", "Options" -> "Options".
QString withoutAccessKey(const QString &caption);

// A push button with its caption (access key included) and an accessible
// name made from that caption.
QPushButton *captionedButton(QWidget *parent, const QString &objectName, const QString &caption);

// The common frame of the reader's dialogs: object and accessible name, the
// caption, a fixed design size in twips, shown without modal mode, deleted
// when it closes, and the keys of pressFocusedButtonOnEnter.
void setUpDialogWindow(QDialog &dialog, const QString &objectName, const QString &caption,
    double widthTwips, double heightTwips);

// Enter on a focused push button presses it, as Space does, the rule of the
// Linux desktops; Enter anywhere else in the window presses the default
// button the window names (QDialog's own rule), and nothing where it names
// none. No push button of the window is "auto default", so Enter in a box
// never presses the button that last had the focus.
void pressFocusedButtonOnEnter(QWidget &window);

// The width a label's or push button's caption needs to be read whole: its
// text plus the button's margins and frame (not the style's least button
// width, which says nothing about the caption).
int captionWidth(const QWidget &control);

// Writes a caption that does not fit its control smaller, half a point at a
// time down to 6 points, rather than moving or widening the control: the
// design's sizes were drawn for a narrower font than the desktop's.
void shrinkCaptionToFit(QWidget &control);
