/*
 * Lays out two buttons, a sunken caption and two more buttons in one row and passes their clicks
 * on as the widget's own signals. No record is moved here: the moves are left to whatever is
 * connected to those signals. The constructor does all the wiring, once button() has made the
 * children.
 */
#include "recordbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordButtons::RecordButtons(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datMain"));
    setAccessibleName(caption);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The buttons are made in their order on screen, because Qt's default Tab order follows the
    // order in which children are created.
    QToolButton *first = button(
        QStringLiteral("datMainFirst"), QStringLiteral("|<"), QStringLiteral("First paragraph"));
    QToolButton *previous = button(QStringLiteral("datMainPrevious"), QStringLiteral("<"),
        QStringLiteral("Previous paragraph"));
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("datMainCaption"));
    label->setAccessibleName(caption);
    QFont small = label->font();
    small.setPointSize(7);
    label->setFont(small);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    QToolButton *next = button(
        QStringLiteral("datMainNext"), QStringLiteral(">"), QStringLiteral("Next paragraph"));
    QToolButton *last = button(
        QStringLiteral("datMainLast"), QStringLiteral(">|"), QStringLiteral("Last paragraph"));
    layout->addWidget(first);
    layout->addWidget(previous);
    // The stretch of 1 gives the caption all the spare width; the buttons keep their fixed one.
    layout->addWidget(label, 1);
    layout->addWidget(next);
    layout->addWidget(last);
    connect(first, &QToolButton::clicked, this, &RecordButtons::firstClicked);
    connect(previous, &QToolButton::clicked, this, &RecordButtons::previousClicked);
    connect(next, &QToolButton::clicked, this, &RecordButtons::nextClicked);
    connect(last, &QToolButton::clicked, this, &RecordButtons::lastClicked);
}

QToolButton *RecordButtons::button(
    const QString &objectName, const QString &text, const QString &name)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(text);
    b->setAccessibleName(name);
    b->setToolTip(name);
    // Reached with Tab only, so a click does not take the keyboard focus from the control that has
    // it.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoRaise(false);
    // Measured on one two-character caption for all four, so "<" and ">|" get equally wide
    // buttons.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 8);
    return b;
}
