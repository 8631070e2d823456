#pragma once

#include "settings/bookmarktable.h"

#include <QDialog>

class DeactivationWatch;
class Prompts;
class QLineEdit;
class QListWidget;
class QPushButton;

// frmBookmarks: renames, deletes and goes to bookmarks, on a working copy of
// the table taken as it opens. Update and Delete change only the copy; Ok
// and Go to hand it back (accepted(), goToRequested()), Cancel drops it.
//
// None of its buttons is the default or the cancel button: Enter in the
// edit box runs Update, Esc does nothing. While it is open it comes back to
// the front whenever another window of the program is activated, until Ok,
// Cancel or Go to closes it. It deletes itself when it closes.
class BookmarkEditor : public QDialog {
    Q_OBJECT
public:
    BookmarkEditor(const BookmarkTable &bookmarks, Prompts &prompts, QWidget *parent);

    const BookmarkTable &workingCopy() const { return m_work; }
    // The reference of each slot's paragraph ("Genesis 2:12"), listed after
    // its text: "In the beginning — Genesis 1:1". An empty one lists the
    // text alone.
    void setReferences(const std::array<QString, BookmarkTable::SlotCount> &references);
    // The buttons' indexes: 0 Update, 1 Go to, 2 Delete, 3 Cancel, 4 Ok.
    void cmdBookmarkClick(int index);
    // Prompts shown while the editor is open go through its watch, so that
    // the editor does not take them for another window to come in front of.
    DeactivationWatch &watch() { return *m_watch; }

signals:
    void accepted(const BookmarkTable &bookmarks);
    // The editor closes right after the receiver has gone to the slot.
    void goToRequested(const BookmarkTable &bookmarks, int slot);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FillBookmarkList();
    int selectedLine() const; // -1 when no line is selected
    int selectedSlot() const;
    void onLineChosen(int line);
    void update();
    void goTo();
    void deleteSelected();
    void refuseWithoutSelection();
    void comeBackToFront();

    BookmarkTable m_work;
    std::vector<int> m_lineSlots; // the slot of each line of the list
    std::array<QString, BookmarkTable::SlotCount> m_references;
    Prompts &m_prompts;
    DeactivationWatch *m_watch;
    QListWidget *lstBookmark;
    QLineEdit *txtEditBookMark;
    QPushButton *cmdBookmark[5];
};
