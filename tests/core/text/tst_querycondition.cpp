/*
 * Turns a set of search terms and the connectors between neighbouring boxes into one condition,
 * and checks its text, its criterion and its error. Valid terms are compared row by row with the
 * expected text. A malformed term is then followed from the builder's error into the message for
 * the user and into an unusable criterion.
 */
#include "text/querycondition.h"

#include <QTest>

class TestQueryCondition : public QObject {
    Q_OBJECT

private slots:
    void writesTheConditionAsTheDatabaseWould_data();
    void writesTheConditionAsTheDatabaseWould();
    void illFormedTermGivesAReason();
};

void TestQueryCondition::writesTheConditionAsTheDatabaseWould_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("connectors");
    QTest::addColumn<QString>("text");

    const QString e;
    QTest::newRow("one term") << QStringList { "love", e, e, e, e, e, e } << "AAAAAA"
                              << "body Like '*love*'";
    // The connector directly before a filled box is the one used: b takes the second letter and c
    // the sixth, both A, and the O's beside empty boxes vanish.
    QTest::newRow("empty boxes and their connectors left out")
        << QStringList { "a", e, "b", e, e, e, "c" } << "OAOOOA"
        << "body Like '*a*' AND body Like '*b*' AND body Like '*c*'";
    QTest::newRow("quotes doubled, terms untrimmed")
        << QStringList { "Gideon's ", "\"x\"", e, e, e, e, e } << "OAAAAA"
        << "body Like '*Gideon''s *' OR body Like '*\"x\"*'";
}

void TestQueryCondition::writesTheConditionAsTheDatabaseWould()
{
    QFETCH(QStringList, terms);
    QFETCH(QString, connectors);
    QFETCH(QString, text);
    QueryTermTexts termTexts;
    QueryConnectors joins;
    for (int k = 0; k < QueryTermCount; ++k)
        termTexts[size_t(k)] = terms[k];
    // There is one connector fewer than there are terms, and a letter other than O means And.
    for (int k = 0; k < QueryTermCount - 1; ++k)
        joins[size_t(k)] = connectors[k] == u'O' ? Connector::Or : Connector::And;
    const QueryCondition condition = buildQueryCondition(termTexts, joins);
    QVERIFY(condition.criterion);
    QCOMPARE(condition.text, text);
    QVERIFY(condition.error.isEmpty());
}

void TestQueryCondition::illFormedTermGivesAReason()
{
    QueryTermTexts terms;
    terms[0] = QStringLiteral("fine");
    // The unclosed bracket makes the pattern invalid, yet the condition's text is still written
    // out in full.
    terms[3] = QStringLiteral("ab[cd");
    QueryConnectors joins;
    joins.fill(Connector::And);
    const QueryCondition condition = buildQueryCondition(terms, joins);
    QVERIFY(!condition.criterion);
    QVERIFY(!condition.error.isEmpty());
    QCOMPARE(condition.text, QStringLiteral("body Like '*fine*' AND body Like '*ab[cd*'"));
    QCOMPARE(queryFailureMessage(condition.error),
        QStringLiteral("Error in Displaying Query: \n\n") + condition.error);
    const Criterion refused = Criterion::unusable(condition.text, condition.error);
    QVERIFY(!refused.isUsable());
    QCOMPARE(refused.description(), condition.text);
}

QTEST_APPLESS_MAIN(TestQueryCondition)
#include "tst_querycondition.moc"
