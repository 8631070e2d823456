#pragma once

#include "swordmodules.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Add a Book": the Bible modules found on this computer, to add one, and
// "Choose a File..." for a text, Markdown or HTML file (and the documents
// the importer reads). The window only offers; the import is run by its owner.
class AddBookWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddBookWindow(QWidget *parent = nullptr);

    void showModules(const std::vector<SwordModule> &modules);
    // The modules cannot be listed (no importer, no SWORD library): why.
    void showNoModules(const QString &why);
    // While a book is being added the window offers nothing else.
    void setBusy(bool busy);

signals:
    void moduleChosen(const QString &name);
    void fileRequested();

private:
    void addSelected();
    void updateButtons();

    QLabel *m_status;
    QTreeWidget *m_modules;
    QPushButton *m_add;
    QPushButton *m_chooseFile;
    bool m_busy = false;
};
