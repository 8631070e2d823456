/*
 * Builds the whole box in its constructor: the frame first, then three centred labels and the
 * close button, placed in twips inside a frame of 4800 by 2400. The button and the watch on other
 * windows both end in QDialog::reject, and the frame set up by setUpDialogWindow deletes the box
 * when it closes. The box must therefore be created with new, and a plain pointer to it dangles
 * after closing.
 */
#include "aboutbox.h"

#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "displaylook.h"
#include "windowgeometry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel *label(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(objectName);
    shown->setAccessibleName(text);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    return shown;
}

// Empty when the program has not been given a version (a test, a tool).
QString versionLine()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString() : QStringLiteral("Version ") + version;
}
} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setUpDialogWindow(*this, QStringLiteral("frmAbout"), QStringLiteral("About..."), 4800, 2400);

    lblTitle = label(this, QStringLiteral("lblTitle"),
        QStringLiteral("The Orvalis") + QStringLiteral(": ") + QStringLiteral("Study Tool"));
    QFont titleFont = displayFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSizeF(15.75);
    lblTitle->setFont(titleFont);
    QPalette blue = lblTitle->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblTitle->setPalette(blue);
    placeInTwips(*lblTitle, 120, 120, 4560, 495);

    lblVersion = label(this, QStringLiteral("lblVersion"), versionLine());
    // Without a version the label is hidden, so no empty line is announced, and the description
    // below keeps its fixed place.
    lblVersion->setVisible(!lblVersion->text().isEmpty());
    placeInTwips(*lblVersion, 120, 720, 4560, 285);

    lblDescription = label(this, QStringLiteral("lblDescription"),
        QStringLiteral("Read books of scripture a page at a time, find words and "
                       "keep notes and bookmarks, and prepare the readings for a "
                       "Feast."));
    placeInTwips(*lblDescription, 120, 1080, 4560, 630);

    cmdClose = captionedButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    placeInTwips(*cmdClose, 3615, 1905, 1065, 375);
    // Named as the default outright, because the frame turns auto-default off: otherwise Enter
    // would do nothing once the focus had left the button.
    cmdClose->setDefault(true);
    cmdClose->setFocus();
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The watch makes itself a child of the box and goes with it.
    auto *watch = new DeactivationWatch(*this);
    connect(watch, &DeactivationWatch::otherWindowActivated, this, &QDialog::reject);

    CenterForm(*this);
}
