#pragma once

#include <QString>

// The address that ends several failure messages. Set at build time
// (ORVALIS_SUPPORT_CONTACT); a "SupportContact" value in the settings store
// overrides it.
QString supportContact();
void setSupportContact(const QString &address);
