#pragma once

#include "sourcebook.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sword {
class SWModule;
}

// One entry of a module keyed by verse, as its plain text.
struct SwordVerse {
    long index = 0; // the key's place in the module's versification
    int testament = 0;
    int book = 0;
    int chapter = 0;
    int verse = 0;
    // The last verse of a range that shares this entry (a linked verse,
    // "28-29"); 0 for a verse of its own.
    int lastVerse = 0;
    QByteArray text; // UTF-8, as the library's plain-text filters give it
};

// Reads the entries from index `first` to `last` (both included) of an open
// module keyed by verse, in order, leaving out empty ones and reading the
// verses linked to the one before (that share its entry) once; `progress` is told
// the index reached now and then.
void readSwordVerses(sword::SWModule &module, long first, long last,
    const std::function<void(SwordVerse &&)> &take, const std::function<void(long)> &progress);

// The same for the whole module `name`, shared out among `workers` child
// processes that each open the library on their own and read one stretch of
// the versification: the library's filters take most of an import's time
// and use one processor. `openModule` opens the library and the module in a
// child; `progress` is told 0-100. Nothing when a child could not be started
// or stopped without finishing (the caller then reads in this process, or
// says the module cannot be read).
struct SwordVerseRange {
    long first = 0;
    long last = 0;
};
std::optional<std::vector<SwordVerse>> readSwordVersesInWorkers(SwordVerseRange range, int workers,
    const std::function<sword::SWModule *()> &openModule, const ImportProgress &progress,
    bool *childFailed);
