#include "printlayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
constexpr double TwipsPerInch = 1440;

double toDevice(double twips, int dotsPerInch)
{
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
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Lines stand one font height (ascent and descent) apart, unrounded, so
    // the count that fits does not depend on the device's resolution.
    const double lineHeight = QFontMetricsF(font, &device).height();
    double y = 0;
    bool full = false;
    for (const QString &paragraph : text.split(lineBreak)) {
        if (full)
            break;
        auto layout = std::make_unique<QTextLayout>(paragraph, font, &device);
        layout->setTextOption(wrapping);
        layout->beginLayout();
        int shown = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(m_area.width());
            if (y + lineHeight > m_area.height()) {
                full = true;
                break;
            }
            line.setPosition(QPointF(0, y));
            y += lineHeight;
            ++shown;
        }
        layout->endLayout();
        m_linesShown.push_back(shown);
        m_paragraphs.push_back(std::move(layout));
    }
}

PrintTextLayout::~PrintTextLayout() = default;

QStringList PrintTextLayout::lines() const
{
    QStringList shown;
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        const QTextLayout &layout = *m_paragraphs[p];
        for (int i = 0; i < m_linesShown[p]; ++i) {
            const QTextLine line = layout.lineAt(i);
            shown.append(layout.text().mid(line.textStart(), line.textLength()));
        }
    }
    return shown;
}

void PrintTextLayout::draw(QPainter &painter, QPointF origin) const
{
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        const QTextLayout &layout = *m_paragraphs[p];
        for (int i = 0; i < m_linesShown[p]; ++i)
            layout.lineAt(i).draw(&painter, origin);
    }
}
