/*
 * Splits the importer's module listing into records in one pass, keeping the order of its lines.
 */
#include "swordmodules.h"

#include <QList>

std::vector<SwordModule> parseSwordModules(const QByteArray &listing)
{
    std::vector<SwordModule> modules;
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        SwordModule module;
        // value() gives an empty array past the end, so short lines need no length check:
        // "KJV\tKing James" leaves language and type empty and locked false.
        module.name = QString::fromUtf8(fields.value(0)).trimmed();
        if (module.name.isEmpty())
            continue;
        module.description = QString::fromUtf8(fields.value(1)).trimmed();
        module.language = QString::fromUtf8(fields.value(2)).trimmed();
        module.type = QString::fromUtf8(fields.value(3)).trimmed();
        module.locked = fields.value(4).trimmed() == "1";
        modules.push_back(module);
    }
    return modules;
}
