#pragma once

#include "bookimportrun.h"
#include "importedbooks.h"

#include <QObject>
#include <QPointer>

#include <optional>

class AddBookProgress;
class AddBookWindow;
class LibraryHost;
class Prompts;
class QAction;
class QMenu;
class QProcess;

// File, "Add a &Book..." and "Remove This Book...": turns a Bible module or
// a file into a book of the library's added folder, with orvalis-import in a
// child process, and moves an added book to the trash.
class BookAdder : public QObject {
    Q_OBJECT
public:
    BookAdder(
        LibraryHost &host, Prompts &prompts, ImportCommand command, QObject *parent = nullptr);
    ~BookAdder() override;

    // Puts the two entries into the File menu, before `before`.
    void attach(QMenu &file, QAction *before);

    void openWindow();
    // Adds the book of a source ("sword:NAME" or a file's path).
    void addSource(const QString &source);
    void chooseFile();
    void removeCurrentBook();

    AddBookWindow *window() const;
    AddBookProgress *progress() const;
    QAction *addCommand() const { return m_addCommand; }
    QAction *removeCommand() const { return m_removeCommand; }

signals:
    // A book has been added (or replaced) and opened; for tests.
    void bookAdded(int index);
    // An import has ended without a book (failed, cancelled, refused).
    void addingEnded();

private:
    void listModules();
    void startImport(const std::optional<QString> &password);
    void onImportFinished(const BookImportRun::Result &result);
    void putBookInPlace(const QString &report);
    void endAdding();
    QString sourceName() const;

    LibraryHost &m_host;
    Prompts &m_prompts;
    ImportCommand m_command;
    BookImportRun m_run;
    QPointer<AddBookWindow> m_window;
    QPointer<AddBookProgress> m_progress;
    QProcess *m_listing = nullptr;
    QAction *m_addCommand = nullptr;
    QAction *m_removeCommand = nullptr;

    // The import under way.
    QString m_source;
    QString m_target;
    bool m_replaces = false;
    std::optional<QString> m_password;
};
