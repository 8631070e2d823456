#pragma once

#include <QMargins>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

// The arithmetic of the main window's layout, in twips, without a window.
// The window measures its client area, calls ArrangeMainWindow and moves
// its controls to the places returned.

// One control's place inside its parent. `valid` is false when a step that
// places this control would have given it a negative size: that step was
// skipped, so the fields it would have set still hold the control's
// current values (and any later step read those, as it would read the
// control itself).
struct LayoutRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool valid = true;

    bool operator==(const LayoutRect &) const = default;
};

struct MainLayoutInput {
    double clientWidth = 0;
    double clientHeight = 0;
    double noteHeight = 0; // the note height of DisplaySettings
    bool viewNote = true; // the note-window flag of DisplaySettings
};

// The three tool frames are in the main window's client area; txtMain,
// cmdBar and txtNote are inside famHidden. The defaults are the design
// places: the frames' own, and nothing yet for the parts laid out at run
// time.
struct MainLayout {
    LayoutRect famTextToLookFor { 0, 2205, 3510, 1095 };
    LayoutRect famMove { 3570, 2205, 3045, 1095 };
    LayoutRect famGoTo { 6670, 2205, 3015, 1095 };
    LayoutRect famHidden;
    LayoutRect txtMain;
    LayoutRect cmdBar { 0, 0, 0, 195 };
    LayoutRect txtNote;
};

// Lays the window out for its client size. The bottom frames sit 50 twips
// above the bottom edge and never move sideways; famHidden fills the rest
// less 100; txtMain starts at 50, 150 inside it. With the note shown, the
// page text, the 195-high splitter bar and the note follow each other down:
// for a client area of 9165 x 3000 and a note of 700, the frames' top is
// 1855, famHidden is 9165 x 1805, txtMain is at 50, 150, 9065 x 685, cmdBar
// at 50, 835 and txtNote at 50, 1030, 9065 x 700. With the note hidden,
// txtMain is 1580 high and txtNote and cmdBar go to left -20000, keeping
// their top and width.
//
// `current` is where the controls stand now. A step that would give a
// negative size (a window near its minimum) is skipped and the next one
// runs, so the affected fields keep their `current` values; applying every
// returned place is then the same as running the steps on the controls.
// A minimised window is not laid out at all: the caller checks that.
MainLayout ArrangeMainWindow(const MainLayoutInput &input, const MainLayout &current = {});

// The outer window size after a Resize: each side at least 1000 twips.
// 500 x 2000 -> 1000 x 2000; 9285 x 3600 stays.
QSizeF enforceMinimumSize(double width, double height);

// The size inside the frame that gives the main window its start-up outer
// size, frame included: 98 % of the screen's width by 95 % of its height.
// startUpClientSize({1000, 800}, {4, 30, 4, 4}) == QSize(972, 726)
QSize startUpClientSize(QSize screen, QMargins frame);

// The note height while the splitter is dragged, from the bar's new top in
// famHidden: famHidden height - top of txtMain - top of the bar, halves to
// even. The layout puts the bar 120 twips lower than this formula reads
// back, so a drag that ends where the bar started grows the note by 120:
// (1805, 150, 835) -> 820 after a layout with a note of 700.
double splitterDragNoteHeight(double famHiddenHeight, double txtMainTop, double barTop);

// The note height when the splitter is released: below 500 becomes 500,
// then above famHidden height - 500 becomes that value, halves to even. The
// upper limit is applied last, so in a text area under 1000 high it wins:
// (100, 800) -> 300.
double limitNoteHeight(double noteHeight, double famHiddenHeight);

// The floating page label cmdLocate that follows the scroll bar's thumb
// while it is dragged. Its place is in the main window's client area.
constexpr double LocateLabelWidth = 1380;
constexpr double LocateLabelHeight = 330;

// left = famMove's left + labelWidth x (1.15 x value / maximum);
// top = famMove's top + hsbMain's top in the frame - labelHeight + 20.
// A scroll bar whose maximum is 0 (a book that declares no pages) puts the
// label at the frame's left edge, where value 0 of any other book would.
QPointF locateLabelPosition(double famMoveLeft, double famMoveTop, double hsbTop, double labelWidth,
    double labelHeight, int value, int maximum);

// "Page", a blank, another blank and the value: 37 -> "Page  37".
QString locateLabelCaption(int value);
