/*
 * Lists Bible modules in a sortable table and turns the reader's choice into a signal,
 * moduleChosen or fileRequested. The owner fills the list later through showModules() or
 * showNoModules(); until then a status line says that the search is on. Whether Add is enabled
 * depends on m_busy and the current row, so whatever changes either one ends in updateButtons().
 */
#include "addbookwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

AddBookWindow::AddBookWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddBook"));
    setWindowTitle(QStringLiteral("Add a Book"));
    // Closing deletes the window, so an owner that keeps a pointer to it needs one that clears
    // itself, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *caption = new QLabel(QStringLiteral("&Bible modules on this computer:"), this);
    caption->setObjectName(QStringLiteral("lblModules"));
    m_modules = new QTreeWidget(this);
    m_modules->setObjectName(QStringLiteral("lstModules"));
    m_modules->setAccessibleName(QStringLiteral("Bible modules on this computer"));
    m_modules->setHeaderLabels(
        { QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Language") });
    m_modules->setRootIsDecorated(false);
    m_modules->setUniformRowHeights(true);
    m_modules->setSortingEnabled(true);
    m_modules->sortByColumn(0, Qt::AscendingOrder);
    // The description column, not the last one, takes up the spare width; showModules() fits the
    // other two to their contents.
    m_modules->header()->setStretchLastSection(false);
    m_modules->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    caption->setBuddy(m_modules);
    m_status = new QLabel(QStringLiteral("Looking for Bible modules..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_add->setAccessibleName(QStringLiteral("Add the module chosen"));
    m_add->setDefault(true);
    m_chooseFile = new QPushButton(QStringLiteral("Choose a File..."), this);
    m_chooseFile->setObjectName(QStringLiteral("cmdChooseFile"));
    m_chooseFile->setAccessibleName(QStringLiteral("Choose a File..."));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(QStringLiteral("Close"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chooseFile);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_modules, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(m_add, &QPushButton::clicked, this, &AddBookWindow::addSelected);
    // Activating a row does not go through the Add button, so the button being disabled does not
    // stop it; addSelected() has to check m_busy itself.
    connect(m_modules, &QTreeWidget::itemActivated, this, &AddBookWindow::addSelected);
    connect(m_modules, &QTreeWidget::itemSelectionChanged, this, &AddBookWindow::updateButtons);
    connect(m_chooseFile, &QPushButton::clicked, this, &AddBookWindow::fileRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The list is still empty, so this disables Add from the start.
    updateButtons();
}

void AddBookWindow::showModules(const std::vector<SwordModule> &modules)
{
    m_modules->clear();
    for (const SwordModule &module : modules) {
        auto *item
            = new QTreeWidgetItem(m_modules, { module.name, module.description, module.language });
        // addSelected() reads the name from here, not from the text shown in the column.
        item->setData(0, Qt::UserRole, module.name);
        // A locked module can still be chosen; the tooltip on its description is the only
        // difference.
        if (module.locked)
            item->setToolTip(1, QStringLiteral("Locked: it needs an unlock key"));
    }
    m_modules->resizeColumnToContents(0);
    m_modules->resizeColumnToContents(2);
    if (modules.empty()) {
        m_status->setText(QStringLiteral("No Bible modules are installed on this computer."));
        m_status->show();
    } else {
        m_status->hide();
        // Sorting is on while the rows go in, so row 0 is the first by the sorted column and need
        // not be modules[0].
        m_modules->setCurrentItem(m_modules->topLevelItem(0));
    }
    updateButtons();
}

void AddBookWindow::showNoModules(const QString &why)
{
    // Without rows there is no current item, so updateButtons() below disables Add, while a file
    // can still be chosen.
    m_modules->clear();
    m_status->setText(QStringLiteral("The Bible modules cannot be listed: ") + why);
    m_status->show();
    updateButtons();
}

void AddBookWindow::setBusy(bool busy)
{
    // Set before updateButtons(), which reads it. The list itself stays enabled, so rows can still
    // be selected while an import runs.
    m_busy = busy;
    m_chooseFile->setEnabled(!busy);
    updateButtons();
}

void AddBookWindow::addSelected()
{
    const QTreeWidgetItem *item = m_modules->currentItem();
    if (m_busy || !item)
        return;
    emit moduleChosen(item->data(0, Qt::UserRole).toString());
}

void AddBookWindow::updateButtons()
{
    m_add->setEnabled(!m_busy && m_modules->currentItem());
}
