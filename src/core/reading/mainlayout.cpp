/*
 * Computes the main window's layout as a fixed sequence of steps on a copy of the current places.
 * Later steps read what earlier ones left, including old values where a step was skipped, so their
 * order is part of the result. The functions after it cover the splitter, the page label and the
 * window's outer size, and keep no state between calls.
 */
#include "reading/mainlayout.h"

#include "reading/twips.h"

namespace {
constexpr double FrameGapBelow = 50;
constexpr double TextAreaGap = 100;
constexpr double PageTextLeft = 50;
constexpr double PageTextTop = 150;
constexpr double PageTextMargin = 100; // its width is famHidden's less this
constexpr double OutOfSight = -20000;
constexpr double MinimumOuterSide = 1000;
constexpr double MinimumNoteHeight = 500;
constexpr double NoteRoomAbove = 500; // left to the page text at the upper limit
constexpr double LocateLabelDrop = 20; // the label overlaps the scroll bar by this much

// Each setter stands for one statement of the layout: it either applies
// all it was given or, with a negative size, nothing.
void applyMove(LayoutRect &rect, double left, double top, double width)
{
    if (width < 0) {
        rect.valid = false;
        return;
    }
    rect.left = left;
    rect.top = top;
    rect.width = width;
}

void applyMove(LayoutRect &rect, double left, double top, double width, double height)
{
    // Both sizes are tested before anything is set, so a negative height also leaves left, top and
    // width alone.
    if (width < 0 || height < 0) {
        rect.valid = false;
        return;
    }
    applyMove(rect, left, top, width);
    rect.height = height;
}

void applyHeight(LayoutRect &rect, double height)
{
    if (height < 0)
        rect.valid = false;
    else
        rect.height = height;
}
}

MainLayout ArrangeMainWindow(const MainLayoutInput &input, const MainLayout &current)
{
    MainLayout layout = current;
    // The frames and the bar have fixed design sizes, whatever `current` says.
    const MainLayout design;
    layout.famTextToLookFor = design.famTextToLookFor;
    layout.famMove = design.famMove;
    layout.famGoTo = design.famGoTo;
    layout.cmdBar.height = design.cmdBar.height;
    // `current` may be an earlier result with a false flag in it; each layout starts afresh.
    for (LayoutRect *rect : { &layout.famHidden, &layout.txtMain, &layout.cmdBar, &layout.txtNote })
        rect->valid = true;

    // A top may be negative, so the bottom row is always placed.
    const double frameTop = input.clientHeight - layout.famTextToLookFor.height - FrameGapBelow;
    layout.famTextToLookFor.top = frameTop;
    layout.famMove.top = frameTop;
    layout.famGoTo.top = frameTop;

    LayoutRect &hidden = layout.famHidden;
    // For a client height of 3000: 3000 - 1095 - 100 = 1805.
    applyMove(hidden, 0, 0, input.clientWidth,
        input.clientHeight - layout.famTextToLookFor.height - TextAreaGap);

    LayoutRect &page = layout.txtMain;
    applyMove(page, PageTextLeft, PageTextTop, hidden.width - PageTextMargin);

    LayoutRect &note = layout.txtNote;
    LayoutRect &bar = layout.cmdBar;
    // The note's height comes first because the page text's height is what remains after it. A
    // negative one is skipped, and the current height is subtracted instead.
    applyHeight(note, input.noteHeight);
    if (input.viewNote) {
        // One and a half tops leave 150 above and 75 below: 1805 - 225 - 700 - 195 = 685.
        applyHeight(page, hidden.height - 1.5 * page.top - note.height - bar.height);
        applyMove(note, page.left, page.top + page.height + bar.height, page.width);
        // The bar is set back from the note's new top, 1030 - 195 = 835, so the note has to be
        // placed before it.
        applyMove(bar, page.left, note.top - bar.height, page.width);
    } else {
        applyHeight(page, hidden.height - 1.5 * page.top);
        note.left = OutOfSight;
        bar.left = OutOfSight;
    }
    return layout;
}

QSizeF enforceMinimumSize(double width, double height)
{
    return { qMax(width, MinimumOuterSide), qMax(height, MinimumOuterSide) };
}

double splitterDragNoteHeight(double famHiddenHeight, double txtMainTop, double barTop)
{
    // The layout takes off 195 for the bar and 75 at the bottom, this formula 150 for the text's
    // top; 270 - 150 is the difference of 120.
    return static_cast<double>(roundHalfEven(famHiddenHeight - txtMainTop - barTop));
}

double limitNoteHeight(double noteHeight, double famHiddenHeight)
{
    if (noteHeight < MinimumNoteHeight)
        noteHeight = MinimumNoteHeight;
    const double highest = famHiddenHeight - NoteRoomAbove;
    // Only a height cut to the upper limit is rounded; one within the limits is returned as it
    // came.
    if (noteHeight > highest)
        noteHeight = static_cast<double>(roundHalfEven(highest));
    return noteHeight;
}

QPointF locateLabelPosition(double famMoveLeft, double famMoveTop, double hsbTop, double labelWidth,
    double labelHeight, int value, int maximum)
{
    // Multiplying by 1.15 first keeps the division out of integers: value 50 of 100 gives 0.575,
    // and a label 1380 wide moves 793.5. The test for 0 avoids dividing by it.
    const double share = maximum == 0 ? 0.0 : 1.15 * value / maximum;
    return { famMoveLeft + labelWidth * share,
        famMoveTop + hsbTop - labelHeight + LocateLabelDrop };
}

QString locateLabelCaption(int value)
{
    return QStringLiteral("Page ") + QLatin1Char(' ') + QString::number(value);
}

QSize startUpClientSize(QSize screen, QMargins frame)
{
    // The casts drop fractions: a screen 1366 wide gives 1338, not 1339.
    const QSize outer(int(screen.width() * 0.98), int(screen.height() * 0.95));
    return outer.shrunkBy(frame);
}
