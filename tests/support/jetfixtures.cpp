/*
 * A folder counts as present only if nwind.mdb is in it; otherwise jetFixtureFolder() returns an
 * empty string, on which the header's macro skips the test with the reason built here.
 */
#include "jetfixtures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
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

const char *jetFixturesAbsentReason()
{
    // Built on the first call and kept for the whole run, so the pointer returned stays valid.
    static const QByteArray reason = [] {
        const QString shared = qEnvironmentVariable("ORVALIS_SHARED_DIR");
        const QByteArray where = shared.isEmpty()
            ? QByteArray("ORVALIS_SHARED_DIR is not set")
            : QFile::encodeName(QDir::cleanPath(shared + QStringLiteral("/jet-fixtures")));
        return "the shared Access fixtures are not here (" + where + ")";
    }();
    return reason.constData();
}
