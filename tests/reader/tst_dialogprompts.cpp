/*
 * Asks a yes-or-no question through the real prompts and answers it with Enter. The two rows
 * choose between ask() and askDefaultNo(), and the test checks both the returned answer and the
 * caption of the default button.
 */
#include "dialogprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The real message boxes behind the prompt seam, answered from the keyboard.
class TestDialogPrompts : public QObject {
    Q_OBJECT

private slots:
    void enterAnswersTheQuestionsDefault_data();
    void enterAnswersTheQuestionsDefault();
};

void TestDialogPrompts::enterAnswersTheQuestionsDefault_data()
{
    QTest::addColumn<bool>("yesLosesSomething");
    QTest::addColumn<bool>("enterAnswers");

    QTest::newRow("overwrite a file: Enter says Yes") << false << true;
    QTest::newRow("close and lose the note: Enter says No") << true << false;
}

void TestDialogPrompts::enterAnswersTheQuestionsDefault()
{
    QFETCH(bool, yesLosesSomething);
    QFETCH(bool, enterAnswers);

    QWidget owner;
    owner.show();
    DialogPrompts prompts(&owner);
    QString defaultButton;
    // The question blocks in its own event loop until it is answered, so the answer is queued
    // beforehand; the zero timer fires inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The caption is read before the key, since Enter closes the box.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const QString question = QStringLiteral("Go on?");
    const bool answer = yesLosesSomething ? prompts.askDefaultNo(question) : prompts.ask(question);
    QCOMPARE(answer, enterAnswers);
    QCOMPARE(defaultButton, enterAnswers ? QStringLiteral("&Yes") : QStringLiteral("&No"));
}

QTEST_MAIN(TestDialogPrompts)
#include "tst_dialogprompts.moc"
