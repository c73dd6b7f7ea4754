#include "perform/QuestionRows.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

// "SEQ<parent" rows; after the key "!" marks a non-conforming row, "~" one
// flagged "y", "*" a row with filled triggers.
QList<QVariantMap> rowsOf(const QStringList &lines)
{
    QList<QVariantMap> rows;
    for (const QString &line : lines) {
        QString seq = line.section(u'<', 0, 0);
        QVariantMap row;
        if (seq.endsWith(u'*')) {
            seq.chop(1);
            row.insert(u"NUM_FILLED_TRIGGERS"_s, 1);
        }
        if (seq.endsWith(u'!') || seq.endsWith(u'~')) {
            row.insert(u"CA_FLG"_s, seq.endsWith(u'!') ? u"Y"_s : u"y"_s);
            seq.chop(1);
        }
        row.insert(u"SEQ"_s, seq);
        row.insert(u"PARENT_AUSQ_SEQ"_s, line.contains(u'<') ? line.section(u'<', 1) : QString());
        rows.append(row);
    }
    return rows;
}

// "SEQ:level" per row; "SEQ:-" without a level.
QString describe(const QList<QVariantMap> &rows)
{
    QStringList parts;
    for (const QVariantMap &row : rows) {
        const QString level = QString(QuestionRows::NEST_LEVEL);
        parts.append(row.value(u"SEQ"_s).toString() + u":"_s
            + (row.contains(level) ? row.value(level).toString() : u"-"_s));
    }
    return parts.join(u' ');
}
} // namespace

class tst_QuestionRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void hideAndNest_data();
    void hideAndNest();
    void refreshAction_data();
    void refreshAction();
    void spliceBelowTheCurrentRow();
    void spliceBelowAVisitedTriggerRow();
    void spliceOutOnlyOnTheCurrentRow();
};

void tst_QuestionRows::hideAndNest_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conforming parent hides its children")
        << QStringList{u"a"_s, u"b<a"_s, u"c"_s} << u"a:0 c:0"_s;
    QTest::newRow("non-conforming parent shows them")
        << QStringList{u"a!"_s, u"b<a"_s, u"c"_s} << u"a:0 b:1 c:0"_s;
    QTest::newRow("lower-case flag counts as conforming") << QStringList{u"a~"_s, u"b<a"_s} << u"a:0"_s;
    QTest::newRow("child of a child is kept even when its parent is hidden")
        << QStringList{u"a"_s, u"b*<a"_s, u"d<b"_s} << u"a:0 d:-"_s;
    QTest::newRow("a child with filled triggers becomes the anchor")
        << QStringList{u"a!"_s, u"b*<a"_s, u"d<b"_s, u"e<a"_s} << u"a:0 b:1 d:1 e:-"_s;
}

void tst_QuestionRows::hideAndNest()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, shown);
    QList<QVariantMap> list = rowsOf(rows);
    QuestionRows::hideUntriggeredChildren(list);
    QuestionRows::nest(list);
    QCOMPARE(describe(list), shown);
}

void tst_QuestionRows::refreshAction_data()
{
    QTest::addColumn<bool>("initialNC");
    QTest::addColumn<bool>("nowNC");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<int>("action");
    using R = QuestionRows::Refresh;
    QTest::newRow("became non-conforming") << false << true << false << int(R::SpliceIn);
    QTest::newRow("still non-conforming") << true << true << false << int(R::Redraw);
    QTest::newRow("non-conforming again after removal") << true << true << true << int(R::SpliceIn);
    QTest::newRow("became conforming") << true << false << false << int(R::SpliceOut);
    QTest::newRow("still conforming") << false << false << false << int(R::SpliceOut);
}

void tst_QuestionRows::refreshAction()
{
    QFETCH(bool, initialNC);
    QFETCH(bool, nowNC);
    QFETCH(bool, removed);
    QFETCH(int, action);
    QCOMPARE(int(QuestionRows::refreshAction(initialNC, nowNC, removed)), action);
}

void tst_QuestionRows::spliceBelowTheCurrentRow()
{
    QList<QVariantMap> rows = rowsOf({u"a"_s, u"b"_s, u"c"_s});
    QuestionRows::nest(rows);
    QuestionRows::Positions positions{.current = 1, .panel = 1};
    QuestionRows::spliceIn(rows, positions, rowsOf({u"t1<b"_s, u"t2<b"_s}));
    QCOMPARE(describe(rows), u"a:0 b:0 t1:1 t2:1 c:0"_s);
    QCOMPARE(positions.current, 1);

    // Taken out again: as many rows as the panel has trigger rows.
    QVERIFY(QuestionRows::spliceOut(rows, positions, 2, true));
    QCOMPARE(describe(rows), u"a:0 b:0 c:0"_s);
    QVERIFY(positions.isTriggerRemoved);
}

void tst_QuestionRows::spliceBelowAVisitedTriggerRow()
{
    QList<QVariantMap> rows = rowsOf({u"a!"_s, u"t1<a"_s, u"t2<a"_s, u"c"_s});
    QuestionRows::nest(rows);
    QuestionRows::Positions positions{.current = 0, .panel = 2, .isTriggerRemoved = true};
    QuestionRows::spliceIn(rows, positions, rowsOf({u"g<t2"_s}));
    // At the level below the current row, and the visited row becomes current.
    QCOMPARE(describe(rows), u"a:0 t1:1 t2:1 g:1 c:0"_s);
    QCOMPARE(positions.current, 2);
    QCOMPARE(positions.scrollTarget, 2);
    QVERIFY(!positions.isTriggerRemoved);
}

void tst_QuestionRows::spliceOutOnlyOnTheCurrentRow()
{
    QList<QVariantMap> rows = rowsOf({u"a!"_s, u"t1<a"_s, u"c"_s});
    QuestionRows::Positions visiting{.current = 0, .panel = 1};
    QVERIFY(!QuestionRows::spliceOut(rows, visiting, 1, true));
    QuestionRows::Positions notPossible{.current = 0, .panel = 0};
    QVERIFY(!QuestionRows::spliceOut(rows, notPossible, 1, false));
    QCOMPARE(rows.size(), 3);
    // Never past the end of the list.
    QuestionRows::Positions last{.current = 2, .panel = 2};
    QVERIFY(!QuestionRows::spliceOut(rows, last, 3, true));
    QCOMPARE(rows.size(), 3);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionRows)
#include "tst_QuestionRows.moc"
