#include "benchbook.h"
#include "benchmarks.h"

#include "application.h"
#include "mainwindow.h"
#include "program/prompts.h"
#include "settings/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// Start-up of the whole program over a library of two copies of the bench
// book, to the first page shown: with "Open where I left off" on and the
// reader last in the second book, at paragraph 20,000, against the option
// off, which opens the first book at its start.
namespace {
class QuietPrompts final : public Prompts {
public:
    void message(const QString &, MessageIcon) override { }
    bool ask(const QString &) override { return true; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &) override { return false; }
    void beep() override { }
};
} // namespace

void startUp(benchmark::State &state, bool resume)
{
    ensureApplication();
    QTemporaryDir folder;
    for (const char *name : { "95a.mdb", "95b.mdb" }) {
        if (!QFile::copy(benchBookPath(), folder.filePath(QString::fromUtf8(name)))) {
            state.SkipWithError("the bench book could not be copied");
            return;
        }
    }
    BookPlaces places;
    places.workingFolder = folder.path();
    QSettings settings(folder.filePath(QStringLiteral("orvalis.conf")), QSettings::IniFormat);
    SettingsStore store(settings);
    store.setText(QStringLiteral("OpenWhereLeftOff"),
        resume ? QStringLiteral("True") : QStringLiteral("False"));
    store.setText(QStringLiteral("LastBook"), QStringLiteral("95b.mdb"));
    store.setText(QStringLiteral("ReadingPlaces"), QStringLiteral("20000\t95b.mdb"));
    store.sync();
    QuietPrompts prompts;
    for (auto _ : state) {
        Application app(places, store, prompts);
        if (!app.StartApplication()) {
            state.SkipWithError("the program did not start");
            return;
        }
        benchmark::DoNotOptimize(app.mainWindow()->windowTitle());
        state.PauseTiming();
        app.mainWindow()->hide();
        state.ResumeTiming();
    }
}
