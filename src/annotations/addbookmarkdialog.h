#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// frmAddBookMark: asks for the description of a bookmark on the current
// paragraph. It does not add anything itself: "&Ok" hands the box's text to
// whoever opened it, which closes the dialog once the bookmark is added (or
// keeps it open after a refusal). Shown without modal mode, centred; it
// deletes itself when it closes. Its opener keeps the caption on the row
// that Ok would bookmark.
class AddBookmarkDialog : public QDialog {
    Q_OBJECT
public:
    // caption: see Bookmarks::addCaption.
    AddBookmarkDialog(const QString &caption, QWidget *parent);

    QString description() const;
    // The window's caption and its accessible name.
    void setCaption(const QString &caption);

signals:
    void addRequested(const QString &description);

private:
    QLineEdit *txtAddBookMark;
    QPushButton *cmdAddBookMark[2];
};
