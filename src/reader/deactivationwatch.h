#pragma once

#include <QObject>
#include <QScopeGuard>

class QWidget;

// Tells a dialog that the user has activated another window of the program
// while the dialog was the active window: the go-to-page dialog answers by
// coming back to the front, the options dialog and the About box by closing.
//
// Qt sends the active window QEvent::WindowDeactivate after it has made the
// new window the application's active window, so the watch can see where the
// activation went. It does not count:
// - a switch to another application (then no window of the program is
//   active);
// - a window the dialog owns (its parent chain reaches the dialog);
// - anything while a prompt of the dialog is open: a message box, font or
//   colour chooser shown through Prompts is a window of the program, but the
//   dialog opened it. When the prompt is over the dialog asks for the
//   activation back.
class DeactivationWatch : public QObject {
    Q_OBJECT
public:
    explicit DeactivationWatch(QWidget &window);

    // Runs a call that shows a prompt, with the watch held; returns what the
    // call returns.
    template <typename ShowPrompt> auto whilePrompting(ShowPrompt &&showPrompt)
    {
        hold();
        const auto release = qScopeGuard([this] { resume(); });
        return showPrompt();
    }

signals:
    void otherWindowActivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hold();
    void resume();
    bool anotherWindowOfTheProgramIsActive() const;

    QWidget &m_window;
    int m_openPrompts = 0;
};
