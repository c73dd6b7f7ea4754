/*
 * Checks the rules by which a drop-down's selection survives changes to its list, its index and
 * its sort order. Each test builds a selection from records made by items(), changes the list or
 * the index, then reads back the index, the item and the text to show. The index and the item are
 * held separately and can disagree: clearing the index leaves the old item in place. The setters
 * report whether anything changed, and the tests rely on that result.
 */
#include "controls/DropDownSelection.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Gives each record a label and its lower-case form as the value, so "B" becomes label "B" and
// value "b". Because the two fields differ, a test can tell which one was read.
QVariantList items(const QStringList &labels)
{
    QVariantList list;
    for (const QString &label : labels)
        list << QVariantMap{{u"label"_s, label}, {u"value"_s, label.toLower()}};
    return list;
}
QString label(const QVariant &record)
{
    return DropDownSelection::labelOf(record, u"label"_s);
}
} // namespace

class tst_DropDownSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newListKeepsOrResetsIndex_data();
    void newListKeepsOrResetsIndex();
    void sameListIsIgnored();
    void clearingTheIndexKeepsTheItem();
    void indexBeyondTheListSelectsNothing();
    void shownText();
    void sortsByLabel();
};

void tst_DropDownSelection::newListKeepsOrResetsIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("next");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QString>("expectedLabel");
    QTest::newRow("longer list keeps the index")
        << 2 << QStringList{u"P"_s, u"Q"_s, u"R"_s, u"S"_s} << 2 << u"R"_s;
    // Index 2 is one past the end of a two-item list, so the selection falls back to index 0 and
    // takes the item there.
    QTest::newRow("list as long as the index moves to the first")
        << 2 << QStringList{u"P"_s, u"Q"_s} << 0 << u"P"_s;
    QTest::newRow("nothing selected stays so") << -1 << QStringList{u"P"_s} << -1 << QString();
    // The index still falls back to 0 although nothing is there. The item is then invalid and its
    // label reads as an empty string.
    QTest::newRow("empty list leaves no item") << 1 << QStringList{} << 0 << QString();
}

void tst_DropDownSelection::newListKeepsOrResetsIndex()
{
    QFETCH(int, index);
    QFETCH(QStringList, next);
    QFETCH(int, expectedIndex);
    QFETCH(QString, expectedLabel);
    DropDownSelection selection;
    QVERIFY(selection.setList(items({u"A"_s, u"B"_s, u"C"_s})));
    selection.setSelectedIndex(index);
    QVERIFY(selection.setList(items(next)));
    QCOMPARE(selection.selectedIndex(), expectedIndex);
    if (index < 0)
        QVERIFY(!selection.selectedItem().isValid()); // never selected, never given an item
    else
        QCOMPARE(label(selection.selectedItem()), expectedLabel);
}

void tst_DropDownSelection::sameListIsIgnored()
{
    DropDownSelection selection;
    QVERIFY(selection.setList(items({u"A"_s, u"B"_s})));
    QVERIFY(selection.setSelectedIndex(1));
    // This list is built afresh, so it is recognised as the same by its content and not by
    // identity.
    QVERIFY(!selection.setList(items({u"A"_s, u"B"_s})));
    QVERIFY(!selection.setSelectedIndex(1));
    QCOMPARE(selection.selectedIndex(), 1);
}

void tst_DropDownSelection::clearingTheIndexKeepsTheItem()
{
    DropDownSelection selection;
    selection.setList(items({u"A"_s, u"B"_s}));
    selection.setSelectedIndex(1);
    selection.setSelectedIndex(-1);
    QCOMPARE(label(selection.selectedItem()), u"B"_s);
    QCOMPARE(selection.shownText(u"label"_s, u"Select"_s), std::optional<QString>(u"Select"_s));
}

void tst_DropDownSelection::indexBeyondTheListSelectsNothing()
{
    DropDownSelection selection;
    selection.setList(items({u"A"_s}));
    selection.setSelectedIndex(0);
    selection.setSelectedIndex(4);
    QVERIFY(!selection.selectedItem().isValid());
    // An optional holding an empty string means "show a blank", which differs from nullopt, where
    // the shown text is to be left alone.
    QCOMPARE(selection.shownText(u"label"_s, u"Select"_s), std::optional<QString>(QString()));
}

void tst_DropDownSelection::shownText()
{
    DropDownSelection selection;
    QCOMPARE(selection.shownText(u"label"_s, u"Select"_s), std::nullopt); // no list: the text stays
    // An empty list still counts as a list: from here on the prompt is returned instead of
    // nullopt.
    selection.setList({});
    QCOMPARE(selection.shownText(u"label"_s, u"Select"_s), std::optional<QString>(u"Select"_s));
    selection.setList(items({u"A"_s, u"B"_s}));
    selection.setSelectedIndex(1);
    QCOMPARE(selection.shownText(u"label"_s, u"Select"_s), std::optional<QString>(u"B"_s));
    QCOMPARE(selection.shownText(u"value"_s, u"Select"_s), std::optional<QString>(u"b"_s));
}

void tst_DropDownSelection::sortsByLabel()
{
    DropDownSelection selection;
    selection.setList(items({u"Charlie"_s, u"Alpha"_s, u"Bravo"_s}));
    // Index 0 is Charlie before the sort and Alpha after it: sorting does not move the index along
    // with the record.
    selection.setSelectedIndex(0);
    selection.sortBy(u"label"_s);
    QStringList order;
    for (const QVariant &record : selection.list())
        order << label(record);
    QCOMPARE(order, (QStringList{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
    QCOMPARE(selection.selectedIndex(), 0); // the index now points into the sorted order
}

QTEST_GUILESS_MAIN(tst_DropDownSelection)
#include "tst_DropDownSelection.moc"
