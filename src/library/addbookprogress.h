#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// Shown while a book is being added: what is imported, how far it has got
// (the importer's own percentages) and Cancel, which stops it.
class AddBookProgress : public QDialog {
    Q_OBJECT
public:
    explicit AddBookProgress(QWidget *parent = nullptr);

    void showFor(const QString &what);
    void setPercent(int percent);
    int percent() const;
    QString text() const;

signals:
    void cancelRequested();

protected:
    void reject() override; // Esc and the window's close button cancel too

private:
    QLabel *m_text;
    QProgressBar *m_bar;
};
