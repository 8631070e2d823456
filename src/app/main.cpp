#include "application.h"
#include "dialogprompts.h"
#include "settingsstore.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvalis"));
    QApplication::setApplicationVersion(QStringLiteral(ORVALIS_VERSION));

    const std::unique_ptr<QSettings> settings = SettingsStore::openUserSettings();
    SettingsStore store(*settings);
    DialogPrompts prompts;
    Application orvalis(BookPlaces::standard(), store, prompts);
    if (!orvalis.StartApplication())
        return 1;
    return QApplication::exec();
}
