#pragma once

#include "sourcebook.h"

#include <QString>

#include <vector>

// The Bible modules, commentaries and books of the SWORD library installed on
// this computer, where the library itself finds them (/usr/share/sword,
// ~/.sword, SWORD_PATH).
struct SwordModuleInfo {
    QString name; // engKJV2006eb
    QString description; // King James Version
    QString language; // en
    QString type; // Bible, Commentary or Book
    bool locked = false; // needs an unlock key that is not there
};

std::vector<SwordModuleInfo> listSwordModules();

// Reads the module `name` as a book: for a Bible, one paragraph per verse in
// the module's own versification and order, its body the verse number, a
// blank and the verse's plain text (notes, Strong's numbers, morphology and
// cross references left out by the library's own filters), "Book Chapter" as
// the section on the first verse of each chapter (book names in the module's
// language where the library has a locale for it, else English); empty
// verses left out. For a commentary, lexicon or general book, one paragraph
// per entry with its key as the section. The book's name is the module's
// description; pages are left for the layout. False with *error one line for
// the user ("no SWORD module of that name is installed") when it cannot.
bool readSword(
    const QString &name, SourceBook *book, const ImportProgress &progress, QString *error);
