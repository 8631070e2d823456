/*
 * Answers help and version requests on the terminal, or else builds the application and runs its
 * event loop. The objects in main() are destroyed in reverse order, so the settings, store and
 * prompts outlive the Application that refers to them.
 */
#include "application.h"
#include "dialogprompts.h"
#include "imagepluginswarmup.h"
#include "program/commandline.h"
#include "programidentity.h"
#include "settings/settingsstore.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>

namespace {

// Runs before any Qt application object exists, hence the conversion straight from argv, program
// name included.
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// --help and --version answer on the terminal without opening a display.
int answerOnTheTerminal(CommandLineRequest request, int argc, char *argv[])
{
    QCoreApplication terminal(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvalis"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVALIS_VERSION));
    std::fputs(commandLineAnswer(request).toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLineRequest request = readCommandLine(argumentsOf(argc, argv));
    if (request != CommandLineRequest::Run)
        return answerOnTheTerminal(request, argc, argv);

    QApplication app(argc, argv);
    // Its destructor waits for the loading thread, and declared after app it does so while
    // QApplication still exists.
    const ImagePluginsWarmUp imagePlugins;
    nameProgram(QStringLiteral(ORVALIS_VERSION));

    const std::unique_ptr<QSettings> settings = SettingsStore::openUserSettings();
    SettingsStore store(*settings);
    DialogPrompts prompts;
    Application orvalis(BookPlaces::standard(), store, prompts);
    // On failure the event loop is not entered and the exit code is 1.
    if (!orvalis.StartApplication())
        return 1;
    return QApplication::exec();
}
