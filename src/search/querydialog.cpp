#include "querydialog.h"

#include "busycursor.h"
#include "deactivationwatch.h"
#include "dialogcontrols.h"
#include "program/prompts.h"
#include "windowgeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr double TermTop = 600;
constexpr double TermSpacing = 400;
const QString HeadersWindowName = QStringLiteral("frmHeaders");
} // namespace

QueryDialog::QueryDialog(ReaderView view, QueryTermTexts &queryTerms, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_view(std::move(view))
    , m_queryTerms(queryTerms)
    , m_watch(new DeactivationWatch(*this))
{
    setUpDialogWindow(*this, QStringLiteral("frmQuery"),
        QStringLiteral("Query to view only certain paragraphs"), 6180, 4155);

    auto *frame = new QGroupBox(QStringLiteral("Enter text(s) to search for"), this);
    frame->setObjectName(QStringLiteral("famQuery"));
    frame->setAccessibleName(frame->title());
    placeInTwips(*frame, 120, 60, 5940, 3435);

    chkHeader
        = new QCheckBox(QStringLiteral("View results in a header index (Like a list)"), frame);
    chkHeader->setObjectName(QStringLiteral("chkHeader"));
    chkHeader->setAccessibleName(chkHeader->text());
    placeInTwips(*chkHeader, 240, 240, 5460, 255);

    for (int k = 0; k < QueryTermCount; ++k) {
        if (k > 0) {
            QComboBox *connector = cboAndOr[k - 1] = new QComboBox(frame);
            connector->setObjectName(QStringLiteral("cboAndOr(%1)").arg(k - 1));
            const QString name = QStringLiteral("Connector before term %1").arg(k + 1);
            connector->setAccessibleName(name);
            connector->setAccessibleDescription(name); // see the main window's section list
            connector->addItems({ QStringLiteral("AND"), QStringLiteral("OR") });
            placeInTwips(*connector, 240, TermTop + k * TermSpacing, 1155, 315);
        }
        QLineEdit *term = txtQuery[k] = new QLineEdit(frame);
        term->setObjectName(QStringLiteral("txtQuery(%1)").arg(k));
        term->setAccessibleName(QStringLiteral("Term %1").arg(k + 1));
        placeInTwips(*term, 1500, TermTop + k * TermSpacing, 4200, 315);
        term->installEventFilter(this);
    }

    cmdQuery[0] = captionedButton(this, QStringLiteral("cmdQuery(0)"), QStringLiteral("&OK"));
    cmdQuery[1]
        = captionedButton(this, QStringLiteral("cmdQuery(1)"), QStringLiteral("Clear &Form"));
    cmdQuery[2] = captionedButton(this, QStringLiteral("cmdQuery(2)"), QStringLiteral("&Cancel"));
    for (int i = 0; i < 3; ++i)
        placeInTwips(*cmdQuery[i], 240 + i * 2040, 3600, 1575, 405);
    cmdQuery[0]->setDefault(true);

    connect(cmdQuery[0], &QPushButton::clicked, this, &QueryDialog::RunQuery);
    connect(cmdQuery[1], &QPushButton::clicked, this, &QueryDialog::clearForm);
    connect(cmdQuery[2], &QPushButton::clicked, this, &QueryDialog::cancel);
    connect(m_watch, &DeactivationWatch::otherWindowActivated, this,
        &QueryDialog::onOtherWindowActivated);

    // Load
    CenterForm(*this);
    for (QComboBox *connector : cboAndOr)
        connector->setCurrentIndex(0);
    for (int k = 0; k < QueryTermCount; ++k)
        txtQuery[k]->setText(m_queryTerms[size_t(k)]);
    txtQuery[0]->setFocus();
}

void QueryDialog::done(int result)
{
    // Unload: every way of closing keeps the terms for the next opening.
    if (!m_unloaded) {
        m_unloaded = true;
        for (int k = 0; k < QueryTermCount; ++k)
            m_queryTerms[size_t(k)] = txtQuery[k]->text();
    }
    QDialog::done(result);
}

QueryCondition QueryDialog::BuildQuery() const
{
    QueryTermTexts terms;
    QueryConnectors connectors;
    for (int k = 0; k < QueryTermCount; ++k)
        terms[size_t(k)] = txtQuery[k]->text();
    for (int k = 0; k < QueryTermCount - 1; ++k)
        connectors[size_t(k)] = cboAndOr[k]->currentIndex() == 1 ? Connector::Or : Connector::And;
    return buildQueryCondition(terms, connectors, m_view.marks());
}

void QueryDialog::RunQuery()
{
    // The messages and the headers index that the run shows are windows of
    // the program too; the dialog does not turn away from them.
    m_watch->whilePrompting([this] { runQuerySteps(); });
}

void QueryDialog::runQuerySteps()
{
    if (txtQuery[0]->text().isEmpty()) {
        m_view.prompts.message(
            QStringLiteral("Please enter some text to look for in at least the first text box."),
            MessageIcon::Information);
        txtQuery[0]->setFocus();
        return;
    }
    BusyCursor busy;
    DataSource &source = m_view.dataSource;
    QueryCondition condition = BuildQuery();
    // An ill-formed term still makes a query, one that the refresh refuses
    // with the reason. A refused query leaves the rows shown before (the
    // whole book, or the earlier result) and puts back the record source
    // they came from, so that the page and the headers index never show
    // them under the refused query's name.
    std::optional<Criterion> earlier = source.recordSource();
    source.setRecordSource(condition.criterion
            ? std::move(*condition.criterion)
            : Criterion::unusable(condition.text, condition.error));
    if (!source.refresh()) {
        const QString reason = source.lastError().isEmpty()
            ? QStringLiteral("The data source could not be refreshed.")
            : source.lastError();
        source.setRecordSource(std::move(earlier));
        m_view.prompts.message(queryFailureMessage(reason), MessageIcon::None);
        return;
    }
    m_view.findBox.setText(txtQuery[0]->text());
    if (chkHeader->isChecked()) {
        emit headersRequested();
    } else {
        source.moveLast();
        if (!source.isWholeBook())
            m_view.prompts.message(
                queryCountReport(source.recordCount()), MessageIcon::Information);
    }
    if (source.isWholeBook()) {
        m_view.window.show();
        m_view.showPage();
    }
    source.moveFirst();
    accept();
}

void QueryDialog::clearForm()
{
    for (QLineEdit *term : txtQuery)
        term->clear();
    for (QComboBox *connector : cboAndOr)
        connector->setCurrentIndex(1);
}

void QueryDialog::cancel()
{
    reject();
    m_view.window.show();
    m_view.window.activateWindow();
    m_view.pageText.setFocus();
}

void QueryDialog::onOtherWindowActivated()
{
    const QWidget *active = QApplication::activeWindow();
    if (m_unloaded || (active && active->objectName() == HeadersWindowName))
        return;
    reject();
    emit reloadRequested();
}

void QueryDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc presses "&Cancel", which also hands the focus back to the main
    // window; the dialog's own Esc would only close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool QueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // GotFocus selects the whole term; queued as well, so that the mouse
        // click that brought the focus does not undo it.
        if (auto *term = qobject_cast<QLineEdit *>(watched)) {
            term->selectAll();
            QMetaObject::invokeMethod(term, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}
