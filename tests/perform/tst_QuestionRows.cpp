/*
 * Checks how a flat list of question rows is filtered, given nesting levels and updated when the
 * children of one row change. Rows are written as short strings, rowsOf() turns them into maps,
 * and describe() folds the result back into one line, so a case compares membership, order and
 * level at once. Hiding runs before nesting, since a level depends on which rows are still in the
 * list. The replacement cases start from an already nested list of shared rows and change it in
 * place.
 */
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
        // The star is taken off first, so a row with both marks is written "b!*"; in "b*!" the
        // star would stay in the SEQ.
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
        // A row without the level key prints "-", which keeps "no level" apart from level 0.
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
    // Qt drops these patterns at the end of each test function, so they are set again before the
    // next.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void hideAndNest_data();
    void hideAndNest();
    void replaceChildren_data();
    void replaceChildren();
    void indexOfSeq();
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
    // b is hidden because a conforms, in spite of its own filled triggers. d names b and not a as
    // its parent, so it stays, but with b gone it gets no level.
    QTest::newRow("child of a child is kept even when its parent is hidden")
        << QStringList{u"a"_s, u"b*<a"_s, u"d<b"_s} << u"a:0 d:-"_s;
    // From b on, children are matched against b instead of a: d lands on level 1, the same as b
    // and not 2, and e, which names a again, gets no level.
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

namespace {
QList<SharedQuestionRow> shared(const QStringList &lines)
{
    QList<QVariantMap> rows = rowsOf(lines);
    QuestionRows::nest(rows);
    return sharedRows(rows);
}

QString describe(const QList<SharedQuestionRow> &rows)
{
    QList<QVariantMap> values;
    for (const SharedQuestionRow &row : rows)
        values.append(row->values);
    return describe(values);
}
} // namespace

void tst_QuestionRows::replaceChildren_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("parent");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("after");
    QTest::newRow("became non-conforming") << QStringList{u"a"_s, u"b"_s, u"c"_s} << 1
                                           << QStringList{u"t1<b"_s, u"t2<b"_s} << u"a:0 b:0 t1:1 t2:1 c:0"_s;
    QTest::newRow("became conforming: the whole subtree goes")
        << QStringList{u"a!"_s, u"t1*<a"_s, u"g<t1"_s, u"c"_s} << 0 << QStringList{} << u"a:0 c:0"_s;
    QTest::newRow("other option: a shared child once, the others replaced") << QStringList{u"a!"_s, u"t1<a"_s,
        u"t2<a"_s, u"c"_s} << 0 << QStringList{u"t2<a"_s, u"t3<a"_s} << u"a:0 t2:1 t3:1 c:0"_s;
    // t2 is in both lists, so it stays with g right behind it; t1 goes, and the new t3 comes after
    // g, not between t2 and its child.
    QTest::newRow("a child that stays keeps its own children")
        << QStringList{u"a!"_s, u"t1<a"_s, u"t2*<a"_s, u"g<t2"_s, u"c"_s} << 0
        << QStringList{u"t2<a"_s, u"t3<a"_s} << u"a:0 t2:1 g:1 t3:1 c:0"_s;
    QTest::newRow("below a trigger row, at its level")
        << QStringList{u"a!"_s, u"t1<a"_s, u"c"_s} << 1 << QStringList{u"g<t1"_s} << u"a:0 t1:1 g:1 c:0"_s;
    QTest::newRow("a neighbour's children are left alone")
        << QStringList{u"a!"_s, u"t1<a"_s, u"b!"_s, u"u1<b"_s} << 0 << QStringList{} << u"a:0 b:0 u1:1"_s;
    QTest::newRow("index outside the list") << QStringList{u"a"_s} << 3 << QStringList{u"t1<a"_s} << u"a:0"_s;
}

void tst_QuestionRows::replaceChildren()
{
    QFETCH(QStringList, rows);
    QFETCH(int, parent);
    QFETCH(QStringList, children);
    QFETCH(QString, after);
    QList<SharedQuestionRow> list = shared(rows);
    // rowsOf() sets no level, so the level expected for an added child has to come from
    // replaceChildren().
    QuestionRows::replaceChildren(list, parent, sharedRows(rowsOf(children)));
    QCOMPARE(describe(list), after);
}

void tst_QuestionRows::indexOfSeq()
{
    const QList<SharedQuestionRow> list = shared({u"a!"_s, u"t1<a"_s, u"c"_s});
    QCOMPARE(QuestionRows::indexOfSeq(list, u"t1"_s), 1);
    QCOMPARE(QuestionRows::indexOfSeq(list, u"zz"_s), -1);
    QCOMPARE(QuestionRows::indexOfSeq(list, QString()), -1);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionRows)
#include "tst_QuestionRows.moc"
