#include "notes/noterules.h"

namespace {
const QString OneBlank = QStringLiteral(" ");
}

QString noteBoxTextAfterLeaving(const QString &boxText)
{
    return boxText.isEmpty() ? OneBlank : boxText;
}

std::optional<QString> noteToStore(const QString &stored, const QString &boxText)
{
    const QString wanted = noteBoxTextAfterLeaving(boxText);
    const bool storedIsEmpty = stored.isEmpty() || stored == OneBlank;
    if (wanted == stored || (wanted == OneBlank && storedIsEmpty))
        return std::nullopt;
    return wanted;
}

bool isNoNote(const QString &note)
{
    return note.size() <= 1;
}
