#pragma once

#include "books/datasource.h"

#include <QDialog>

class AnnotationHost;
class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;

// frmNoteSearch: finds the paragraphs whose notes contain a text, one after
// the other, in the main data source (so in query mode only among the query
// result), and selects the text in the note box.
//
// Opened without modal mode at the top right corner of the screen; it does
// not come back to the front by itself. It deletes itself when it closes:
// by "&Close", Esc, or after a failure of the search.
class NoteSearchWindow : public QDialog {
    Q_OBJECT
public:
    NoteSearchWindow(AnnotationHost &host, Prompts &prompts, QWidget *parent);

    // The buttons' indexes: 0 "Find &First", 1 "&Close", 2 "Find &Next",
    // 3 "Find &Previous".
    void cmdNoteSearchClick(int index);

private:
    void search(DataSource::Find direction);

    AnnotationHost &m_host;
    Prompts &m_prompts;
    QLabel *lblNoteSearch;
    QLineEdit *txtNoteSearch;
    QPushButton *cmdNoteSearch[4];
};
