/*
 * Puts the script fonts at the head of a font's family list, or takes them out again. Qt tries the
 * families in order for each character, so one that lacks Latin letters lets the chosen font
 * supply them.
 */
#include "scriptfonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QStringList scriptFamilies(ScriptStyle style)
{
    return style == ScriptStyle::Serif
        ? QStringList { QStringLiteral("Noto Serif Hebrew"), QStringLiteral("Noto Naskh Arabic") }
        : QStringList { QStringLiteral("Noto Sans Hebrew"), QStringLiteral("Noto Sans Arabic") };
}

QStringList chosenFamilies(const QFont &font)
{
    QStringList families
        = font.families().isEmpty() ? QStringList { font.family() } : font.families();
    // Families of both styles are removed, so applying withScriptFonts again, even with the other
    // style, replaces the earlier ones and does not pile them up.
    for (const ScriptStyle style : { ScriptStyle::Serif, ScriptStyle::Sans })
        for (const QString &family : scriptFamilies(style))
            families.removeAll(family);
    return families;
}

} // namespace

QFont withScriptFonts(const QFont &font, ScriptStyle style)
{
    QStringList families;
    // Only installed families are put in front.
    for (const QString &family : scriptFamilies(style))
        if (QFontDatabase::hasFamily(family))
            families.append(family);
    families += chosenFamilies(font);
    QFont scripted = font;
    scripted.setFamilies(families);
    return scripted;
}

QFont withoutScriptFonts(const QFont &font)
{
    QFont chosen = font;
    chosen.setFamilies(chosenFamilies(font));
    return chosen;
}
