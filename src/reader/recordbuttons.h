#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The four record buttons of the main data source (first, previous, next,
// last row) around its caption, as one control.
class RecordButtons : public QWidget {
    Q_OBJECT
public:
    explicit RecordButtons(const QString &caption, QWidget *parent = nullptr);

signals:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QToolButton *button(const QString &objectName, const QString &text, const QString &name);
};
