#pragma once

#include <QDialog>

class QLabel;

// Shown while an Access book is imported and the import takes longer than
// half a second: the book's file name and a busy bar. It has no buttons:
// the import ends by itself or is stopped at its time limit.
class ImportProgress : public QDialog {
    Q_OBJECT
public:
    explicit ImportProgress(QWidget *parent = nullptr);
    ~ImportProgress() override;

    void showFor(const QString &accessPath);
    void finish();
    QString text() const;

    // The window while an import is shown, else null (for tests).
    static ImportProgress *showing();

private:
    QLabel *m_text;
};
