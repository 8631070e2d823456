#pragma once

#include <QWidget>

class QLabel;

// frmSplash: a borderless window, outside the task bar, that reports the
// books being read while the main window loads.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    void setTitle(const QString &text);
    QString title() const;

private:
    QLabel *m_title;
};
