/*
 * Moves the settings between an AppSettings and a text store, one key per value. LoadSettings()
 * reads numbers and switches through small parsers that give a fallback for text they cannot use,
 * so a damaged entry costs only that one setting. SaveSettings() writes the values as text and
 * then syncs the store. The bookmarks also have their own pair of functions with the same slot
 * keys, so they can be saved without writing the other settings. metricCompatibleFace() stands
 * apart and only maps font names.
 */
#include "settings/appsettings.h"

#include "program/supportcontact.h"
#include "settings/settingsstore.h"

#include <cmath>

namespace {
const QString FixedTableText = QStringLiteral("FixedTable");

// The slot number follows the prefix without padding: slot 7 of "BookMarkID" is "BookMarkID7".
// Loading and saving both build their slot keys here.
QString slotKey(const char *prefix, int slot)
{
    return QLatin1String(prefix) + QString::number(slot);
}

// An absent key reads as empty text, which toShort() refuses just as it does a number out of
// range, so both end in the fallback.
qint16 readInt16(const SettingsStore &store, const QString &key, qint16 fallback)
{
    bool ok = false;
    const qint16 value = store.text(key, QString()).toShort(&ok);
    return ok ? value : fallback;
}

qint32 readInt32(const SettingsStore &store, const QString &key, qint32 fallback)
{
    bool ok = false;
    const qint32 value = store.text(key, QString()).toInt(&ok);
    return ok ? value : fallback;
}

// Words are tried first, then a number. An empty text is neither and gives the fallback; so does a
// number that is not finite.
bool readBool(const SettingsStore &store, const QString &key, bool fallback)
{
    const QString text = store.text(key, QString()).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? number != 0 : fallback;
}

// Any nonzero flag is written as -1, so a 1 held in memory comes back from the store as -1.
QString flagText(qint16 flag)
{
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

// Writes free slots too, so that a deleted bookmark's old text is overwritten instead of coming
// back at the next load. Syncing is left to the caller.
void writeBookmarkKeys(SettingsStore &store, const BookmarkTable &bookmarks)
{
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        const BookmarkSlot &slot = bookmarks.slot[n];
        store.setText(slotKey("BookMarkText", n), slot.text);
        store.setText(slotKey("BookMarkBook", n), slot.bookName);
        store.setText(slotKey("BookMarkID", n), QString::number(slot.id));
        store.setText(slotKey("BookMarkDataBaseName", n), slot.databaseName);
        store.setText(slotKey("BookMarkPage", n), QString::number(slot.page));
    }
}
}

// The face is compared whole, letter case aside; an empty result means that the table has no
// substitute for it.
QString metricCompatibleFace(const QString &face)
{
    static const struct {
        const char *design;
        const char *liberation;
    } faces[] = {
        { "Times New Roman", "Liberation Serif" },
        { "Arial", "Liberation Sans" },
        { "MS Sans Serif", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
    };
    for (const auto &pair : faces) {
        if (face.compare(QLatin1String(pair.design), Qt::CaseInsensitive) == 0)
            return QLatin1String(pair.liberation);
    }
    return QString();
}

void LoadSettings(SettingsStore &store, AppSettings &settings, qint16 paragraphsPerPageDefault)
{
    // Fallbacks come from a fresh DisplaySettings, not from what settings held before the call, so
    // loading replaces old values even where a key is absent.
    const DisplaySettings defaults;
    DisplaySettings &display = settings.display;
    display.FontName = store.text(QStringLiteral("FontName"), defaults.FontName);
    display.FontSize = readInt16(store, QStringLiteral("FontSize"), defaults.FontSize);
    // A size can fit 16 bits and still be unusable, so it is checked once more after parsing.
    if (!isUsableFontSize(display.FontSize))
        display.FontSize = defaults.FontSize;
    display.FontBold = readInt16(store, QStringLiteral("FontBold"), defaults.FontBold);
    display.FontItalic = readInt16(store, QStringLiteral("FontItalic"), defaults.FontItalic);
    display.ParagraphsPerPage
        = readInt16(store, QStringLiteral("ParagraphsPerPage"), paragraphsPerPageDefault);
    display.ForeColor = readInt32(store, QStringLiteral("Forecolor"), defaults.ForeColor);
    display.BackColor = readInt32(store, QStringLiteral("BackColor"), defaults.BackColor);
    display.NoteHeight = readInt16(store, QStringLiteral("NoteHeight"), defaults.NoteHeight);
    display.ViewNote = readBool(store, QStringLiteral("ViewNote"), defaults.ViewNote);
    settings.CommunityName = store.text(QStringLiteral("CommunityName"), defaultCommunityName());
    settings.feastDates = store.text(QStringLiteral("FeastDates"), QString())
                              .trimmed()
                              .compare(FixedTableText, Qt::CaseInsensitive)
            == 0
        ? FeastDates::FixedTable
        : FeastDates::Observed;

    LoadBookmarks(store, settings.bookmarks);
    settings.OpenWhereLeftOff = readBool(store, QStringLiteral("OpenWhereLeftOff"), true);
    settings.IgnoreAccents = readBool(store, QStringLiteral("IgnoreAccents"), false);
    settings.readingPlaces.lastBook = store.text(QStringLiteral("LastBook"), QString());
    settings.readingPlaces.idByBook
        = ReadingPlaces::parsePlaces(store.text(QStringLiteral("ReadingPlaces"), QString()));

    // The only value not put into settings; with no such key an empty text is passed on.
    setSupportContact(store.text(QStringLiteral("SupportContact"), QString()));
}

bool SaveSettings(SettingsStore &store, const AppSettings &settings)
{
    const DisplaySettings &display = settings.display;
    store.setText(QStringLiteral("ForeColor"), QString::number(display.ForeColor));
    store.setText(QStringLiteral("BackColor"), QString::number(display.BackColor));
    store.setText(QStringLiteral("FontName"), display.FontName);
    store.setText(QStringLiteral("FontSize"), QString::number(display.FontSize));
    store.setText(QStringLiteral("FontBold"), flagText(display.FontBold));
    store.setText(QStringLiteral("FontItalic"), flagText(display.FontItalic));
    store.setText(QStringLiteral("ParagraphsPerPage"), QString::number(display.ParagraphsPerPage));
    store.setText(QStringLiteral("NoteHeight"), QString::number(display.NoteHeight));
    store.setText(QStringLiteral("ViewNote"),
        display.ViewNote ? QStringLiteral("True") : QStringLiteral("False"));
    store.setText(QStringLiteral("Communityname"), settings.CommunityName);
    store.setText(QStringLiteral("FeastDates"),
        settings.feastDates == FeastDates::FixedTable ? FixedTableText
                                                      : QStringLiteral("Observed"));

    writeBookmarkKeys(store, settings.bookmarks);
    store.setText(QStringLiteral("OpenWhereLeftOff"),
        settings.OpenWhereLeftOff ? QStringLiteral("True") : QStringLiteral("False"));
    store.setText(QStringLiteral("IgnoreAccents"),
        settings.IgnoreAccents ? QStringLiteral("True") : QStringLiteral("False"));
    store.setText(QStringLiteral("LastBook"), settings.readingPlaces.lastBook);
    store.setText(QStringLiteral("ReadingPlaces"), settings.readingPlaces.placesText());
    // The result of the whole save rests on this call alone.
    return store.sync();
}

void LoadBookmarks(const SettingsStore &store, BookmarkTable &bookmarks)
{
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        BookmarkSlot &slot = bookmarks.slot[n];
        slot.text = store.text(slotKey("BookMarkText", n), QString());
        slot.bookName = store.text(slotKey("BookMarkBook", n), QString());
        // An ID that does not fit 16 bits loads as 0, while the slot's texts are kept.
        slot.id = readInt16(store, slotKey("BookMarkID", n), 0);
        slot.databaseName = store.text(slotKey("BookMarkDataBaseName", n), QString());
        slot.page = readInt16(store, slotKey("BookMarkPage", n), 0);
    }
}

bool SaveBookmarks(SettingsStore &store, const BookmarkTable &bookmarks)
{
    writeBookmarkKeys(store, bookmarks);
    return store.sync();
}
