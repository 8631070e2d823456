#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A Bible module (or commentary, or general book) installed on this computer,
// as `orvalis-import --list-sword` lists it.
struct SwordModule {
    QString name; // "KJV", imported as "sword:KJV"
    QString description; // "King James Version (1769) with Strongs Numbers"
    QString language; // "en"
    QString type; // "Bible", "Commentary" or "Book"
    bool locked = false; // needs an unlock key: the importer refuses it
};

// One module per line, tab-separated: NAME, DESCRIPTION, LANGUAGE, TYPE, LOCKED.
//   "KJV\tKing James Version\ten\tBible\t0" -> { "KJV", "King James Version", "en", "Bible", false
//   }
// A line without a name is skipped; fields that are missing stay empty.
std::vector<SwordModule> parseSwordModules(const QByteArray &listing);
