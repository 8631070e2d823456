#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextLayout;

// The print area of a printed page, in twips from the top left corner of the
// printer's printable area: 7.8125 by 5.625 inches, 105 twips in.
struct PrintArea {
    static constexpr double Left = 105;
    static constexpr double Top = 105;
    static constexpr double Width = 11250;
    static constexpr double Height = 8100;
};

// Arial 11.25 points bold: the font of the printed page. Where Arial itself is
// missing the font matcher picks a metric-compatible face (Liberation Sans).
QFont printFont();

// The text of one printed page laid out in the print area on a given device:
// a new line at every line break (CR LF, or a lone CR or LF), lines wrapped at
// word boundaries at the area's width (a word longer than the area is broken
// where it has to be), and only the lines that fit whole into the area's
// height; the rest is cut off and no second page is made.
class PrintTextLayout {
public:
    PrintTextLayout(const QString &text, const QFont &font, QPaintDevice &device);
    ~PrintTextLayout();

    // The lines that fit, as printed.
    QStringList lines() const;
    // Draws the lines with the area's top left corner at `origin` (device
    // units).
    void draw(QPainter &painter, QPointF origin) const;
    // The area in device units, relative to the printable area.
    QRectF area() const { return m_area; }

private:
    QRectF m_area;
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    std::vector<int> m_linesShown; // per paragraph
};
