#pragma once

#include "books/booklibrary.h"
#include "importedbooks.h"
#include "scriptedprompts.h"

#include <QTemporaryDir>

#include <memory>

class Application;
class QSettings;
class SettingsStore;

// A temporary home for the program under test: a folder of books (the
// working folder), an empty user data folder, a settings store of its own
// and scripted answers to every prompt.
class TestProgramFolder {
public:
    TestProgramFolder();
    ~TestProgramFolder();

    // Empties the folders and the store, and forgets the prompts.
    void reset();

    QString bookPath(const QString &file) const;
    // Where the twins of Access books are kept: the user data folder's "imported".
    QString importedFolder() const;
    // Where the books the reader adds go: the user data folder's "added".
    QString addedFolder() const;
    QString settingsPath() const;
    BookPlaces places() const;
    SettingsStore &store() { return *m_store; }

    // Starts the program; null when it ended at start-up.
    std::unique_ptr<Application> start();

    ScriptedPrompts prompts;
    // The books folder as a system folder of installed books, in place of
    // the working folder; reset() clears it.
    bool booksInstalled = false;
    QString copiesFolder() const;
    // The build's orvalis-import, unless a test puts another in its place.
    ImportCommand importCommand;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SettingsStore> m_store;
};
