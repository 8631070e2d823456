#pragma once

#include <QWidget>

class QLabel;

// frmSplash: a borderless window, outside the task bar, that reports the
// books being read while the main window loads.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;
    void setTitle(const QString &text);
    QString title() const;

    // The splash window while it is on the screen, else null: a message
    // shown meanwhile must go in front of it.
    static SplashWindow *showing();

    // Puts a dialog in front of the splash window and beside it, so that
    // neither hides the other's text.
    void keepClearOf(QWidget &dialog) const;

private:
    QLabel *m_title;
};
