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

// The text of a printed page laid out in the print area on a given device:
// a new line at every line break (CR LF, or a lone CR or LF), lines wrapped at
// word boundaries at the area's width (a word longer than the area is broken
// where it has to be). The lines that do not fit into the area's height go on
// to a further sheet, laid out in the same area, so no line is lost.
class PrintTextLayout {
public:
    PrintTextLayout(const QString &text, const QFont &font, QPaintDevice &device);
    ~PrintTextLayout();

    // Sheets of paper the text takes, at least one.
    int sheetCount() const { return m_sheets; }
    // The lines of one sheet (0 first), as printed; of every sheet without one.
    QStringList lines(int sheet = -1) const;
    // Draws one sheet's lines with the area's top left corner at `origin`
    // (device units).
    void draw(QPainter &painter, QPointF origin, int sheet = 0) const;
    // The area in device units, relative to the printable area.
    QRectF area() const { return m_area; }

private:
    struct PlacedLine {
        size_t paragraph;
        int line;
        int sheet;
    };

    QRectF m_area;
    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    std::vector<PlacedLine> m_lines; // in reading order
    int m_sheets = 1;
};
