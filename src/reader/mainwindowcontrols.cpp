#include "mainwindow.h"

#include "clientarea.h"
#include "notesplitter.h"
#include "pagebox.h"
#include "pagekeys.h"
#include "recordbuttons.h"
#include "windowgeometry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

// The frame's controls: their object and accessible names, captions and
// design places in twips, apart from what the frame does with them.
void MainWindow::buildControls()
{
    m_client = new ClientArea(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAccessibleName(QStringLiteral("The Orvalis"));
    setCentralWidget(m_client);
    auto place = [this](QWidget *w, double x, double y, double width, double height) {
        w->setGeometry(toPixels(*this, x), toPixels(*this, y), toPixels(*this, width),
            toPixels(*this, height));
    };
    // The tool frames keep their design sizes, so their captions use the
    // small dialog font those sizes were made for. It is set before their
    // controls are made, which take it as they are made: set afterwards, it
    // would reach each of them as a change (a combo box makes its list then).
    auto smallFont = [](QWidget *control) {
        QFont font = control->font();
        font.setPointSize(8);
        control->setFont(font);
    };
    auto frame = [&](const QString &name, const QString &title, double x, double width) {
        auto *box = new QGroupBox(title, m_client);
        smallFont(box);
        box->setObjectName(name);
        box->setAccessibleName(title);
        place(box, x, 2205, width, 1095);
        return box;
    };
    auto button = [&](QWidget *parent, const QString &name, const QString &text) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setAccessibleName(QString(text).remove(u'&'));
        return b;
    };

    famTextToLookFor
        = frame(QStringLiteral("famTextToLookFor"), QStringLiteral("Text to look for"), 0, 3510);
    txtFind = new QLineEdit(famTextToLookFor);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Text to look for"));
    place(txtFind, 120, 240, 2175, 285);
    const QString findCaptions[] = { QStringLiteral("&Next"), QStringLiteral("&Previous"),
        QStringLiteral("&First"), QStringLiteral("&Last") };
    const double findLeft[] = { 960, 120, 1800, 2640 };
    for (int i = 0; i < 4; ++i) {
        cmdFind[i]
            = button(famTextToLookFor, QStringLiteral("cmdFind(%1)").arg(i), findCaptions[i]);
        place(cmdFind[i], findLeft[i], 650, 800, 330);
    }
    optFind[0] = new QRadioButton(QStringLiteral("Whole Word"), famTextToLookFor);
    optFind[1] = new QRadioButton(QStringLiteral("Any Part"), famTextToLookFor);
    for (int i = 0; i < 2; ++i) {
        optFind[i]->setObjectName(QStringLiteral("optFind(%1)").arg(i));
        optFind[i]->setAccessibleName(optFind[i]->text());
        place(optFind[i], 2280, i == 0 ? 160 : 360, 1200, 195);
    }
    optFind[1]->setChecked(true);
    for (QRadioButton *option : optFind) {
        QFont font = option->font();
        font.setPointSize(7); // their design width holds the caption only at this size
        option->setFont(font);
    }

    famMove = frame(QStringLiteral("famMove"), QStringLiteral("Moving between pages"), 3570, 3045);
    datMain = new RecordButtons(QStringLiteral("Click to move around"), famMove);
    place(datMain, 120, 250, 2790, 300);
    hsbMain = new QScrollBar(Qt::Horizontal, famMove);
    hsbMain->setObjectName(QStringLiteral("hsbMain"));
    hsbMain->setAccessibleName(QStringLiteral("Page"));
    hsbMain->setRange(1, 165);
    hsbMain->setValue(1);
    hsbMain->setSingleStep(1);
    hsbMain->setPageStep(5);
    hsbMain->setTracking(false); // Change at the end of a drag; Scroll while dragging
    hsbMain->setFocusPolicy(Qt::StrongFocus);
    place(hsbMain, 120, 735, 2790, 255);

    famGoTo = frame(QStringLiteral("famGoTo"), QStringLiteral("Common Tools..."), 6670, 3015);
    cmbGoto = new QComboBox(famGoTo);
    cmbGoto->setObjectName(QStringLiteral("cmbGoto"));
    cmbGoto->setAccessibleName(QStringLiteral("Section list"));
    // On Linux a combo box reaches the screen reader named by its current
    // text; the description still says what the list is.
    cmbGoto->setAccessibleDescription(QStringLiteral("Section list"));
    place(cmbGoto, 120, 240, 2790, 315);
    cmdQuery[0] = button(famGoTo, QStringLiteral("cmdQuery(0)"), QStringLiteral("&Query"));
    cmdQuery[1] = button(famGoTo, QStringLiteral("cmdQuery(1)"), QStringLiteral("&UnQuery"));
    place(cmdQuery[0], 120, 650, 855, 330);
    place(cmdQuery[1], 1020, 650, 855, 330);
    cmdGoTo = button(famGoTo, QStringLiteral("cmdGoTo"), QStringLiteral("&Headers"));
    place(cmdGoTo, 1920, 650, 975, 330);

    famHidden = new QWidget(m_client);
    famHidden->setObjectName(QStringLiteral("famHidden"));
    famHidden->setAccessibleName(QStringLiteral("Reading area"));
    txtMain = new PageBox(famHidden);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->setAccessibleName(QStringLiteral("Page text"));
    txtMain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtMain->setTabChangesFocus(true);
    // The scripture is not typed into; the caret stays for the keyboard
    // (arrows, Shift to select, Page Up and Down) and the selection for find
    // and copy.
    txtMain->setReadOnly(true);
    txtMain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    cmdBar = button(famHidden, QStringLiteral("cmdBar"), QStringLiteral("Enter note here"));
    smallFont(cmdBar);
    cmdBar->setAccessibleName(QStringLiteral("Note splitter"));
    cmdBar->setCursor(Qt::SizeVerCursor);
    cmdBar->setFocusPolicy(Qt::NoFocus);
    txtNote = new QPlainTextEdit(famHidden);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setAccessibleName(QStringLiteral("Note"));
    txtNote->setTabChangesFocus(true);
    txtNote->setPlainText(QStringLiteral("Enter Your Note Here\n"));

    cmdLocate = button(m_client, QStringLiteral("cmdLocate"), QStringLiteral("LOCATE"));
    cmdLocate->resize(toPixels(*this, LocateLabelWidth), toPixels(*this, LocateLabelHeight));
    cmdLocate->setFocusPolicy(Qt::NoFocus);
    cmdLocate->hide();

    auto *keys = new PageKeys(*this, m_navigation, display(), *txtMain, *hsbMain,
        [this] { return m_pageRowsShown > 0 ? m_pageRowsShown : display().ParagraphsPerPage; });
    keys->watch({ txtMain, txtNote, txtFind, cmdBar, hsbMain });
    new NoteSplitter(
        *this, *cmdBar, *txtMain, *txtNote, m_layout, display(), [this] { ArrangeMainWindow(); });
}
