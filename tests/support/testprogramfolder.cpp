/*
 * Keeps a temporary home for the program: books and user folders with a settings file beside them.
 * The constructor builds it through reset(), which a test can call again for a fresh start.
 * start() then makes an Application from the current places, store, prompts and import command, so
 * changes to those members belong before it.
 */
#include "testprogramfolder.h"

#include "application.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QSettings>

TestProgramFolder::TestProgramFolder()
{
    reset();
}

// Defined here because the unique_ptr members need the complete QSettings and SettingsStore types
// to delete them.
TestProgramFolder::~TestProgramFolder() = default;

void TestProgramFolder::reset()
{
    // The store goes before the QSettings it was built on, and both before the folder: QSettings
    // writes pending changes when destroyed and could put old settings back. References from
    // store() end here.
    m_store.reset();
    m_settings.reset();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.filePath(QStringLiteral("books")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("user")));
    m_settings = std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    m_store = std::make_unique<SettingsStore>(*m_settings);
    prompts = ScriptedPrompts();
    booksInstalled = false;
    importCommand = ImportCommand();
    importCommand.program = QStringLiteral(ORVALIS_IMPORT_COMMAND);
}

QString TestProgramFolder::copiesFolder() const
{
    return m_dir.filePath(QStringLiteral("user/copies"));
}

QString TestProgramFolder::bookPath(const QString &file) const
{
    return m_dir.filePath(QStringLiteral("books/") + file);
}

QString TestProgramFolder::importedFolder() const
{
    return m_dir.filePath(QStringLiteral("user/imported"));
}

QString TestProgramFolder::addedFolder() const
{
    return m_dir.filePath(QStringLiteral("user/added"));
}

QString TestProgramFolder::settingsPath() const
{
    return m_dir.filePath(QStringLiteral("orvalis.conf"));
}

BookPlaces TestProgramFolder::places() const
{
    BookPlaces places;
    places.userDataFolder = m_dir.filePath(QStringLiteral("user"));
    places.copiesFolder = copiesFolder();
    places.addedFolder = addedFolder();
    if (booksInstalled)
        places.systemFolders = { m_dir.filePath(QStringLiteral("books")) };
    else
        places.workingFolder = m_dir.filePath(QStringLiteral("books"));
    return places;
}

std::unique_ptr<Application> TestProgramFolder::start()
{
    auto app = std::make_unique<Application>(places(), *m_store, prompts);
    app->setImportCommand(importCommand);
    if (!app->StartApplication())
        return nullptr;
    return app;
}
