#pragma once

#include <QString>

// The reader's display preferences: loaded at start-up, saved at exit,
// edited by the options dialog on a copy that is assigned back on OK.
struct DisplaySettings {
    QString FontName = QStringLiteral("Times New Roman");
    qint16 FontSize = 12; // whole points
    qint16 FontBold = 0; // -1 bold, 0 regular
    qint16 FontItalic = 0; // -1 italic, 0 upright
    // 1 to 10; every book replaces it by its own count when it opens.
    qint16 ParagraphsPerPage = 1;
    qint32 ForeColor = 16777215; // 0x00BBGGRR: white
    qint32 BackColor = 16711680; // blue
    qint16 NoteHeight = 500; // twips
    bool ViewNote = true;

    bool operator==(const DisplaySettings &) const = default;
};

// The font sizes a page can be shown in; a stored size outside them reads
// as the default 12, and a size chosen in the options dialog is kept inside.
constexpr int SmallestFontSize = 4;
constexpr int LargestFontSize = 144;
constexpr bool isUsableFontSize(qint64 points)
{
    return points >= SmallestFontSize && points <= LargestFontSize;
}

// The faces the program names come from Windows. Where one is missing its
// metric-compatible Liberation face stands in; stored settings keep the
// names as they are.
// metricCompatibleFace("Times New Roman") == "Liberation Serif";
// metricCompatibleFace("Georgia") is empty.
QString metricCompatibleFace(const QString &face);

// Colours are packed with red in the low byte: 0x00BBGGRR.
// packedColor(255, 128, 128) == 0x008080FF; blueOf(16711680) == 255.
constexpr int redOf(qint32 color)
{
    return color & 0xFF;
}
constexpr int greenOf(qint32 color)
{
    return (color >> 8) & 0xFF;
}
constexpr int blueOf(qint32 color)
{
    return (color >> 16) & 0xFF;
}
constexpr qint32 packedColor(int red, int green, int blue)
{
    return (blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF);
}
