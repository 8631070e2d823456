#pragma once

#include <QFontDatabase>
#include <QString>

// The face text named "Times New Roman" is drawn with: that face, or its
// metric twin where it is not installed.
inline QString timesNewRomanAsDrawn()
{
    for (const char *face : { "Times New Roman", "Liberation Serif" })
        if (QFontDatabase::hasFamily(QLatin1String(face)))
            return QLatin1String(face);
    return QStringLiteral("Times New Roman");
}
