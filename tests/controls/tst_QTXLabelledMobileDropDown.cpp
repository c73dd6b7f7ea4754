/*
 * Tests two drop-down controls: one that turns the chosen item into an SQL condition with a bound
 * value, and one with a tab-like caption that reports the user's choices. Conditions are mostly
 * tested without a window, by setting the column, the data and the index; the tap tests need a
 * shown page with a menu host, open the menu, wait for its state and click a row. The condition
 * can be read straight after a change, whereas the shown text is read after validateNow().
 */
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXLabelDD.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QListWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// An invalid variant leaves its key out of the map altogether, while an empty string is valid and
// stays in as an empty entry.
QVariantMap record(const QVariant &value, const QVariant &label)
{
    QVariantMap m;
    if (value.isValid())
        m.insert(u"value"_s, value);
    if (label.isValid())
        m.insert(u"label"_s, label);
    return m;
}
} // namespace

class tst_QTXLabelledMobileDropDown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void conditionOfTheChosenItem_data();
    void conditionOfTheChosenItem();
    void noConditionWithoutAColumnOrAsTrigger();
    void aNewColumnIsAnnouncedOnTheControl();
    void choiceByTapGivesTheCondition();
    void clearSelectionShowsThePromptAndDropsTheCondition();

    void tabbedListReportsOnlyTheUsersChoices();
    void tabbedListWithAnEmptyListShowsABlankBox();
};

void tst_QTXLabelledMobileDropDown::conditionOfTheChosenItem_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QVariant>("bound");
    const QString clause = u"a.COUNTRY = :a_COUNTRY "_s;
    QTest::newRow("value") << record(u"US"_s, u"United States"_s) << clause << QVariant(u"US"_s);
    // An empty value falls back to the label, and so does the number 0 in the next row; the row
    // with both empty gives no condition.
    QTest::newRow("empty value, label") << record(u""_s, u"Open"_s) << clause << QVariant(u"Open"_s);
    QTest::newRow("value 0 uses the label") << record(0, u"None"_s) << clause << QVariant(u"None"_s);
    QTest::newRow("a quote is only ever bound")
        << record(u"O'Hara"_s, u"x"_s) << clause << QVariant(u"O'Hara"_s);
    QTest::newRow("neither") << record(u""_s, u""_s) << QString() << QVariant();
}

void tst_QTXLabelledMobileDropDown::conditionOfTheChosenItem()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, clause);
    QFETCH(QVariant, bound);
    QTXLabelledMobileDropDown country;
    country.setTable(u"a"_s);
    country.setField(u"COUNTRY"_s);
    country.setLabelField(u"label"_s);
    // The item under test comes second, so a control that stuck to the first record would bind XX
    // and fail.
    country.setDataProvider({record(u"XX"_s, u"Other"_s), item});
    country.setSelectedIndex(1);
    QCOMPARE(country.getSqlClause(), clause);
    const QList<SearchParameter> parameters = country.getSearchParameters();
    if (clause.isEmpty()) {
        QVERIFY(parameters.isEmpty());
        return;
    }
    QVERIFY(clause.endsWith(u"_COUNTRY "_s)); // one trailing blank
    QCOMPARE(parameters, (QList<SearchParameter>{{u":a_COUNTRY"_s, bound}}));
    QVERIFY(!country.getCurrentValue().isValid());
    QVERIFY(!country.getLinkedSelections());
}

void tst_QTXLabelledMobileDropDown::noConditionWithoutAColumnOrAsTrigger()
{
    QTXLabelledMobileDropDown type;
    type.setLabelField(u"label"_s);
    type.setDataProvider({record(u"FOOD"_s, u"Food"_s)});
    type.setSelectedIndex(0);
    // An item is chosen, yet without table and field there is no column to compare, so the clause
    // stays empty.
    QCOMPARE(type.getSqlClause(), QString()); // no table or field yet
    type.setTable(u"t"_s);
    type.setField(u"AUDIT_TYPE"_s);
    QCOMPARE(type.getSqlClause(), u"t.AUDIT_TYPE = :t_AUDIT_TYPE "_s);
    // A trigger takes no part in the query: the chosen item stays, but clause and parameters are
    // empty while the flag is set.
    type.isTrigger = true;
    QCOMPARE(type.getSqlClause(), QString());
    QVERIFY(type.getSearchParameters().isEmpty());
    type.isTrigger = false;
    type.setField(u"TYPE; DROP TABLE x"_s); // a name that is no plain column never reaches the query
    QCOMPARE(type.getSqlClause(), QString());
}

void tst_QTXLabelledMobileDropDown::aNewColumnIsAnnouncedOnTheControl()
{
    QTXLabelledMobileDropDown country;
    QStringList heard;
    // Table and field are read inside the listener, so the recorded text shows that the new value
    // is already stored when the event goes out.
    for (const QString &type : {u"tableChange"_s, u"fieldChange"_s})
        EventTarget::addEventListener(&country, type, this,
            [&](Event &e) { heard << e.type() + u'=' + country.table() + u'.' + country.field(); });
    country.setTable(u"a"_s);
    country.setField(u"COUNTRY"_s);
    country.setTable(u"a"_s); // the same column again is no change
    country.setField(u"COUNTRY"_s);
    // The first entry ends in a dot because the field is still empty at that moment; the repeated
    // calls add nothing.
    QCOMPARE(heard, (QStringList{u"tableChange=a."_s, u"fieldChange=a.COUNTRY"_s}));
}

void tst_QTXLabelledMobileDropDown::choiceByTapGivesTheCondition()
{
    QWidget form;
    form.resize(360, 640);
    MobileMenuHost host(&form);
    auto *state = new QTXLabelledMobileDropDown(&form);
    state->setLblTxt(u"State"_s);
    state->setTable(u"v"_s);
    state->setField(u"STATE"_s);
    state->setLabelField(u"label"_s);
    state->setPrompt(u"Select"_s);
    state->setDataProvider({record(u"CA"_s, u"California"_s), record(u"NV"_s, u"Nevada"_s)});
    state->setSelectedIndex(-1);
    state->validateNow();
    state->setGeometry(QRect(QPoint(10, 40), state->sizeHint()));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(state->getSqlClause(), QString());

    QTest::mouseClick(state, Qt::LeftButton, {}, QPoint(30, state->height() - 10));
    MobileMenu *menu = state->dropDownMenu();
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QListWidget *list = menu->list();
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. Row 1 is Nevada, and its value NV is bound, not its label.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(state->getSqlClause(), u"v.STATE = :v_STATE "_s);
    QCOMPARE(state->getSearchParameters(), (QList<SearchParameter>{{u":v_STATE"_s, u"NV"_s}}));
}

void tst_QTXLabelledMobileDropDown::clearSelectionShowsThePromptAndDropsTheCondition()
{
    QTXLabelledMobileDropDown period;
    period.setTable(u"p"_s);
    period.setField(u"PERIOD"_s);
    period.setLabelField(u"label"_s);
    period.setPrompt(u"Select"_s);
    period.setDataProvider({record(u"Q1"_s, u"First quarter"_s)});
    period.setSelectedIndex(0);
    period.validateNow();
    QCOMPARE(period.shownText(), u"First quarter"_s);
    period.clearSelection();
    period.validateNow();
    QCOMPARE(period.shownText(), u"Select"_s);
    QCOMPARE(period.selectedIndex(), -1);
    QVERIFY(!period.selectedItem().isValid());
    QCOMPARE(period.getSqlClause(), QString());
    QVERIFY(period.getSearchParameters().isEmpty());
}

namespace {
// A pane that hosts the menus of its lists and counts their reports.
struct Pane {
    // The listener is in place before the control joins the page, so a report sent on joining or
    // on the first commit would be counted as well. The control gets its parent before
    // page.show(), because a child added to a visible window stays hidden until it is shown
    // itself.
    explicit Pane(const QVariantList &items)
    {
        page.resize(360, 640);
        type = new QTXLabelDD;
        type->setLblTxt(u"Attachment type"_s);
        type->setDropDownDP(items);
        EventTarget::addEventListener(
            &page, QTXLabelDD::DD_SELECTION_CHANGE, &page, [this](Event &) { ++changes; });
        type->setParent(&page);
        type->move(10, 10);
        type->validateNow();
        type->resize(type->sizeHint());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    // Opens the menu by a tap on the box and taps the given row. It waits at the end until the
    // menu is Parked again, so that calls can follow one another.
    void choose(int row)
    {
        MobileDropDown *box = type->dropDown();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
        MobileMenu *menu = box->dropDownMenu();
        QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
        QListWidget *list = menu->list();
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QTRY_COMPARE(menu->state(), MobileMenu::State::Parked);
    }

    int changes = 0;
    // The page must be declared before the host, whose initialiser takes its address; members are
    // destroyed in reverse, so the host goes first.
    QWidget page;
    MobileMenuHost host{&page};
    QTXLabelDD *type = nullptr;
};
} // namespace

void tst_QTXLabelledMobileDropDown::tabbedListReportsOnlyTheUsersChoices()
{
    Pane pane({record(u"P"_s, u"Photo"_s), record(u"D"_s, u"Document"_s), record(u"S"_s, u"Sketch"_s)});
    QTXLabelDD *type = pane.type;
    MobileDropDown *box = type->dropDown();
    box->validateNow();
    QCOMPARE(box->shownText(), u"Photo"_s);
    QCOMPARE(box->prompt(), u"Select"_s);
    // Row 0 is shown and is the current index, but the user has not chosen it, so there is no
    // selected item.
    QVERIFY(!type->selectedItem().isValid());
    QCOMPARE(type->selectedItemIndex(), 0);
    QCOMPARE(type->caption()->lblTxt(), u"Attachment type"_s);
    // The tab lies on top of the box, which keeps its design size.
    const double s = StyleRegistry::instance().scaleFactor();
    // With a scale factor of 1.5 the box would be 438 by 63.
    QCOMPARE(box->size(), QSize(qRound(292 * s), qRound(42 * s)));
    QCOMPARE(box->y(), type->caption()->height());
    QCOMPARE(type->sizeHint().height(), type->caption()->sizeHint().height() + box->height());

    // Tapping the row already shown changes nothing: no report, and still no selected item.
    pane.choose(0);
    QCOMPARE(pane.changes, 0);
    QVERIFY(!type->selectedItem().isValid());
    pane.choose(2);
    QCOMPARE(pane.changes, 1);
    QCOMPARE(type->selectedItemIndex(), 2);
    QCOMPARE(type->selectedItem(), QVariant(record(u"S"_s, u"Sketch"_s)));
    box->validateNow();
    QCOMPARE(box->shownText(), u"Sketch"_s);
}

void tst_QTXLabelledMobileDropDown::tabbedListWithAnEmptyListShowsABlankBox()
{
    Pane pane({});
    MobileDropDown *box = pane.type->dropDown();
    box->validateNow();
    QCOMPARE(box->shownText(), QString());
    // A list given later is taken at the next commit, with its first row shown.
    pane.type->setDropDownDP({record(u"P"_s, u"Photo"_s)});
    // The outer commit comes first, so that the box has the new list when it commits its own text.
    pane.type->validateNow();
    box->validateNow();
    QCOMPARE(box->shownText(), u"Photo"_s);
    // Filling the list is done from code and must not count as a choice.
    QCOMPARE(pane.changes, 0);
}

QTEST_MAIN(tst_QTXLabelledMobileDropDown)
#include "tst_QTXLabelledMobileDropDown.moc"
