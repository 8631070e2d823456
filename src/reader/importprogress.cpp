/*
 * Keeps a small window on screen that names the book being imported. showFor() fills in the text,
 * shows the window and records it in a file-wide pointer; finish() and the destructor clear that
 * pointer, so showing() does not hand out a deleted window.
 */
#include "importprogress.h"

#include "splashwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
ImportProgress *theProgress = nullptr;
}

ImportProgress::ImportProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("The Orvalis"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblImport"));
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("barImport"));
    bar->setRange(0, 0); // busy: how far an import has got is not known
    bar->setAccessibleName(QStringLiteral("Importing"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(bar);
    setMinimumWidth(360);
}

ImportProgress::~ImportProgress()
{
    // A later window may have taken the pointer over, and that one must stay registered.
    if (theProgress == this)
        theProgress = nullptr;
}

void ImportProgress::showFor(const QString &accessPath)
{
    const QString text = QStringLiteral("Importing %1...").arg(QFileInfo(accessPath).fileName());
    m_text->setText(text);
    setAccessibleName(text);
    if (const SplashWindow *splash = SplashWindow::showing())
        splash->keepClearOf(*this);
    show();
    raise();
    theProgress = this;
    // Pending events are handled here so the window can be painted before the caller goes on;
    // other slots may run inside this call.
    QCoreApplication::processEvents();
}

void ImportProgress::finish()
{
    hide();
    if (theProgress == this)
        theProgress = nullptr;
}

QString ImportProgress::text() const
{
    return m_text->text();
}

ImportProgress *ImportProgress::showing()
{
    return theProgress && theProgress->isVisible() ? theProgress : nullptr;
}
