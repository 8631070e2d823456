#include "jetfixtures.h"

#include <QFileInfo>

QString jetFixtureFolder()
{
    const QString shared = qEnvironmentVariable("ORVALIS_SHARED_DIR");
    const QString folder = shared + QStringLiteral("/jet-fixtures");
    return !shared.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/nwind.mdb"))
        ? folder
        : QString();
}

QString jetFixture(const QString &name)
{
    return jetFixtureFolder() + u'/' + name;
}
