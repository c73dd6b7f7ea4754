/*
 * Drives the search criteria controls as a user or a parent control would, and checks the SQL
 * clause and parameters they then report. Text, a picked day and a turned spinner each become a
 * condition on the configured table and field, and clearing a control takes its condition away. A
 * date range also depends on a parent: the parent's current item, read on linking or announced
 * later by an event, names the columns for both ends and decides whether the range is enabled.
 * Skin states, labels and event counts are checked along the way.
 */
#include "PickerTestSupport.h"
#include "controls/SearchComponentEvent.h"
#include "controls/SearchOperator.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/QTXDateSpinner.h"
#include "controls/widgets/QTXSearchDateSpinner.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRange.h"
#include "controls/widgets/SearchDateRangeSkin.h"
#include "controls/widgets/SearchTextInput.h"
#include "controls/widgets/SearchTextInputSkin.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/SpinnerWheel.h"
#include "platform/ui/StyleRegistry.h"
#include "support/LocalZone.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// Builds expected bounds in UTC explicitly, so they do not shift with the zone a test runs in.
QDateTime utc(QDate day, QTime time = QTime(0, 0))
{
    return QDateTime(day, time, QTimeZone::utc());
}

QStringList names(const QList<SearchParameter> &parameters)
{
    QStringList list;
    for (const SearchParameter &p : parameters)
        list << p.name;
    return list;
}

// A parent control that announces items, as a list criterion does.
class ItemSource : public QWidget, public ISearchComponent
{
public:
    QVariant current;
    void announce(const QVariant &item)
    {
        // Stored before the event goes out, so a listener that asks for the current value during
        // dispatch gets the new item.
        current = item;
        SearchComponentEvent set(QString(SearchComponentEvent::VALUE_SET), QString(), item);
        EventTarget::dispatchEvent(this, set);
    }
    QString getSqlClause() const override { return {}; }
    QList<SearchParameter> getSearchParameters() const override { return {}; }
    QVariant getCurrentValue() const override { return current; }
    std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override { current = {}; }
    // Listeners attach to the object returned here, so it has to be the one that announce
    // dispatches on.
    QObject *searchEventSource() override { return this; }
};

// Holds the four keys a range needs to be enabled, without labels. Both ends name the same column,
// which is the case where their parameter names could clash.
QVariantMap scheduledItem()
{
    return {{u"lowTable"_s, u"nvp"_s}, {u"lowField"_s, u"SCHDL_START_DATETIME"_s}, {u"highTable"_s, u"nvp"_s},
        {u"highField"_s, u"SCHDL_START_DATETIME"_s}};
}
} // namespace

// The criteria controls on their own: the conditions and parameters their
// values make, how a range is configured by its parent's item, and the dates
// they bind.
class tst_SearchCriteria : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    // Qt drops these patterns when a test function ends, so they are set again before each one.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void textCondition_data();
    void textCondition();
    void textSkinStates();
    void operatorNames_data();
    void operatorNames();
    void pickedDayBindsItsUtcDay_data();
    void pickedDayBindsItsUtcDay();
    void rangeEnds_data();
    void rangeEnds();
    void rangeIsConfiguredByItsParent();
    void spinnerGivesNothingUntilTurned();
    void spinnerTimeText_data();
    void spinnerTimeText();
};

void tst_SearchCriteria::textCondition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchExact");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("blanks only") << u"   \t "_s << false << u"NAME"_s << QString() << QVariant();
    // The bound value is trimmed, but the typed text itself is not: this row binds %abc% while the
    // linked selection still returns the text with its blanks.
    QTest::newRow("trimmed both ends")
        << u"  abc "_s << false << u"NAME"_s << u"f.NAME LIKE :f_NAME "_s << QVariant(u"%abc%"_s);
    QTest::newRow("exact") << u"Harbour Deli"_s << true << u"NAME"_s << u"f.NAME = :f_NAME "_s
                           << QVariant(u"Harbour Deli"_s);
    QTest::newRow("quote stays in the value")
        << u"O'Brien"_s << false << u"NAME"_s << u"f.NAME LIKE :f_NAME "_s << QVariant(u"%O'Brien%"_s);
    QTest::newRow("no field") << u"abc"_s << false << QString() << QString() << QVariant();
    QTest::newRow("field that is no plain name")
        << u"abc"_s << false << u"NAME; DROP TABLE x"_s << QString() << QVariant();
}

void tst_SearchCriteria::textCondition()
{
    QFETCH(QString, typed);
    QFETCH(bool, matchExact);
    QFETCH(QString, field);
    QFETCH(QString, clause);
    QFETCH(QVariant, value);
    SearchTextInput input;
    input.setTable(u"f"_s);
    input.setField(field);
    input.matchExact = matchExact;
    input.setText(typed);
    QCOMPARE(input.getSqlClause(), clause);
    const QList<SearchParameter> parameters = input.getSearchParameters();
    // Clause and parameters must come and go together, since a placeholder without a value, or the
    // reverse, would make the query fail.
    QCOMPARE(parameters.size(), clause.isEmpty() ? 0 : 1);
    // Guarded because first() must not be called on an empty list.
    if (!clause.isEmpty())
        QCOMPARE(parameters.first(), (SearchParameter{u":f_NAME"_s, value}));
    QCOMPARE(input.getLinkedSelections().value_or(QString()), typed);
    input.clearSelection();
    QCOMPARE(input.getSqlClause(), QString());
    QVERIFY(input.getSearchParameters().isEmpty());
}

void tst_SearchCriteria::textSkinStates()
{
    QWidget host;
    host.resize(400, 100);
    SearchTextInput &input = *new SearchTextInput(&host);
    input.setLabel(u"Facility"_s);
    QCOMPARE(input.skin()->labelDisplay()->text(), u"Facility"_s);
    QCOMPARE(input.skin()->currentState(), QString(SearchTextInputSkin::NORMAL));
    // The prompt display does not exist until there is a prompt to show.
    QVERIFY(!input.skin()->promptDisplay());
    input.setPrompt(u"Name"_s);
    QCOMPARE(input.skin()->currentState(), QString(SearchTextInputSkin::NORMAL_WITH_PROMPT));
    QVERIFY(input.skin()->promptDisplay());
    input.setEnabled(false);
    QCOMPARE(input.skin()->currentState(), QString(SearchTextInputSkin::DISABLED_WITH_PROMPT));
    input.setEnabled(true);
    // Typed text takes the place of the prompt, so the state falls back to NORMAL although the
    // prompt is still set.
    input.setText(u"x"_s);
    QCOMPARE(input.skin()->currentState(), QString(SearchTextInputSkin::NORMAL));
    QVERIFY(!input.skin()->promptDisplay());

    // Without the border the text fills the field; with it, it sits one pixel in.
    input.setGeometry(10, 10, 300, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(input.textDisplay()->geometry(), input.skin()->field()->rect().adjusted(1, 1, -1, -1));
    StyleRegistry::instance().setValue(u"plainSearch"_s, u"borderVisible"_s, false);
    StyleRegistry::instance().setValue(u"plainSearch"_s, u"paddingLeft"_s, 9);
    // The new style has to take effect at once, because the comparisons below run without
    // returning to the event loop.
    input.setStyleName(u"plainSearch"_s);
    QCOMPARE(input.textDisplay()->geometry(), input.skin()->field()->rect());
    // The padding is applied as a text margin inside the line edit, which is why the geometry
    // above still equals the whole field.
    QCOMPARE(input.textDisplay()->textMargins().left(), 9);
}

void tst_SearchCriteria::operatorNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comparison");
    QTest::newRow("equals") << u"equals"_s << u"="_s;
    QTest::newRow("lessThan") << u"lessThan"_s << u"<"_s;
    QTest::newRow("lessThanEquals") << u"lessThanEquals"_s << u"<="_s;
    QTest::newRow("greaterThan") << u"greaterThan"_s << u">"_s;
    QTest::newRow("greaterThanEquals") << u"greaterThanEquals"_s << u">="_s;
    QTest::newRow("notEqual") << u"notEqual"_s << u"<>"_s;
    // A name that is not recognised falls back to equality, and so do the empty name and a known
    // name in the wrong case.
    QTest::newRow("unknown") << u"between"_s << u"="_s;
    QTest::newRow("empty") << QString() << u"="_s;
    QTest::newRow("case matters") << u"LESSTHAN"_s << u"="_s;
}

void tst_SearchCriteria::operatorNames()
{
    QFETCH(QString, name);
    QFETCH(QString, comparison);
    SearchDatePicker picker;
    picker.setOperator(name);
    QCOMPARE(QString(picker.comparison()), comparison);
    // The picker and the spinner are held to the same table, so that one operator name means the
    // same in both.
    QTXSearchDateSpinner spinner;
    spinner.setOperator(name);
    QCOMPARE(QString(spinner.comparison()), comparison);
}

// The operator decides which edge of the picked day is bound, so that the day counts as a whole.
// For 14 March, greaterThanEquals and lessThan bind 00:00:00.000, while lessThanEquals and
// greaterThan bind 23:59:59.999. The zones lie on both sides of UTC: local midnight of that day is
// 07:00 UTC in Los Angeles but 11:00 UTC on 13 March in Auckland, so converting local midnight
// would bind the wrong time and, in Auckland, the wrong day.
void tst_SearchCriteria::pickedDayBindsItsUtcDay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QDateTime>("bound");
    const QDate day(2026, 3, 14);
    for (const char *zone : {"UTC", "America/Los_Angeles", "Pacific/Auckland"}) {
        QTest::addRow("%s from", zone) << QByteArray(zone) << u"greaterThanEquals"_s << utc(day);
        QTest::addRow("%s up to", zone)
            << QByteArray(zone) << u"lessThanEquals"_s << utc(day, QTime(23, 59, 59, 999));
        QTest::addRow("%s after", zone)
            << QByteArray(zone) << u"greaterThan"_s << utc(day, QTime(23, 59, 59, 999));
        QTest::addRow("%s before", zone) << QByteArray(zone) << u"lessThan"_s << utc(day);
    }
}

void tst_SearchCriteria::pickedDayBindsItsUtcDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, op);
    QFETCH(QDateTime, bound);
    // Set up before the picker is built, so that the control works in this zone from the start,
    // and named so that it lives until the test ends.
    const LocalZone local(zone.constData());
    QWidget host;
    host.resize(1024, 768);
    // The host owns the picker and deletes it.
    auto *picker = new SearchDatePicker(&host);
    picker->setGeometry(10, 10, 900, 60);
    picker->setTable(u"nvp"_s);
    picker->setField(u"DEADLINE_DATE"_s);
    picker->setOperator(op);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The day a person taps, whatever the device's zone, is the day the rows show.
    QVERIFY(tapDay(picker->dateChooser(), QDate(2026, 3, 14)));
    // The date may arrive after the tap returns, so wait for it before reading the clause.
    QTRY_VERIFY(picker->date().isValid());
    QCOMPARE(picker->getSqlClause(),
        u"nvp.DEADLINE_DATE "_s + QString(picker->comparison()) + u" :nvp_DEADLINE_DATE "_s);
    const QList<SearchParameter> parameters = picker->getSearchParameters();
    QCOMPARE(parameters.size(), 1);
    QCOMPARE(parameters.first().value.toDateTime(), bound);
    // Comparing two QDateTime values compares instants, so the check above would also accept the
    // same moment in local time. The offset proves that the value is bound in UTC.
    QCOMPARE(parameters.first().value.toDateTime().offsetFromUtc(), 0);
}

// Both ends use one column, so the high end adds _to to its parameter name; otherwise the two
// dates would share one placeholder. An end without a date adds neither clause nor parameter. Each
// clause already ends in a blank, so the joined text has two blanks before AND.
void tst_SearchCriteria::rangeEnds_data()
{
    QTest::addColumn<QDate>("low");
    QTest::addColumn<QDate>("high");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QStringList>("parameters");
    const QDate d1(2026, 2, 1);
    const QDate d2(2026, 2, 28);
    const QString lowClause = u"nvp.SCHDL_START_DATETIME >= :nvp_SCHDL_START_DATETIME "_s;
    const QString highClause = u"nvp.SCHDL_START_DATETIME <= :nvp_SCHDL_START_DATETIME_to "_s;
    QTest::newRow("neither") << QDate() << QDate() << QString() << QStringList();
    QTest::newRow("low only") << d1 << QDate() << lowClause << QStringList{u":nvp_SCHDL_START_DATETIME"_s};
    QTest::newRow("high only") << QDate() << d2 << highClause
                               << QStringList{u":nvp_SCHDL_START_DATETIME_to"_s};
    QTest::newRow("both, low first") << d1 << d2
                                     << lowClause + u" AND "_s
            + highClause << QStringList{u":nvp_SCHDL_START_DATETIME"_s, u":nvp_SCHDL_START_DATETIME_to"_s};
}

void tst_SearchCriteria::rangeEnds()
{
    QFETCH(QDate, low);
    QFETCH(QDate, high);
    QFETCH(QString, clause);
    QFETCH(QStringList, parameters);
    ItemSource parent;
    // Set without an event, so the range has to read this item when it is linked below.
    parent.current = scheduledItem();
    SearchDateRange range;
    // The operators are set on the pickers here because the parent's item carries tables, fields
    // and labels but no operators.
    range.lowPicker()->setOperator(u"greaterThanEquals"_s);
    range.highPicker()->setOperator(u"lessThanEquals"_s);
    range.setLinkedComponent(&parent);
    QVERIFY(range.isEnabled());
    // An invalid QDateTime stands for an end left open.
    range.lowPicker()->setDate(low.isValid() ? QDateTime(low, QTime(0, 0)) : QDateTime());
    range.highPicker()->setDate(high.isValid() ? QDateTime(high, QTime(0, 0)) : QDateTime());
    QCOMPARE(range.getSqlClause(), clause);
    // The order counts too: the low end's parameter comes first, as in the clause.
    QCOMPARE(names(range.getSearchParameters()), parameters);
    range.clearSelection();
    QCOMPARE(range.getSqlClause(), QString());
    QVERIFY(range.getSearchParameters().isEmpty());
    // A range with a parent waits for the parent's next item.
    QVERIFY(!range.isEnabled());
}

void tst_SearchCriteria::rangeIsConfiguredByItsParent()
{
    ItemSource parent;
    SearchDateRange range;
    // No parent item yet: disabled.
    range.setLinkedComponent(&parent);
    // Being linked is not enough; without an item the range has no columns to search.
    QVERIFY(!range.isEnabled());
    QCOMPARE(range.skin()->currentState(), QString(SearchDateRangeSkin::DISABLED));
    QCOMPARE(range.skin()->skinAlpha(), 0.5);
    QCOMPARE(range.skin()->pickerAlpha(), 0.75);

    parent.announce(scheduledItem());
    QVERIFY(range.isEnabled());
    // The item has no labels, so the ends show their defaults.
    QCOMPARE(range.lowPicker()->label(), u"From"_s);
    QCOMPARE(range.highPicker()->label(), u"To"_s);
    QCOMPARE(range.lowPicker()->field(), u"SCHDL_START_DATETIME"_s);

    // Adds labels to the four required keys; these replace the default From and To.
    QVariantMap deadline{{u"lowTable"_s, u"a"_s}, {u"lowField"_s, u"DEADLINE_DATE"_s},
        {u"highTable"_s, u"a"_s}, {u"highField"_s, u"DEADLINE_DATE"_s}, {u"lowLabel"_s, u"Due after"_s},
        {u"highLabel"_s, u"Due by"_s}};
    parent.announce(deadline);
    QCOMPARE(range.lowPicker()->label(), u"Due after"_s);
    QCOMPARE(range.highPicker()->label(), u"Due by"_s);
    QCOMPARE(range.highPicker()->table(), u"a"_s);

    // Any one key missing disables it; the ends keep what they had.
    for (const QString &key : {u"lowTable"_s, u"lowField"_s, u"highTable"_s, u"highField"_s}) {
        QVariantMap partial = deadline;
        partial.remove(key);
        // The full item goes first in each round to enable the range again. Without it, the range
        // would still be disabled from the previous key, and a key that is not checked would go
        // unnoticed.
        parent.announce(deadline);
        QVERIFY(range.isEnabled());
        parent.announce(partial);
        QVERIFY2(!range.isEnabled(), qPrintable(key));
        QCOMPARE(range.lowPicker()->field(), u"DEADLINE_DATE"_s);
    }

    // A range made after its parent chose takes the parent's current item.
    SearchDateRange late;
    // The parent's current item is still the last partial one, without highField, so linking must
    // leave this range disabled.
    late.setLinkedComponent(&parent);
    QVERIFY(!late.isEnabled());
    // Changed without an announcement, so the range below can be enabled only by reading the item
    // at linking time.
    parent.current = scheduledItem();
    SearchDateRange later;
    later.setLinkedComponent(&parent);
    QVERIFY(later.isEnabled());
}

void tst_SearchCriteria::spinnerGivesNothingUntilTurned()
{
    QWidget host;
    host.resize(400, 300);
    QTXSearchDateSpinner spinner(&host);
    spinner.setGeometry(0, 0, 360, 260);
    spinner.setTable(u"nvv"_s);
    spinner.setField(u"SCHDL_END_DATETIME"_s);
    spinner.setOperator(u"lessThanEquals"_s);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The inner spinner shows a date from the start, but until someone turns it that date must not
    // become a condition; otherwise an untouched criterion would narrow the search.
    QVERIFY(spinner.ds()->selectedDate().isValid());
    QCOMPARE(spinner.getSqlClause(), QString());
    QVERIFY(spinner.getSearchParameters().isEmpty());

    QStringList heard;
    // Records the selected date as it stands during the event, which shows how often the change is
    // announced.
    EventTarget::addEventListener(&spinner, QString(QTXSearchDateSpinner::CHANGE_DATE), this,
        [&heard, &spinner](Event &) { heard << spinner.selecetdDate().toString(Qt::ISODate); });
    SpinnerWheel *days = spinner.ds()->dateItemList();
    QTest::mouseClick(days, Qt::LeftButton, {}, days->rowCentre(1));
    // Waits for the click on the wheel to take effect and expects a single change event for it.
    QTRY_COMPARE(heard.size(), 1);
    QCOMPARE(spinner.selecetdDate(), spinner.ds()->selectedDate());
    QCOMPARE(spinner.getSqlClause(), u"nvv.SCHDL_END_DATETIME <= :nvv_SCHDL_END_DATETIME "_s);
    // The bound value uses the selected calendar day and ignores its time: with lessThanEquals it
    // is the last millisecond of that day in UTC.
    QCOMPARE(spinner.getSearchParameters().first().value.toDateTime(),
        utc(spinner.selecetdDate().date(), QTime(23, 59, 59, 999)));
    QCOMPARE(spinner.timeString(), QTXSearchDateSpinner::timeText(spinner.selecetdDate()));

    // Clearing brings back the untouched state: no clause, no parameters and an invalid current
    // value.
    spinner.clearSelection();
    QCOMPARE(spinner.getSqlClause(), QString());
    QVERIFY(spinner.getSearchParameters().isEmpty());
    QVERIFY(!spinner.getCurrentValue().isValid());
}

// Covers the 12-hour clock with a two-digit hour: 21:05 becomes 09:05 PM, hour 0 is written as 12
// AM, and hour 12 stays 12 but counts as PM.
void tst_SearchCriteria::spinnerTimeText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("five past nine in the evening") << QTime(21, 5) << u"09:05 PM"_s;
    QTest::newRow("midnight") << QTime(0, 0) << u"12:00 AM"_s;
    QTest::newRow("noon") << QTime(12, 30) << u"12:30 PM"_s;
    QTest::newRow("morning") << QTime(7, 45) << u"07:45 AM"_s;
}

void tst_SearchCriteria::spinnerTimeText()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QTXSearchDateSpinner spinner;
    QStringList changes;
    // Attached before the date is written, so the list shows that one write sends exactly one
    // timeStringChange event.
    EventTarget::addEventListener(
        &spinner, u"timeStringChange"_s, this, [&changes](Event &e) { changes << e.type(); });
    spinner.setSelecetdDate(QDateTime(QDate(2026, 5, 4), time));
    QCOMPARE(spinner.timeString(), text);
    // The label is compared as well as the property, since it has to follow the new text without a
    // user action.
    QCOMPARE(spinner.selectedTimeLbl()->text(), text);
    QCOMPARE(changes, QStringList{u"timeStringChange"_s});
    // The date written keeps its time; the spinner shows it.
    QCOMPARE(spinner.selecetdDate().time(), time);
    // Writing the date from code must also move the inner spinner, or the wheels would show a
    // different day from the one selected.
    QCOMPARE(spinner.ds()->selectedDate().date(), QDate(2026, 5, 4));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_SearchCriteria)
#include "tst_SearchCriteria.moc"
