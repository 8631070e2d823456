#pragma once

#include "feast/feastdates.h"
#include "reading/readingplaces.h"
#include "settings/bookmarktable.h"
#include "settings/displaysettings.h"

#include <QString>

class SettingsStore;

// The Feast community offered when none has been saved; it ends in a blank
// so that the user only types the place.
inline QString defaultCommunityName()
{
    return QStringLiteral("The Local Spiritual Assembly of the Bahá'ís of ");
}

// Everything the program keeps between runs.
struct AppSettings {
    DisplaySettings display;
    QString CommunityName = defaultCommunityName();
    // "FeastDates": "Observed" (the default) or "FixedTable".
    FeastDates feastDates = FeastDates::Observed;
    BookmarkTable bookmarks;
    // Tools, "&Options...": "Open where I left off" ("OpenWhereLeftOff",
    // on unless "False") and "Ignore accents and vowel marks when finding"
    // ("IgnoreAccents", off unless "True").
    bool OpenWhereLeftOff = true;
    bool IgnoreAccents = false;
    ReadingPlaces readingPlaces;

    bool operator==(const AppSettings &) const = default;
};

// Fills settings from the store; an absent key gives its default.
// paragraphsPerPageDefault is book 0's SectionsToShow at the time of reading.
//
// Numbers are decimal text that must fit the field, blanks around allowed:
//   "14" -> 14, " -1 " -> -1, "40000" in FontSize -> 12 (the default),
//   "12.5" or "abc" -> the default; an absent or invalid bookmark ID or page
//   -> 0.
// ViewNote accepts a word in any case or a number:
//   "True", "TRUE" -> true; "false" -> false; "0" -> false; "-1", "2" -> true;
//   anything else -> true (the default).
// FeastDates reads "FixedTable" in any case as the fixed table; anything
// else, or no key, as the dates observed since 2015.
// An optional "SupportContact" key, never written by the program, replaces
// the support address of the failure messages.
void LoadSettings(SettingsStore &store, AppSettings &settings, qint16 paragraphsPerPageDefault);

// Writes every setting and all 41 bookmark slots, free ones as empty text
// and "0", then writes the store out. FontBold/FontItalic go out as "-1" or
// "0", ViewNote as "True" or "False", other numbers as decimal text.
// False when the store could not be written (store.errorText() says why).
// The caller lets pending window events run afterwards.
bool SaveSettings(SettingsStore &store, const AppSettings &settings);

// The 41 bookmark slots alone, in the same keys and forms as above. Writing
// them goes out to disk at once (store.sync()); false when it could not.
void LoadBookmarks(const SettingsStore &store, BookmarkTable &bookmarks);
bool SaveBookmarks(SettingsStore &store, const BookmarkTable &bookmarks);
