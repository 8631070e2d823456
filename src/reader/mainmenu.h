#pragma once

#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

// The main window's menu bar. Actions carry the object names of their menu
// item arrays ("mnuPara(3)", "mnuBook(0)") so that tests and assistive
// technology find them the same way.
struct MainMenu {
    QMenu *file = nullptr;
    QAction *print = nullptr;
    QAction *exportText = nullptr;
    QAction *exit = nullptr;

    QMenu *edit = nullptr;
    QAction *copy = nullptr;
    QAction *copyWithReference = nullptr;

    QMenu *changeBook = nullptr;
    QList<QAction *> books; // mnuBook, one per book

    QMenu *view = nullptr;
    QAction *textWindow = nullptr;
    QAction *headersIndex = nullptr;
    QAction *noteWindow = nullptr;
    QList<QAction *> paragraphs; // mnuPara(1..10) at index 0..9
    QList<QAction *> fontSizes; // mnuFont(0..4)
    QAction *back = nullptr;
    QAction *forward = nullptr;

    QMenu *tools = nullptr;
    QAction *options = nullptr;
    QAction *findNote = nullptr;
    QAction *gotoPage = nullptr;
    QAction *searchAllBooks = nullptr;
    QAction *feastWizard = nullptr;

    QMenu *bookmark = nullptr;
    QAction *addBookmark = nullptr;
    QAction *editBookmarks = nullptr;

    QMenu *help = nullptr;
    QAction *otherSoftware = nullptr;
    QAction *about = nullptr;

    static MainMenu build(QMenuBar *bar);

    QAction *addBook(const QString &name);
    void renameBook(int index, const QString &name);
    QAction *paragraphsEntry(int count) const { return paragraphs.value(count - 1); }

    // The check marks of the menu item arrays: only the entry given is
    // checked (0 paragraphs, or an index past the end, checks none).
    void checkBook(int index) const;
    void checkParagraphs(int count) const;
    void checkFontSize(int entry) const;

    // Points sizes of the Font Size entries, in menu order.
    static int fontSizeOf(int entry);
};

// Takes from the push buttons in `controls` the access keys that a menu title
// of `menus` also has (Alt+F, Alt+H stay the menus').
void leaveSharedAccessKeysToTheMenus(const QMenuBar &menus, QWidget &controls);
