#include "headerswindow.h"

#include "busycursor.h"
#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "program/prompts.h"
#include "reading/headerslist.h"
#include "windowgeometry.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <utility>

namespace {
const QString QueryDialogName = QStringLiteral("frmQuery");
}

HeadersWindow::HeadersWindow(ReaderView view, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_view(std::move(view))
    , m_watch(new DeactivationWatch(*this))
{
    setUpDialogWindow(*this, QStringLiteral("frmHeaders"), HeadersDesignCaption, 8025, 5010);
    setAccessibleName(QStringLiteral("Headers Index"));

    auto *frame = new QGroupBox(QStringLiteral("Double-Click the Paragraph to View"), this);
    frame->setObjectName(QStringLiteral("famHeaders"));
    frame->setAccessibleName(frame->title());
    placeInTwips(*frame, 120, 60, 7785, 4215);
    lstAll = new QListWidget(frame);
    lstAll->setObjectName(QStringLiteral("lstAll"));
    lstAll->setAccessibleName(QStringLiteral("Headers"));
    lstAll->setSelectionMode(QAbstractItemView::SingleSelection);
    placeInTwips(*lstAll, 120, 240, 7545, 3855);
    lstAll->installEventFilter(this);

    cmdOk = captionedButton(this, QStringLiteral("cmdOk"), QStringLiteral("&Go to this text"));
    cmdAll = captionedButton(this, QStringLiteral("cmdAll"), QStringLiteral("&Close"));
    placeInTwips(*cmdOk, 1800, 4440, 1935, 420);
    placeInTwips(*cmdAll, 4290, 4440, 1935, 420);
    cmdOk->setDefault(true);

    connect(lstAll, &QListWidget::itemDoubleClicked, this, &HeadersWindow::GoToHeader);
    connect(cmdOk, &QPushButton::clicked, this, &HeadersWindow::GoToHeader);
    connect(cmdAll, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_watch, &DeactivationWatch::otherWindowActivated, this,
        &HeadersWindow::onOtherWindowActivated);
    // Its lines name paragraphs of one book by ID: another book opened
    // (Change Book, a bookmark) closes the index.
    m_bookFile = m_view.dataSource.databaseFile();
    connect(&m_view.dataSource, &DataSource::repositioned, this, [this] {
        if (!m_gone && m_view.dataSource.databaseFile() != m_bookFile) {
            m_gone = true;
            reject();
        }
    });

    // Load
    BusyCursor busy;
    FillHeaders();
    lstAll->setFocus();
}

void HeadersWindow::FillHeaders()
{
    CenterForm(*this);
    const HeadersFill fill
        = fillHeaders(m_view.dataSource, m_view.pageBusy, m_view.sectionListBusy);
    lstAll->clear();
    lstAll->addItems(fill.lines);
    m_headerIds = fill.ids;
    setWindowTitle(fill.caption);
    if (lstAll->count() > 0)
        lstAll->setCurrentRow(0);
    if (fill.endedAtLargeId)
        m_watch->whilePrompting(
            [this] { m_view.prompts.message(headersEndMessage(), MessageIcon::Information); });
}

void HeadersWindow::GoToHeader()
{
    const int line = lstAll->currentRow();
    if (m_gone || line < 0 || line >= int(m_headerIds.size()) || lstAll->selectedItems().isEmpty())
        return;
    m_gone = true;
    const qint16 id = m_headerIds[size_t(line)];
    // The messages of a failed find belong to this move; the index does not
    // answer them by coming back.
    m_watch->whilePrompting(
        [&] { m_view.dataSource.find(DataSource::Find::First, Criterion::idEquals(id)); });
    accept();
}

void HeadersWindow::onOtherWindowActivated()
{
    const QWidget *active = QApplication::activeWindow();
    if (m_gone || (active && active->objectName() == QueryDialogName))
        return;
    m_view.prompts.beep();
    raise();
    activateWindow();
}

bool HeadersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstAll
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The line is gone to when Enter is released, not by the default
            // button at the press. Only a press made in the list counts: the
            // Enter that opened the index (the query dialog's OK, a menu
            // entry) is released here too, and must not close it at once.
            if (key->isAutoRepeat())
                return true;
            if (event->type() == QEvent::KeyPress)
                m_enterPressedInList = true;
            else if (std::exchange(m_enterPressedInList, false))
                GoToHeader();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
