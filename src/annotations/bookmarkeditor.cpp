/*
 * Edits a private copy of the bookmark table, m_work, through a list, a text box and five buttons.
 * FillBookmarkList rebuilds the list after each change and records in m_lineSlots which slot each
 * line stands for; the commands find their slot through that mapping. The copy leaves the editor
 * only with the signals of Ok and Go to, so Cancel drops the edits by sending nothing.
 */
#include "bookmarkeditor.h"

#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "program/prompts.h"
#include "settings/bookmarkrules.h"
#include "windowgeometry.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

BookmarkEditor::BookmarkEditor(const BookmarkTable &bookmarks, Prompts &prompts, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_work(bookmarks)
    , m_prompts(prompts)
    , m_watch(new DeactivationWatch(*this))
{
    setUpDialogWindow(
        *this, QStringLiteral("frmBookmarks"), QStringLiteral("Edit/Remove Bookmarks"), 7800, 4995);

    lstBookmark = new QListWidget(this);
    lstBookmark->setObjectName(QStringLiteral("lstBookmark"));
    lstBookmark->setAccessibleName(QStringLiteral("Bookmarks"));
    placeInTwips(*lstBookmark, 0, 0, 6615, 4155);

    struct Button {
        const char *caption;
        double top;
    };
    // The position in this array is the index that cmdBookmarkClick switches on, not the order on
    // screen: Cancel is 3 and Ok is 4, though Ok sits higher (1440 against 1920). The top given
    // for Update is not used.
    const Button buttons[5] = { { "&Update", 0 }, { "&Go to", 120 }, { "&Delete", 600 },
        { "&Cancel", 1920 }, { "&Ok", 1440 } };
    for (int i = 0; i < 5; ++i) {
        cmdBookmark[i] = captionedButton(
            this, QStringLiteral("cmdBookmark(%1)").arg(i), QString::fromUtf8(buttons[i].caption));
        // Update is placed further down, once the frame it belongs to exists.
        if (i > 0)
            placeInTwips(*cmdBookmark[i], 6720, buttons[i].top, 975, 350);
        connect(cmdBookmark[i], &QPushButton::clicked, this, [this, i] { cmdBookmarkClick(i); });
    }

    const QString frameCaption
        = QStringLiteral("Edit your bookmark (Click on the bookmark you wish to edit)");
    auto *frame = new QGroupBox(frameCaption, this);
    frame->setObjectName(QStringLiteral("famEditBookMark"));
    placeInTwips(*frame, 0, 4155, 7695, 735);
    txtEditBookMark = new QLineEdit(frame);
    txtEditBookMark->setObjectName(QStringLiteral("txtEditBookMark"));
    txtEditBookMark->setAccessibleName(frameCaption);
    placeInTwips(*txtEditBookMark, 120, 300, 6375, 315);
    // The new parent comes before the placing, because a child's position counts from its parent's
    // corner.
    cmdBookmark[0]->setParent(frame);
    placeInTwips(*cmdBookmark[0], 6600, 285, 975, 350);

    setTabOrder(lstBookmark, txtEditBookMark);
    setTabOrder(txtEditBookMark, cmdBookmark[0]);
    setTabOrder(cmdBookmark[0], cmdBookmark[1]);
    setTabOrder(cmdBookmark[1], cmdBookmark[2]);
    // Ok comes before Cancel here, following their places on screen and not their indexes.
    setTabOrder(cmdBookmark[2], cmdBookmark[4]);
    setTabOrder(cmdBookmark[4], cmdBookmark[3]);

    // A line selected by the mouse or the arrow keys is a Click of the list,
    // and so is a click on the line already selected, which selects nothing
    // new: it too refills the box and the caption.
    connect(lstBookmark, &QListWidget::itemSelectionChanged, this,
        [this] { onLineChosen(selectedLine()); });
    connect(lstBookmark, &QListWidget::itemClicked, this, [this] { onLineChosen(selectedLine()); });
    connect(lstBookmark, &QListWidget::itemDoubleClicked, this, [this] {
        if (lstBookmark->count() > 0)
            goTo();
    });
    // Enter in the box does the work of Update, then moves the focus to the list even if no line
    // was selected.
    connect(txtEditBookMark, &QLineEdit::returnPressed, this, [this] {
        update();
        lstBookmark->setFocus();
    });
    connect(
        m_watch, &DeactivationWatch::otherWindowActivated, this, &BookmarkEditor::comeBackToFront);

    CenterForm(*this);
    // Comes last because filling an empty list disables buttons, which must exist by then.
    FillBookmarkList();
}

// References are indexed by slot, not by list line, so they still fit after a deletion changes the
// lines. The refill also drops any selection.
void BookmarkEditor::setReferences(const std::array<QString, BookmarkTable::SlotCount> &references)
{
    m_references = references;
    FillBookmarkList();
}

void BookmarkEditor::FillBookmarkList()
{
    // Without the blocker, clearing the list could run onLineChosen while the rows and m_lineSlots
    // do not match.
    const QSignalBlocker quiet(lstBookmark);
    lstBookmark->clear();
    m_lineSlots = Bookmarks::usedSlots(m_work);
    for (int slot : m_lineSlots) {
        const QString &reference = m_references[size_t(slot)];
        const QString &text = m_work.slot[size_t(slot)].text;
        lstBookmark->addItem(reference.isEmpty() ? text : text + QStringLiteral(" — ") + reference);
    }
    // Every refill ends with no line selected, so a second Delete cannot fall on a neighbouring
    // bookmark.
    lstBookmark->setCurrentRow(-1);
    // Once the list is empty these stay off while the editor is open.
    if (lstBookmark->count() == 0) {
        // Update, Go to and Delete. Ok stays on, so a table emptied here can still be accepted.
        for (int i : { 0, 1, 2 })
            cmdBookmark[i]->setEnabled(false);
    }
}

int BookmarkEditor::selectedLine() const
{
    const QList<QListWidgetItem *> selected = lstBookmark->selectedItems();
    return selected.isEmpty() ? -1 : lstBookmark->row(selected.first());
}

// Gives -1 when no line is selected; callers must test for that before indexing the table.
int BookmarkEditor::selectedSlot() const
{
    const int line = selectedLine();
    return line < 0 || line >= int(m_lineSlots.size()) ? -1 : m_lineSlots[size_t(line)];
}

// The box gets the slot's bare text, not the line's, which may have a reference appended that
// Update would then store.
void BookmarkEditor::onLineChosen(int line)
{
    if (line < 0 || line >= int(m_lineSlots.size()))
        return;
    const BookmarkSlot &slot = m_work.slot[size_t(m_lineSlots[size_t(line)])];
    txtEditBookMark->setText(slot.text);
    txtEditBookMark->selectAll();
    setWindowTitle(Bookmarks::listCaption(slot));
}

void BookmarkEditor::cmdBookmarkClick(int index)
{
    switch (index) {
    case 0:
        update();
        break;
    case 1:
        goTo();
        break;
    case 2:
        deleteSelected();
        break;
    case 3:
        reject();
        break;
    case 4:
        // This signal carries the table and is not QDialog's own accepted(), which accept() sends
        // afterwards without one.
        emit accepted(m_work);
        accept();
        break;
    }
}

// Hides QWidget::update(): inside this class a plain update() stores the box's text and does not
// ask for a repaint. With no line selected it leaves the box as it is.
void BookmarkEditor::update()
{
    const int slot = selectedSlot();
    if (slot < 0)
        return;
    m_work.slot[size_t(slot)].text = txtEditBookMark->text(); // untrimmed
    txtEditBookMark->clear();
    FillBookmarkList();
}

void BookmarkEditor::refuseWithoutSelection()
{
    m_watch->whilePrompting([this] {
        m_prompts.titledMessage(QStringLiteral("Select Bookmark Please"),
            QStringLiteral("Please select a bookmark to delete by clicking on it once."),
            MessageIcon::Exclamation);
    });
}

void BookmarkEditor::goTo()
{
    const int slot = selectedSlot();
    if (slot < 0) {
        refuseWithoutSelection();
        return;
    }
    // Sent before accept() because the opener's handler still uses this editor's watch while it
    // looks for the paragraph. The whole working table goes along, so earlier edits are kept as
    // with Ok.
    emit goToRequested(m_work, slot);
    accept();
}

void BookmarkEditor::deleteSelected()
{
    const int slot = selectedSlot();
    if (slot < 0) {
        refuseWithoutSelection();
        return;
    }
    // Changes only the working copy; Cancel still brings the bookmark back.
    Bookmarks::remove(m_work, slot);
    FillBookmarkList();
}

void BookmarkEditor::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Esc does not close the editor.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key here keeps it from QDialog, which would reject the dialog and lose the
        // edits.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BookmarkEditor::comeBackToFront()
{
    raise();
    activateWindow();
}
