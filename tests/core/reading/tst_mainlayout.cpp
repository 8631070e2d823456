/*
 * Checks the arithmetic that lays out the main window, in plain numbers and without opening a
 * window. A layout is computed from the client size, the note's height and whether the note shows;
 * it can also start from an earlier layout, which supplies the values that a skipped step or a
 * hidden part keeps. A splitter drag passes through three calls in order: bar position to note
 * height, the limits on release, then a new layout based on the old one. The other tests cover
 * window sizes and the label that follows the scroll bar thumb. The tests share no state.
 */
#include "reading/mainlayout.h"

#include <QTest>

// The data tables carry LayoutRect values through Qt's meta type system, which both addColumn and
// QFETCH rely on.
Q_DECLARE_METATYPE(LayoutRect)

char *toString(const LayoutRect &rect)
{
    // QCOMPARE picks this overload up by argument-dependent lookup, so it must stay in the
    // namespace of LayoutRect and not move into the unnamed one below. The caller frees the
    // returned array with delete[], which is why QTest::toString makes the allocation.
    return QTest::toString(QStringLiteral("(%1, %2, %3 x %4%5)")
                               .arg(rect.left)
                               .arg(rect.top)
                               .arg(rect.width)
                               .arg(rect.height)
                               .arg(rect.valid ? "" : ", skipped"));
}

namespace {
// Expected value for a step that was not carried out: the numbers are those the part kept from the
// earlier layout, and valid is false. Rectangles written with four values leave valid at its
// default.
LayoutRect skipped(double left, double top, double width, double height)
{
    return { left, top, width, height, false };
}

// A window of 880 x 2500 with a note of 700: every step applies.
MainLayout narrowWindowWithNote()
{
    // The text area is 2500 - 1195 = 1305 high and the page text 1305 - 225 - 700 - 195 = 185, so
    // a client area only a few hundred lower already drives the page text below zero.
    return ArrangeMainWindow({ 880, 2500, 700, true });
}
}

// Qt Test finds the tests through the private slots. A slot whose name ends in _data fills a table
// first, and the slot of the same name without the ending then runs once for each row.
class TestMainLayout : public QObject {
    Q_OBJECT

private slots:
    void placesBottomRowAndTextArea_data();
    void placesBottomRowAndTextArea();
    void framesKeepTheirLeftEdgesAndSizes();
    void hidingTheNoteKeepsItsTopAndWidth();
    void skipsStepsThatGiveNegativeSizes_data();
    void skipsStepsThatGiveNegativeSizes();
    void snapsToMinimumSize_data();
    void snapsToMinimumSize();
    void startUpSizeIncludesTheFrame_data();
    void startUpSizeIncludesTheFrame();
    void limitsNoteHeightOnRelease_data();
    void limitsNoteHeightOnRelease();
    void splitterReleaseLaysOutWithLimitedNote_data();
    void splitterReleaseLaysOutWithLimitedNote();
    void dragReadsNoteHeightRoundedHalfToEven();
    void locateLabelFollowsThumb();
    void locateLabelAtFrameEdgeWhenMaximumIsZero();
    void locateLabelCaptionHasTwoBlanks();
};

void TestMainLayout::placesBottomRowAndTextArea_data()
{
    // Column names must match the names in QFETCH, and a value streamed into a row must have
    // exactly the column's type; that is why whole numbers are written as 3000.0 and not 3000.
    QTest::addColumn<double>("clientWidth");
    QTest::addColumn<double>("clientHeight");
    QTest::addColumn<double>("noteHeight");
    QTest::addColumn<bool>("viewNote");
    QTest::addColumn<double>("frameTop");
    QTest::addColumn<LayoutRect>("famHidden");
    QTest::addColumn<LayoutRect>("txtMain");
    QTest::addColumn<LayoutRect>("cmdBar");
    QTest::addColumn<LayoutRect>("txtNote");

    // frame top = h - 1145; text area = h - 1195; page text = area - 225 - note - 195.
    QTest::newRow("note 700, height 3000")
        << 9165.0 << 3000.0 << 700.0 << true << 1855.0 << LayoutRect { 0, 0, 9165, 1805 }
        << LayoutRect { 50, 150, 9065, 685 } << LayoutRect { 50, 835, 9065, 195 }
        << LayoutRect { 50, 1030, 9065, 700 };
    // The extra height goes to the page text alone: 6000 - 1195 = 4805, less 225, 700 and 195
    // leaves 3685. The bar follows at 150 + 3685 = 3835 and the note at 3835 + 195 = 4030.
    QTest::newRow("note 700, height 6000")
        << 12000.0 << 6000.0 << 700.0 << true << 4855.0 << LayoutRect { 0, 0, 12000, 4805 }
        << LayoutRect { 50, 150, 11900, 3685 } << LayoutRect { 50, 3835, 11900, 195 }
        << LayoutRect { 50, 4030, 11900, 700 };
    // A taller note takes its height from the page text: 3305 - 225 - 1500 - 195 = 1385.
    QTest::newRow("note 1500, height 4500")
        << 9165.0 << 4500.0 << 1500.0 << true << 3355.0 << LayoutRect { 0, 0, 9165, 3305 }
        << LayoutRect { 50, 150, 9065, 1385 } << LayoutRect { 50, 1535, 9065, 195 }
        << LayoutRect { 50, 1730, 9065, 1500 };
    // Fractions pass through unrounded, so the quarter in the height shows up again in each top
    // and height derived from it.
    QTest::newRow("fractional client size")
        << 9165.5 << 3000.25 << 700.0 << true << 1855.25 << LayoutRect { 0, 0, 9165.5, 1805.25 }
        << LayoutRect { 50, 150, 9065.5, 685.25 } << LayoutRect { 50, 835.25, 9065.5, 195 }
        << LayoutRect { 50, 1030.25, 9065.5, 700 };
    // Hidden: the page text takes the note's space; note and bar leave sight
    // and, laid out from nothing, have no top or width of their own yet.
    QTest::newRow("note hidden, height 3000")
        << 9165.0 << 3000.0 << 700.0 << false << 1855.0 << LayoutRect { 0, 0, 9165, 1805 }
        << LayoutRect { 50, 150, 9065, 1580 } << LayoutRect { -20000, 0, 0, 195 }
        << LayoutRect { -20000, 0, 0, 700 };
    // The note's 900 is not subtracted while it is hidden, 4805 - 225 = 4580, yet txtNote still
    // carries that height for when it is shown again.
    QTest::newRow("note hidden, height 6000")
        << 12000.0 << 6000.0 << 900.0 << false << 4855.0 << LayoutRect { 0, 0, 12000, 4805 }
        << LayoutRect { 50, 150, 11900, 4580 } << LayoutRect { -20000, 0, 0, 195 }
        << LayoutRect { -20000, 0, 0, 900 };
}

void TestMainLayout::placesBottomRowAndTextArea()
{
    QFETCH(double, clientWidth);
    QFETCH(double, clientHeight);
    QFETCH(double, noteHeight);
    QFETCH(bool, viewNote);
    QFETCH(double, frameTop);

    // Without a second argument the layout starts from a default one, so nothing kept from earlier
    // can hide a wrong result.
    const MainLayout layout
        = ArrangeMainWindow({ clientWidth, clientHeight, noteHeight, viewNote });

    // The three frames form one row and share a single top.
    QCOMPARE(layout.famTextToLookFor.top, frameTop);
    QCOMPARE(layout.famMove.top, frameTop);
    QCOMPARE(layout.famGoTo.top, frameTop);
    QFETCH(LayoutRect, famHidden);
    QCOMPARE(layout.famHidden, famHidden);
    QFETCH(LayoutRect, txtMain);
    QCOMPARE(layout.txtMain, txtMain);
    QFETCH(LayoutRect, cmdBar);
    QCOMPARE(layout.cmdBar, cmdBar);
    QFETCH(LayoutRect, txtNote);
    QCOMPARE(layout.txtNote, txtNote);
}

void TestMainLayout::framesKeepTheirLeftEdgesAndSizes()
{
    MainLayout moved;
    // A deliberately wrong earlier frame: its left edge and size must be replaced by the fixed
    // ones, not carried over.
    moved.famMove = { 0, 0, 10, 10 };

    const MainLayout layout = ArrangeMainWindow({ 20000, 9000, 700, true }, moved);

    // Only the top depends on the window, 9000 - 1145 = 7855. A width of 20000 neither moves nor
    // stretches the frames.
    QCOMPARE(layout.famTextToLookFor, (LayoutRect { 0, 7855, 3510, 1095 }));
    QCOMPARE(layout.famMove, (LayoutRect { 3570, 7855, 3045, 1095 }));
    QCOMPARE(layout.famGoTo, (LayoutRect { 6670, 7855, 3015, 1095 }));
}

void TestMainLayout::hidingTheNoteKeepsItsTopAndWidth()
{
    const MainLayout shown = ArrangeMainWindow({ 9165, 3000, 700, true });

    // Passing the shown layout as the earlier one is what gives the hidden parts their top and
    // width; the first table shows that they are 0 without it.
    const MainLayout hidden = ArrangeMainWindow({ 9165, 3000, 700, false }, shown);
    // Hiding changes only the left edge, to -20000, which puts the part out of sight.
    QCOMPARE(hidden.txtNote, (LayoutRect { -20000, 1030, 9065, 700 }));
    QCOMPARE(hidden.cmdBar, (LayoutRect { -20000, 835, 9065, 195 }));
    QCOMPARE(hidden.txtMain, (LayoutRect { 50, 150, 9065, 1580 }));

    // Showing the note again from the hidden layout must restore the first layout exactly, so
    // hiding may not lose anything.
    const MainLayout shownAgain = ArrangeMainWindow({ 9165, 3000, 700, true }, hidden);
    QCOMPARE(shownAgain.txtNote, shown.txtNote);
    QCOMPARE(shownAgain.cmdBar, shown.cmdBar);
    QCOMPARE(shownAgain.txtMain, shown.txtMain);
}

void TestMainLayout::skipsStepsThatGiveNegativeSizes_data()
{
    // There is no column for the note's height because the test fixes it at 700. In the first row
    // the text area is 805 and the page text would be 805 - 225 - 700 - 195 = -315, so txtMain
    // keeps 185 and the bar stays at 150 + 185 = 335.
    QTest::addColumn<double>("clientWidth");
    QTest::addColumn<double>("clientHeight");
    QTest::addColumn<bool>("viewNote");
    QTest::addColumn<double>("frameTop");
    QTest::addColumn<LayoutRect>("famHidden");
    QTest::addColumn<LayoutRect>("txtMain");
    QTest::addColumn<LayoutRect>("cmdBar");
    QTest::addColumn<LayoutRect>("txtNote");

    // Each row starts from narrowWindowWithNote(): famHidden 880 x 1305,
    // txtMain at 50, 150, 780 x 185, cmdBar at 50, 335, txtNote at 50, 530.
    QTest::newRow("page text would be negative: keeps its height")
        << 880.0 << 2000.0 << true << 855.0 << LayoutRect { 0, 0, 880, 805 }
        << skipped(50, 150, 780, 185) << LayoutRect { 50, 335, 780, 195 }
        << LayoutRect { 50, 530, 780, 700 };
    // 1000 - 1195 = -195, so famHidden keeps 1305 and the page text is worked out from that,
    // giving 185 again. The frames have no such check and move to 1000 - 1145 = -145.
    QTest::newRow("text area would be negative: later steps use its old size")
        << 880.0 << 1000.0 << true << -145.0 << skipped(0, 0, 880, 1305)
        << LayoutRect { 50, 150, 780, 185 } << LayoutRect { 50, 335, 780, 195 }
        << LayoutRect { 50, 530, 780, 700 };
    // The kept 1305 also serves the hidden case: 1305 - 225 = 1080. Bar and note keep the tops 335
    // and 530 from the starting layout.
    QTest::newRow("text area would be negative, note hidden")
        << 880.0 << 1000.0 << false << -145.0 << skipped(0, 0, 880, 1305)
        << LayoutRect { 50, 150, 780, 1080 } << LayoutRect { -20000, 335, 780, 195 }
        << LayoutRect { -20000, 530, 780, 700 };
    // 60 - 100 = -40 skips the whole txtMain step. The bar and the note take the width txtMain
    // kept, 780, and not one computed from the client area.
    QTest::newRow("page text would be narrower than nothing: keeps its width")
        << 60.0 << 2500.0 << true << 1355.0 << LayoutRect { 0, 0, 60, 1305 }
        << skipped(50, 150, 780, 185) << LayoutRect { 50, 335, 780, 195 }
        << LayoutRect { 50, 530, 780, 700 };
}

void TestMainLayout::skipsStepsThatGiveNegativeSizes()
{
    QFETCH(double, clientWidth);
    QFETCH(double, clientHeight);
    QFETCH(bool, viewNote);
    QFETCH(double, frameTop);

    // The earlier layout has the note shown and every step applied, so a kept value can be told
    // apart from a default of 0.
    const MainLayout layout
        = ArrangeMainWindow({ clientWidth, clientHeight, 700, viewNote }, narrowWindowWithNote());

    QCOMPARE(layout.famTextToLookFor.top, frameTop);
    QCOMPARE(layout.famMove.top, frameTop);
    QCOMPARE(layout.famGoTo.top, frameTop);
    QFETCH(LayoutRect, famHidden);
    QCOMPARE(layout.famHidden, famHidden);
    QFETCH(LayoutRect, txtMain);
    QCOMPARE(layout.txtMain, txtMain);
    QFETCH(LayoutRect, cmdBar);
    QCOMPARE(layout.cmdBar, cmdBar);
    QFETCH(LayoutRect, txtNote);
    QCOMPARE(layout.txtNote, txtNote);
}

void TestMainLayout::snapsToMinimumSize_data()
{
    QTest::addColumn<QSizeF>("outer");
    QTest::addColumn<QSizeF>("expected");

    // Width and height are raised to 1000 independently of each other; the side that is large
    // enough stays as it is.
    QTest::newRow("too narrow") << QSizeF(500, 2000) << QSizeF(1000, 2000);
    QTest::newRow("too low") << QSizeF(2000, 999.5) << QSizeF(2000, 1000);
    QTest::newRow("too small both ways") << QSizeF(300, 0) << QSizeF(1000, 1000);
    QTest::newRow("exactly the minimum") << QSizeF(1000, 1000) << QSizeF(1000, 1000);
    QTest::newRow("design size") << QSizeF(9285, 3600) << QSizeF(9285, 3600);
}

void TestMainLayout::snapsToMinimumSize()
{
    QFETCH(QSizeF, outer);
    QFETCH(QSizeF, expected);
    QCOMPARE(enforceMinimumSize(outer.width(), outer.height()), expected);
}

void TestMainLayout::startUpSizeIncludesTheFrame_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    // The figures fit 98 percent of the screen's width and 95 percent of its height: 1003.52 and
    // 729.6, cut to 1003 and 729.
    QTest::newRow("no frame") << QSize(1024, 768) << QMargins() << QSize(1003, 729);
    // The frame is part of that share of the screen, so the client area gives up 4 + 4 in width
    // and 30 + 4 in height: 1003 - 8 = 995 and 729 - 34 = 695.
    QTest::newRow("title bar and borders")
        << QSize(1024, 768) << QMargins(4, 30, 4, 4) << QSize(995, 695);
    // 801 x 0.95 is 760.95; rounding to nearest would give 761.
    QTest::newRow("fractions are dropped") << QSize(1000, 801) << QMargins() << QSize(980, 760);
}

void TestMainLayout::startUpSizeIncludesTheFrame()
{
    QFETCH(QSize, screen);
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    QCOMPARE(startUpClientSize(screen, frame), client);
}

void TestMainLayout::limitsNoteHeightOnRelease_data()
{
    QTest::addColumn<double>("noteHeight");
    QTest::addColumn<double>("famHiddenHeight");
    QTest::addColumn<double>("expected");

    QTest::newRow("within the limits") << 820.0 << 1805.0 << 820.0;
    QTest::newRow("lowest allowed") << 500.0 << 1805.0 << 500.0;
    QTest::newRow("below 500") << 499.0 << 1805.0 << 500.0;
    QTest::newRow("negative") << -50.0 << 1805.0 << 500.0;
    QTest::newRow("highest allowed") << 1305.0 << 1805.0 << 1305.0;
    QTest::newRow("above the text area less 500") << 1306.0 << 1805.0 << 1305.0;
    // 1804.5 - 500 = 1304.5 lies midway and goes to the even 1304.
    QTest::newRow("upper limit rounds half to even") << 1400.0 << 1804.5 << 1304.0;
    // Lower limit first, then upper: in a low text area the upper one wins.
    QTest::newRow("text area under 1000") << 100.0 << 800.0 << 300.0;
}

void TestMainLayout::limitsNoteHeightOnRelease()
{
    QFETCH(double, noteHeight);
    QFETCH(double, famHiddenHeight);
    QFETCH(double, expected);
    QCOMPARE(limitNoteHeight(noteHeight, famHiddenHeight), expected);
}

void TestMainLayout::splitterReleaseLaysOutWithLimitedNote_data()
{
    QTest::addColumn<double>("barTop");
    QTest::addColumn<double>("noteHeight");
    QTest::addColumn<LayoutRect>("txtMain");
    QTest::addColumn<LayoutRect>("cmdBar");
    QTest::addColumn<LayoutRect>("txtNote");

    // The text area of a 9165 x 3000 client area is 1805 high.
    QTest::newRow("100 above the bottom of the text area")
        << 1705.0 << 500.0 << LayoutRect { 50, 150, 9065, 885 }
        << LayoutRect { 50, 1035, 9065, 195 } << LayoutRect { 50, 1230, 9065, 500 };
    // The drag reads 1805 - 150 - 0 = 1655, which the upper limit cuts to 1805 - 500 = 1305. That
    // leaves the page text 1805 - 225 - 1305 - 195 = 80.
    QTest::newRow("to the top") << 0.0 << 1305.0 << LayoutRect { 50, 150, 9065, 80 }
                                << LayoutRect { 50, 230, 9065, 195 }
                                << LayoutRect { 50, 425, 9065, 1305 };
    // 1805 - 150 - 900 = 755 lies within the limits and passes unchanged.
    QTest::newRow("to the middle")
        << 900.0 << 755.0 << LayoutRect { 50, 150, 9065, 630 } << LayoutRect { 50, 780, 9065, 195 }
        << LayoutRect { 50, 975, 9065, 755 };
}

void TestMainLayout::splitterReleaseLaysOutWithLimitedNote()
{
    QFETCH(double, barTop);
    QFETCH(double, noteHeight);
    const MainLayout before = ArrangeMainWindow({ 9165, 3000, 700, true });

    // The height read during the drag is not limited yet and can be negative: with the bar at 1705
    // it is 1805 - 150 - 1705 = -50, and only the next call raises it to 500.
    const double dragged
        = splitterDragNoteHeight(before.famHidden.height, before.txtMain.top, barTop);
    const double released = limitNoteHeight(dragged, before.famHidden.height);
    QCOMPARE(released, noteHeight);

    const MainLayout after = ArrangeMainWindow({ 9165, 3000, released, true }, before);
    QFETCH(LayoutRect, txtMain);
    QCOMPARE(after.txtMain, txtMain);
    QFETCH(LayoutRect, cmdBar);
    QCOMPARE(after.cmdBar, cmdBar);
    QFETCH(LayoutRect, txtNote);
    QCOMPARE(after.txtNote, txtNote);
}

void TestMainLayout::dragReadsNoteHeightRoundedHalfToEven()
{
    // The note height is the text area's height less the page text's top and the bar's top: 1805 -
    // 150 - 835 = 820. The following calls land on halves, which go to the even neighbour and not
    // always upwards.
    QCOMPARE(splitterDragNoteHeight(1805, 150, 835), 820.0);
    QCOMPARE(splitterDragNoteHeight(1805, 150, 835.5), 820.0); // 819.5
    QCOMPARE(splitterDragNoteHeight(1805, 150, 834.5), 820.0); // 820.5
    QCOMPARE(splitterDragNoteHeight(1805, 150, 833.5), 822.0); // 821.5
}

void TestMainLayout::locateLabelFollowsThumb()
{
    // famMove of a 9165 x 3000 client area, hsbMain at 735 inside it.
    const double famMoveLeft = 3570;
    const double famMoveTop = 1855;
    const double hsbTop = 735;
    const auto placeFor = [&](int value) {
        return locateLabelPosition(
            famMoveLeft, famMoveTop, hsbTop, LocateLabelWidth, LocateLabelHeight, value, 165);
    };

    const QPointF at37 = placeFor(37);
    QCOMPARE(at37.x(), 3925.872727272727); // 3570 + 1380 x 1.15 x 37 / 165
    // The frame's top plus the scroll bar's top is 2590; less the label's height of 330 and plus
    // 20 this gives 2280.
    QCOMPARE(at37.y(), 2280.0); // 20 into the scroll bar from above
    QVERIFY(at37.y() + LocateLabelHeight > famMoveTop + hsbTop);

    // A larger value moves the label only sideways. At the maximum it has gone 1380 x 1.15 = 1587
    // from the frame's left edge.
    QVERIFY(placeFor(38).x() > at37.x());
    QCOMPARE(placeFor(38).y(), at37.y());
    QCOMPARE(placeFor(0).x(), famMoveLeft);
    QCOMPARE(placeFor(165).x(), famMoveLeft + 1587);
}

void TestMainLayout::locateLabelAtFrameEdgeWhenMaximumIsZero()
{
    // With a maximum of 0 there is no ratio of value to maximum to compute, so the label belongs
    // at the frame's left edge, at its usual height.
    const QPointF place = locateLabelPosition(3570, 1855, 735, 1380, 330, 0, 0);
    QCOMPARE(place, QPointF(3570, 2280));
}

void TestMainLayout::locateLabelCaptionHasTwoBlanks()
{
    QCOMPARE(locateLabelCaption(37), QStringLiteral("Page  37"));
    QCOMPARE(locateLabelCaption(1), QStringLiteral("Page  1"));
}

// The guiless main creates only a QCoreApplication, which is enough because no test makes a
// widget. The moc include after it is needed since the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
