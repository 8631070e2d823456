#include "dialogprompts.h"

#include "displaylook.h"
#include "settings/displaysettings.h"
#include "splashwindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>

#include <algorithm>

namespace {
const QString Title = QStringLiteral("The Orvalis");

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        break;
    }
    return QMessageBox::Question;
}

// Messages are composed with CR LF line breaks; Qt shows LF.
QString forDisplay(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

QWidget *DialogPrompts::owner() const
{
    // The window the user works in owns the box, so closing the box hands
    // activation back to it rather than to the main window behind it.
    QWidget *active = QApplication::activeWindow();
    return active ? active : m_parent;
}

void DialogPrompts::message(const QString &text, MessageIcon icon)
{
    titledMessage(Title, text, icon);
}

void DialogPrompts::titledMessage(const QString &title, const QString &text, MessageIcon icon)
{
    // While the splash window is up it owns the box, which goes in front of
    // it and beside it: the splash stays on top and would hide its text.
    SplashWindow *splash = SplashWindow::showing();
    QMessageBox box(
        boxIcon(icon), title, forDisplay(text), QMessageBox::Ok, splash ? splash : owner());
    if (splash)
        splash->keepClearOf(box);
    box.exec();
}

bool DialogPrompts::ask(const QString &text)
{
    return askWithDefault(text, true);
}

bool DialogPrompts::askDefaultNo(const QString &text)
{
    return askWithDefault(text, false);
}

bool DialogPrompts::askWithDefault(const QString &text, bool yesIsDefault)
{
    SplashWindow *splash = SplashWindow::showing();
    QMessageBox box(QMessageBox::Question, Title, forDisplay(text),
        QMessageBox::Yes | QMessageBox::No, splash ? splash : owner());
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    if (splash)
        splash->keepClearOf(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<FontChoice> DialogPrompts::chooseFont(const FontChoice &current)
{
    // The chooser opens on the face the page is drawn with, not on its
    // default when the named face is missing here.
    QFont font(displayFace(current.name));
    font.setPointSizeF(current.pointSize);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner(), Title);
    if (!ok)
        return std::nullopt;
    return FontChoice { chosenFace(chosen.family(), current.name), chosen.pointSizeF(),
        chosen.bold(), chosen.italic() };
}

std::optional<quint32> DialogPrompts::chooseColor(quint32 current)
{
    const QColor start(redOf(qint32(current)), greenOf(qint32(current)), blueOf(qint32(current)));
    const QColor chosen = QColorDialog::getColor(start, owner(), Title);
    if (!chosen.isValid())
        return std::nullopt;
    return quint32(packedColor(chosen.red(), chosen.green(), chosen.blue()));
}

std::optional<QString> DialogPrompts::saveFileName(
    const QString &caption, const QString &suggested, const QString &filter)
{
    // The program asks its own question before a file is replaced.
    const QString name = QFileDialog::getSaveFileName(
        owner(), caption, suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> DialogPrompts::openFileName(const QString &caption, const QString &filter)
{
    const QString name = QFileDialog::getOpenFileName(owner(), caption, QString(), filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> DialogPrompts::password(const QString &text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(
        owner(), QStringLiteral("The Orvalis"), text, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<SaveChoice> DialogPrompts::saveFileOfType(
    const QString &caption, const QString &suggested, const QStringList &filters)
{
    QString selected = filters.value(0);
    const QString name = QFileDialog::getSaveFileName(owner(), caption, suggested,
        filters.join(QStringLiteral(";;")), &selected, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return SaveChoice { name, std::max<qsizetype>(0, filters.indexOf(selected)) };
}

bool DialogPrompts::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, owner());
    return dialog.exec() == QDialog::Accepted;
}

void DialogPrompts::beep()
{
    QApplication::beep();
}
