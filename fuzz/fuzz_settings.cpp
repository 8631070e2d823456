// A settings file of any content, read as the program reads its own at
// start-up, then written back and read again: every value must come back as
// it was read, so a damaged file costs at most its damaged values.
#include "settings/appsettings.h"
#include "settings/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// A new name for every input: QSettings keeps files it has parsed and reads
// one again only when its size or time has changed, which two inputs of the
// same size written within a millisecond would not show.
QString settingsPath()
{
    static QTemporaryDir folder;
    static int count = 0;
    return folder.filePath(QStringLiteral("orvalis-%1.conf").arg(++count));
}

// A flag is true when it is not 0, and is written back as -1.
AppSettings withFlagsAsWritten(AppSettings settings)
{
    settings.display.FontBold = settings.display.FontBold ? -1 : 0;
    settings.display.FontItalic = settings.display.FontItalic ? -1 : 0;
    return settings;
}

AppSettings load(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    SettingsStore store(settings);
    AppSettings loaded;
    LoadSettings(store, loaded, 3);
    return loaded;
}

void print(const char *what, const AppSettings &s)
{
    const DisplaySettings &d = s.display;
    fprintf(stderr,
        "%s: font \"%s\" %d bold %d italic %d paragraphs %d fore %d back %d note %d view %d\n",
        what, qPrintable(d.FontName), int(d.FontSize), int(d.FontBold), int(d.FontItalic),
        int(d.ParagraphsPerPage), int(d.ForeColor), int(d.BackColor), int(d.NoteHeight),
        int(d.ViewNote));
    fprintf(stderr, "  community \"%s\"\n", qPrintable(s.CommunityName));
    for (int n = 0; n < BookmarkTable::SlotCount; ++n) {
        const BookmarkSlot &b = s.bookmarks.slot[size_t(n)];
        if (!b.isFree() || !b.bookName.isEmpty() || b.id || b.page || !b.databaseName.isEmpty())
            fprintf(stderr, "  bookmark %d \"%s\" %d \"%s\" \"%s\" %d\n", n, qPrintable(b.text),
                int(b.id), qPrintable(b.bookName), qPrintable(b.databaseName), int(b.page));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = settingsPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const AppSettings first = load(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        SettingsStore store(settings);
        if (!SaveSettings(store, first)) {
            fprintf(stderr, "the settings could not be written back: %s\n",
                qPrintable(store.errorText()));
            abort();
        }
    }
    const AppSettings second = load(path);
    QFile::remove(path);
    if (!(second == withFlagsAsWritten(first))) {
        fprintf(stderr, "the settings written back read differently\n");
        print("read", first);
        print("read back", second);
        abort();
    }
    return 0;
}
