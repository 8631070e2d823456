/*
 * Holds one address for the whole process, starting from the build-time value; a blank replacement
 * is ignored, so it stays in force.
 */
#include "program/supportcontact.h"

namespace {
QString &contact()
{
    static QString address = QStringLiteral(ORVALIS_SUPPORT_CONTACT);
    return address;
}
}

QString supportContact()
{
    return contact();
}

void setSupportContact(const QString &address)
{
    if (!address.trimmed().isEmpty())
        contact() = address.trimmed();
}
