/*
 * Checks how a list of question rows finds the row to scroll to, and how it changes when an answer
 * shows or hides child rows. Rows are written as short strings: rows() turns them into real rows,
 * the function under test works on those, and shown() turns the result back into strings to
 * compare.
 */
#include "perform/QuestionRows.h"
#include "review/QuestionViewRows.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using Rows = QList<SharedQuestionRow>;

// Rows given as "SEQ" or "SEQ<PARENT" ("SEQ<PARENT@LEVEL" with a level).
Rows rows(const QStringList &shapes)
{
    Rows result;
    for (const QString &shape : shapes) {
        QVariantMap values;
        QString rest = shape;
        // The level stands last, so it is cut off before the parent is split from the key. "b<a@1"
        // first gives level 1 and leaves "b<a", which then gives SEQ "b" and parent "a".
        if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
            values.insert(QString(QuestionRows::NEST_LEVEL), rest.mid(at + 1).toInt());
            rest.truncate(at);
        }
        const QStringList parts = rest.split(u'<');
        values.insert(u"SEQ"_s, parts.first());
        if (parts.size() > 1)
            values.insert(u"PARENT_AUSQ_SEQ"_s, parts.at(1));
        result.append(SharedQuestionRow::create(values));
    }
    return result;
}

// Leaves out the parent, so "b<a@1" comes back as "b@1". A row without a level shows its key
// alone, which keeps it apart from level 0, shown as "@0".
QStringList shown(const Rows &list)
{
    QStringList result;
    for (const SharedQuestionRow &row : list) {
        const QVariant level = row->value(QString(QuestionRows::NEST_LEVEL));
        result.append(row->text(u"SEQ"_s) + (level.isValid() ? u"@"_s + level.toString() : QString()));
    }
    return result;
}
} // namespace

class tst_QuestionViewRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches any message, so a warning logged during a test makes it fail.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void scrollTarget_data();
    void scrollTarget();
    void triggerRows_data();
    void triggerRows();
};

void tst_QuestionViewRows::scrollTarget_data()
{
    QTest::addColumn<int>("questionIndex");
    QTest::addColumn<QString>("goTo");
    QTest::addColumn<int>("target");
    // Positions count from one and win over the key: 2 gives index 1, although "c" stands at index
    // 2.
    QTest::newRow("position first") << 2 << u"c"_s << 1;
    QTest::newRow("position past the end is the last row") << 9 << QString() << 2;
    // Position 0 means that none was given, so the key decides.
    QTest::newRow("key in another letter case") << 0 << u"C"_s << 2;
    QTest::newRow("key of a hidden row") << 0 << u"gone"_s << -1;
    QTest::newRow("neither") << 0 << QString() << -1;
}

void tst_QuestionViewRows::scrollTarget()
{
    QFETCH(int, questionIndex);
    QFETCH(QString, goTo);
    QFETCH(int, target);
    QCOMPARE(QuestionViewRows::scrollTarget(rows({u"a"_s, u"b"_s, u"c"_s}), questionIndex, goTo), target);
    // An empty list has no last row to fall back on, so even a valid position gives -1.
    QCOMPARE(QuestionViewRows::scrollTarget({}, 1, u"a"_s), -1);
}

void tst_QuestionViewRows::triggerRows_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("parent");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("after");
    // The row "c" hangs below "b" and not below "a", so it stays when "b" and "d" are removed.
    QTest::newRow("hide takes direct children only") << QStringList{u"a@0"_s, u"b<a@1"_s, u"c<b"_s,
        u"d<a@1"_s, u"e@0"_s} << 0 << QStringList() << QStringList{u"a@0"_s, u"c"_s, u"e@0"_s};
    QTest::newRow("show below a top row")
        << QStringList{u"a@0"_s, u"e@0"_s} << 0 << QStringList{u"b<a"_s, u"d<a"_s}
        << QStringList{u"a@0"_s, u"b@1"_s, u"d@1"_s, u"e@0"_s};
    QTest::newRow("show replaces the children shown") << QStringList{u"a@0"_s, u"b<a@1"_s,
        u"e@0"_s} << 0 << QStringList{u"d<a"_s} << QStringList{u"a@0"_s, u"d@1"_s, u"e@0"_s};
    // The new level is the parent's plus one, here 1 + 1 = 2, and the child is placed right behind
    // its parent.
    QTest::newRow("show below a trigger row goes one deeper") << QStringList{u"a@0"_s, u"b<a@1"_s,
        u"e@0"_s} << 1 << QStringList{u"c<b"_s} << QStringList{u"a@0"_s, u"b@1"_s, u"c@2"_s, u"e@0"_s};
    // A missing level counts as 0 for the child, which gets 1, but the parent itself is not given
    // one.
    QTest::newRow("show below a row without a level")
        << QStringList{u"a"_s} << 0 << QStringList{u"c<a"_s} << QStringList{u"a"_s, u"c@1"_s};
    QTest::newRow("an index outside the list")
        << QStringList{u"a@0"_s} << 3 << QStringList{u"c<a"_s} << QStringList{u"a@0"_s};
}

void tst_QuestionViewRows::triggerRows()
{
    QFETCH(QStringList, list);
    QFETCH(int, parent);
    QFETCH(QStringList, children);
    QFETCH(QStringList, after);
    Rows current = rows(list);
    // An empty list of children in the data selects hiding, so no separate column is needed for
    // it.
    if (children.isEmpty())
        QuestionViewRows::hideChildren(current, parent);
    else
        QuestionViewRows::showChildren(current, parent, rows(children));
    QCOMPARE(shown(current), after);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_QuestionViewRows)
#include "tst_QuestionViewRows.moc"
