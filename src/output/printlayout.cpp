/*
 * Breaks a text into lines and places them on sheets for one particular device. The constructor
 * does all the measuring: it makes one QTextLayout per paragraph and records for each line its
 * paragraph, its number there and its sheet. lines and draw then only walk that record, so what
 * they return and paint agrees with sheetCount.
 */
#include "printlayout.h"

#include "scriptfonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
constexpr double TwipsPerInch = 1440;

double toDevice(double twips, int dotsPerInch)
{
    // At 600 dots per inch the area's width of 11250 twips becomes 11250 * 600 / 1440 = 4687.5
    // dots.
    return twips * dotsPerInch / TwipsPerInch;
}
} // namespace

QFont printFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

PrintTextLayout::PrintTextLayout(const QString &text, const QFont &font, QPaintDevice &device)
    : m_area(toDevice(PrintArea::Left, device.logicalDpiX()),
        toDevice(PrintArea::Top, device.logicalDpiY()),
        toDevice(PrintArea::Width, device.logicalDpiX()),
        toDevice(PrintArea::Height, device.logicalDpiY()))
{
    // CR LF stands first among the alternatives, so the pair counts as one break and adds no blank
    // line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Lines stand one font height (ascent and descent) apart, unrounded, so
    // the count that fits does not depend on the device's resolution.
    const double lineHeight = QFontMetricsF(font, &device).height();
    double y = 0;
    int sheet = 0;
    for (const QString &paragraph : text.split(lineBreak)) {
        // A Hebrew, Arabic or Persian paragraph is set from the right edge,
        // in the fonts of its script.
        const bool rightToLeft = paragraph.isRightToLeft();
        auto layout = std::make_unique<QTextLayout>(
            paragraph, rightToLeft ? withScriptFonts(font, ScriptStyle::Sans) : font, &device);
        QTextOption option = wrapping;
        option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        layout->setTextOption(option);
        layout->beginLayout();
        int index = 0;
        // Even an empty paragraph gets one line from createLine, so blank lines keep their height
        // on paper.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(m_area.width());
            // In an area 540 high with lines of 100, five lines fit; the sixth would end at 600,
            // so it starts the next sheet at 0. The test for y > 0 keeps a line taller than the
            // whole area from leaving an empty sheet before it.
            if (y > 0 && y + lineHeight > m_area.height()) {
                ++sheet;
                y = 0;
            }
            line.setPosition(QPointF(0, y));
            y += lineHeight;
            // The paragraph is stored only after this loop, so the present size of m_paragraphs is
            // the index it will get.
            m_lines.push_back({ m_paragraphs.size(), index++, sheet });
        }
        layout->endLayout();
        m_paragraphs.push_back(std::move(layout));
    }
    m_sheets = sheet + 1;
}

PrintTextLayout::~PrintTextLayout() = default;

QStringList PrintTextLayout::lines(int sheet) const
{
    QStringList shown;
    for (const PlacedLine &placed : m_lines) {
        // A negative sheet number selects the lines of all sheets.
        if (sheet >= 0 && placed.sheet != sheet)
            continue;
        const QTextLayout &layout = *m_paragraphs[placed.paragraph];
        const QTextLine line = layout.lineAt(placed.line);
        shown.append(layout.text().mid(line.textStart(), line.textLength()));
    }
    return shown;
}

void PrintTextLayout::draw(QPainter &painter, QPointF origin, int sheet) const
{
    for (const PlacedLine &placed : m_lines) {
        // Line positions start again from 0 on each sheet, so the same origin serves for all of
        // them.
        if (placed.sheet == sheet)
            m_paragraphs[placed.paragraph]->lineAt(placed.line).draw(&painter, origin);
    }
}
