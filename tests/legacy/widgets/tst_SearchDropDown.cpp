/*
 * Exercises the search drop-downs against a fixture database: lists filled by a select, lists
 * refilled by another list's choice, and the SQL condition and parameters a choice yields. One
 * database serves the whole run, while init() makes a new host widget for each test. Choices go
 * through choose(), which clicks as a user would, and labels() reads back the rows. The last test
 * puts two lists into a group that joins their conditions into one WHERE clause.
 */
#include "controls/SearchComponentEvent.h"
#include "controls/widgets/SearchableGroup.h"
#include "database/Database.h"
#include "legacy/widgets/CalendarSearchSkin.h"
#include "legacy/widgets/SearchDropDown.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/SpinnerWheel.h"
#include "platform/ui/StyleRegistry.h"
#include "support/LiveFixture.h"
#include "support/WidgetTestSupport.h"

#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Countries and states for the lists: a country without states, and one
// whose stored values are empty so that its label is what is searched.
class PlacesDatabase : public LiveFixture
{
public:
    PlacesDatabase()
        : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
    {
        // No row for the United States or Oregon is inserted here, yet the tests expect both, so
        // they have to come from the fixture itself. Washington hangs on that same US country.
        FixtureBuilder &b = builder();
        b.addSampleTemplate().addSampleVisit();
        b.execute(u"INSERT INTO countries (CODE, NAME) VALUES ('CA', 'Canada'), ('IS', 'Iceland')"_s);
        b.execute(u"INSERT INTO states (CODE, ABBREV, NAME, COU_CODE) VALUES ('BC', 'BC', 'British "
                  u"Columbia', 'CA'),"
                  " ('ON', 'ON', 'Ontario', 'CA'), ('WA', 'WA', 'Washington', 'US')"_s);
    }
};

// The aliases matter: label and value are the keys under which the tests look into each item.
// ORDER BY fixes the order the expected lists are written in.
const QString COUNTRIES = u"SELECT NAME AS label, CODE AS value FROM countries ORDER BY NAME"_s;
const QString STATES
    = u"SELECT NAME AS label, CODE AS value FROM states WHERE COU_CODE = :country ORDER BY NAME"_s;

// Keeps the order of the data provider, so a position in the result is also a row index of the
// list. choose() depends on that.
QStringList labels(const QtxDropDownList &list)
{
    QStringList texts;
    for (const QVariant &item : list.dataProvider())
        texts << item.toMap().value(u"label"_s).toString();
    return texts;
}

// Chooses the item as a person does: open, tap its row, close.
bool choose(QtxDropDownList &list, const QString &label)
{
    QTest::mouseClick(list.openButton(), Qt::LeftButton);
    // Asked for only after the click on the open button; a list that did not open has no wheel,
    // and the choice fails.
    SpinnerWheel *wheel = list.spinner();
    if (!wheel)
        return false;
    const int target = int(labels(list).indexOf(label));
    if (target < 0)
        return false;
    // Each pass taps the neighbouring row on the target's side, so going from row 0 to row 2 takes
    // two taps. The limit of 50 ends the loop if the wheel stops moving, and the comparison at the
    // end then returns false.
    for (int guard = 0; guard < 50 && wheel->selectedIndex() != target; ++guard)
        QTest::mouseClick(
            wheel, Qt::LeftButton, {}, wheel->rowCentre(target > wheel->selectedIndex() ? 1 : -1));
    QTest::mouseClick(list.closeButton(), Qt::LeftButton);
    return list.selectedIndex() == target;
}
} // namespace

class tst_SearchDropDown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void staticListFromItsSelect();
    void conditionUsesValueElseLabel_data();
    void conditionUsesValueElseLabel();
    void dependentListFollowsItsParent();
    void triggerDrivesDependantsWithoutACondition();
    void choiceIsAnnouncedOnlyWhileListenedFor();
    void calendarSkinGivesTheGroupBothLists();

private:
    // Opened once and shared by the tests. Declared before the host so that it is destroyed after
    // it, since widgets built on its database may still hang there.
    std::unique_ptr<PlacesDatabase> m_fixture;
    std::unique_ptr<QWidget> m_host;
};

void tst_SearchDropDown::initTestCase()
{
    useApplicationStyles(160);
    m_fixture = std::make_unique<PlacesDatabase>();
    // A failure in initTestCase() keeps QtTest from running the test functions, so a database that
    // does not open is reported once, with its own error text.
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->errorText()));
}

void tst_SearchDropDown::init()
{
    // Makes any warning fail the running test. QtTest drops these patterns when a test function
    // ends, so they are set again each time.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_host = std::make_unique<QWidget>();
    m_host->resize(600, 500);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void tst_SearchDropDown::cleanup()
{
    // Lists made on a test's stack are gone by now and have taken themselves off the host, so it
    // does not delete them a second time.
    m_host.reset();
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_SearchDropDown::staticListFromItsSelect()
{
    SearchDropDown countries(m_fixture->db(), m_host.get());
    QVERIFY(!countries.isEnabled());
    countries.setDbStaticSource(COUNTRIES);
    QCOMPARE(labels(countries), (QStringList{u"Canada"_s, u"Iceland"_s, u"United States"_s}));
    QVERIFY(countries.isEnabled());
    // A select that fails reads as no rows.
    SearchDropDown broken(m_fixture->db(), m_host.get());
    // Since init() fails on warnings, this also requires the failed select to pass without one.
    broken.setDbStaticSource(u"SELECT NAME AS label FROM no_such_table"_s);
    QVERIFY(broken.dataProvider().isEmpty());
    QVERIFY(!broken.isEnabled());
    // Clearing a static list keeps its items.
    countries.setTable(u"f"_s);
    countries.setField(u"COU_CODE"_s);
    countries.show();
    QVERIFY(choose(countries, u"Iceland"_s));
    // Table and field are joined by a dot for the column and by an underscore for the placeholder.
    // The trailing space belongs to the clause, and the comparison is exact.
    QCOMPARE(countries.getSqlClause(), u"f.COU_CODE = :f_COU_CODE "_s);
    countries.clearSelection();
    QCOMPARE(countries.selectedIndex(), -1);
    QCOMPARE(countries.getSqlClause(), QString());
    QCOMPARE(labels(countries).size(), 3);
    QVERIFY(countries.isEnabled());
}

// An invalid QVariant in the last column means that no condition is expected. A stored 0 counts as
// no value, just like an empty string, so the item labelled None is searched by its label.
void tst_SearchDropDown::conditionUsesValueElseLabel_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("bound");
    QTest::newRow("value") << QVariantMap{{u"label"_s, u"Canada"_s}, {u"value"_s, u"CA"_s}} << u"COU_CODE"_s
                           << QVariant(u"CA"_s);
    QTest::newRow("empty value, label") << QVariantMap{{u"label"_s, u"Canada"_s}, {u"value"_s, u""_s}}
                                        << u"COU_CODE"_s << QVariant(u"Canada"_s);
    QTest::newRow("zero value, label")
        << QVariantMap{{u"label"_s, u"None"_s}, {u"value"_s, 0}} << u"COU_CODE"_s << QVariant(u"None"_s);
    QTest::newRow("neither") << QVariantMap{{u"other"_s, u"x"_s}} << u"COU_CODE"_s << QVariant();
    QTest::newRow("no field") << QVariantMap{{u"label"_s, u"Canada"_s}, {u"value"_s, u"CA"_s}} << QString()
                              << QVariant();
}

void tst_SearchDropDown::conditionUsesValueElseLabel()
{
    QFETCH(QVariantMap, item);
    QFETCH(QString, field);
    QFETCH(QVariant, bound);
    SearchDropDown list(m_fixture->db(), m_host.get());
    list.setTable(u"f"_s);
    list.setField(field);
    list.setDataProvider({item});
    list.setSelectedIndex(0);
    const QList<SearchParameter> parameters = list.getSearchParameters();
    if (!bound.isValid()) {
        // Clause and parameters have to be empty together; otherwise a placeholder would lack its
        // value or a value its placeholder.
        QCOMPARE(list.getSqlClause(), QString());
        QVERIFY(parameters.isEmpty());
        return;
    }
    QCOMPARE(list.getSqlClause(), u"f.COU_CODE = :f_COU_CODE "_s);
    QCOMPARE(parameters, (QList<SearchParameter>{{u":f_COU_CODE"_s, bound}}));
    QCOMPARE(list.getLinkedSelections().value_or(QString()), bound.toString());
}

void tst_SearchDropDown::dependentListFollowsItsParent()
{
    SearchDropDown countries(m_fixture->db(), m_host.get());
    countries.setDbStaticSource(COUNTRIES);
    SearchDropDown states(m_fixture->db(), m_host.get());
    states.setTable(u"f"_s);
    states.setField(u"STATE_CODE"_s);
    states.setDbParamName(u":country"_s);
    states.setDbDynamicSource(STATES);
    // From here the parent's chosen value is bound to :country. Choosing Canada binds CA and
    // leaves British Columbia and Ontario. The parameter name carries its colon and must match the
    // placeholder in the select.
    states.setLinkedComponent(&countries);
    QVERIFY(!states.isEnabled());
    countries.resize(300, 40);
    states.move(0, 60);
    states.resize(300, 40);
    countries.show();
    states.show();

    QVERIFY(choose(countries, u"Canada"_s));
    QCOMPARE(labels(states), (QStringList{u"British Columbia"_s, u"Ontario"_s}));
    QVERIFY(states.isEnabled());
    QCOMPARE(states.selectedIndex(), -1);
    QVERIFY(choose(states, u"Ontario"_s));
    QCOMPARE(states.getSearchParameters(), (QList<SearchParameter>{{u":f_STATE_CODE"_s, u"ON"_s}}));

    // A country without states: empty, disabled, no condition.
    QVERIFY(choose(countries, u"Iceland"_s));
    QVERIFY(states.dataProvider().isEmpty());
    QVERIFY(!states.isEnabled());
    QCOMPARE(states.getSqlClause(), QString());

    QVERIFY(choose(countries, u"United States"_s));
    QCOMPARE(labels(states), (QStringList{u"Oregon"_s, u"Washington"_s}));
    // Clearing drops the rows of a dependent list, even with nothing chosen in it, whereas a
    // static list keeps its items.
    states.clearSelection();
    QVERIFY(states.dataProvider().isEmpty());
    QVERIFY(!states.isEnabled());
}

void tst_SearchDropDown::triggerDrivesDependantsWithoutACondition()
{
    SearchDropDown countries(m_fixture->db(), m_host.get());
    countries.setTable(u"f"_s);
    countries.setField(u"COU_CODE"_s);
    // The list has a table and a field, which would normally give a condition. As a trigger it
    // yields neither clause nor parameter, but its choice still refills the linked list.
    countries.isTrigger = true;
    countries.setDbStaticSource(COUNTRIES);
    SearchDropDown states(m_fixture->db(), m_host.get());
    states.setDbParamName(u":country"_s);
    states.setDbDynamicSource(STATES);
    states.setLinkedComponent(&countries);
    countries.resize(300, 40);
    countries.show();
    QVERIFY(choose(countries, u"Canada"_s));
    QCOMPARE(countries.getSqlClause(), QString());
    QVERIFY(countries.getSearchParameters().isEmpty());
    QCOMPARE(labels(states).size(), 2);
}

void tst_SearchDropDown::choiceIsAnnouncedOnlyWhileListenedFor()
{
    SearchDropDown countries(m_fixture->db(), m_host.get());
    countries.setDbStaticSource(COUNTRIES);
    countries.resize(300, 40);
    countries.show();
    // Nobody listens: choosing still works and sends nothing.
    QVERIFY(choose(countries, u"Iceland"_s));
    QStringList heard;
    EventTarget::addEventListener(
        &countries, QString(SearchComponentEvent::VALUE_SET), this, [&heard](Event &e) {
            // The cast relies on VALUE_SET being sent as a SearchComponentEvent. The text heard
            // joins the stored value and the label of the chosen item, as in CA|Canada.
            auto &set = static_cast<SearchComponentEvent &>(e);
            heard << set.newVal() + u'|' + set.data().toMap().value(u"label"_s).toString();
        });
    QVERIFY(choose(countries, u"Canada"_s));
    QCOMPARE(heard, QStringList{u"CA|Canada"_s});
    // Replacing the items announces nothing.
    countries.setDbStaticSource(COUNTRIES);
    QCOMPARE(heard.size(), 1);
}

void tst_SearchDropDown::calendarSkinGivesTheGroupBothLists()
{
    SearchableGroup group(m_host.get());
    auto *skin = new CalendarSearchSkin(m_fixture->db());
    group.setSkin(skin);
    group.resize(400, 400);
    group.show();
    QCOMPARE(group.searchers().size(), 2);
    QCOMPARE(labels(*skin->drpCountries()).size(), 3);
    QVERIFY(!skin->drpStates()->isEnabled());
    QCOMPARE(skin->captions().size(), 4);

    group.queryBaseWhere = u"WHERE nv_visits.SCHDL_START_DATETIME IS NULL"_s;
    QVERIFY(choose(*skin->drpCountries(), u"United States"_s));
    QVERIFY(choose(*skin->drpStates(), u"Oregon"_s));
    // Each list's clause ends in a space and the group adds another, hence the double spaces. The
    // base condition stays in front, and without any choice it is followed by a single space.
    QCOMPARE(group.generateQueryLogic(),
        u"WHERE nv_visits.SCHDL_START_DATETIME IS NULL AND nv_facility.COU_CODE = :nv_facility_COU_CODE  "
        "AND nv_facility.STATE_CODE = :nv_facility_STATE_CODE  "_s);
    // The values stand in the order of their placeholders in the clause, country before state.
    QCOMPARE(group.getParamValues().value_or(QVariantList()), (QVariantList{u"US"_s, u"OR"_s}));
    group.clearSearchers();
    QCOMPARE(group.generateQueryLogic(), u"WHERE nv_visits.SCHDL_START_DATETIME IS NULL "_s);
    QVERIFY(!skin->drpStates()->isEnabled());

    // The background is drawn only while a colour is set; disabled, the skin is at half strength.
    QVERIFY(!skin->bgFill().isValid());
    StyleRegistry::instance().setValue(
        QString(CalendarSearchSkin::STYLE_NAME), u"backgroundColor"_s, u"#336699"_s);
    StyleRegistry::instance().setValue(QString(CalendarSearchSkin::STYLE_NAME), u"backgroundAlpha"_s, 0.5);
    // rgb() carries a full alpha byte, so it is masked off before the colours are compared. The
    // alpha is checked apart: 0.5 of 255 is 127.5, which rounds to 128. Both settings stay in the
    // shared registry, so a test placed after this one would see them.
    QCOMPARE(skin->bgFill().rgb() & 0xFFFFFF, 0x336699u);
    QCOMPARE(skin->bgFill().alpha(), 128);
    group.setEnabled(false);
    QCOMPARE(skin->currentState(), QString(CalendarSearchSkin::DISABLED));
    // Grabbing makes the group paint in its disabled state with the background set, where a
    // warning would fail the test.
    QVERIFY(!group.grab().isNull());
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_SearchDropDown)
#include "tst_SearchDropDown.moc"
