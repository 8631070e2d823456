/*
 * Shows a progress dialog that is driven from outside: showFor() names the book, resets the bar
 * and brings the dialog to the front, and setPercent() moves the bar. It stops no import itself;
 * the button, Esc and closing the window all end in cancelRequested, and the owner hides the
 * dialog.
 */
#include "addbookprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

AddBookProgress::AddBookProgress(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddProgress"));
    setWindowTitle(QStringLiteral("Add a Book"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblAdding"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barAdding"));
    m_bar->setRange(0, 100);
    m_bar->setAccessibleName(QStringLiteral("Adding the book"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    connect(cancel, &QPushButton::clicked, this, &AddBookProgress::cancelRequested);
}

void AddBookProgress::showFor(const QString &what)
{
    const QString text = QStringLiteral("Adding %1...").arg(what);
    m_text->setText(text);
    setAccessibleName(text);
    // The same dialog serves one import after another, so the last one's value has to go.
    m_bar->setValue(0);
    show();
    raise();
    activateWindow();
}

void AddBookProgress::setPercent(int percent)
{
    m_bar->setValue(percent);
}

int AddBookProgress::percent() const
{
    return m_bar->value();
}

QString AddBookProgress::text() const
{
    return m_text->text();
}

// QDialog::reject is not called, so the dialog stays visible until its owner hides it.
void AddBookProgress::reject()
{
    emit cancelRequested();
}
