/*
 * Checks how a searchable group gathers the criteria in a skin's content area and joins them into
 * one WHERE clause with bound parameters. init() builds a fresh group and skin for each test
 * function or data row. A test then fills the criteria, calls generateQueryLogic() and reads the
 * parameter names and values which that call left in the group, so text and parameters belong
 * together and assembly has to come first. The last test runs the result against a live fixture
 * database.
 */
#include "controls/SearchComponentEvent.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRange.h"
#include "controls/widgets/SearchTextInput.h"
#include "controls/widgets/SearchableGroup.h"
#include "database/Database.h"
#include "platform/events/EventTarget.h"
#include "support/LiveFixture.h"
#include "support/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// A skin whose content area holds, in order: a caption, a text criterion on
// the audit number, a horizontal group holding a form field on the visit
// number, and a date range whose parent is a list the form would hold.
class FormSkin : public QWidget
{
public:
    explicit FormSkin(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *fill = new QVBoxLayout(this);
        content = new QWidget(this);
        content->setObjectName(u"contentGroup"_s);
        fill->addWidget(content);
        auto *column = new QVBoxLayout(content);
        column->addWidget(new QLabel(u"Find audits"_s, content));
        audit = new SearchTextInput(content);
        audit->setTable(u"a"_s);
        audit->setField(u"AUDIT_NO"_s);
        column->addWidget(audit);
        // The form field sits one level deeper than its neighbours, so the group must descend into
        // plain containers and still keep the layout's order: audit, visit, range.
        auto *row = new QWidget(content);
        auto *across = new QHBoxLayout(row);
        visit = new QTXFormTiLabelled(row);
        visit->setTable(u"a"_s);
        visit->setField(u"VISIT_NO"_s);
        // Exact matching gives this criterion an equals sign, while the audit criterion, where the
        // flag is not set, is expected to use LIKE.
        visit->matchExact = true;
        across->addWidget(visit);
        column->addWidget(row);
        range = new SearchDateRange(content);
        column->addWidget(range);
    }
    // These pointers own nothing; the widgets belong to their Qt parents. audit dangles once the
    // gathering test has deleted it.
    QWidget *content = nullptr;
    SearchTextInput *audit = nullptr;
    QTXFormTiLabelled *visit = nullptr;
    SearchDateRange *range = nullptr;
};

// Both ends name the same column, so one parameter name would serve two values; the high end is
// therefore expected as :a_DEADLINE_DATE_to beside the low end's :a_DEADLINE_DATE.
QVariantMap deadlineItem()
{
    return {{u"lowTable"_s, u"a"_s}, {u"lowField"_s, u"DEADLINE_DATE"_s}, {u"highTable"_s, u"a"_s},
        {u"highField"_s, u"DEADLINE_DATE"_s}};
}
} // namespace

class tst_SearchableGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init();
    void cleanup();

    void gathersCriteriaOnceInElementOrder();
    void assemblyPrefixes_data();
    void assemblyPrefixes();
    void assemblingTwiceGivesTheSameQuery();
    void clearSearchersEmptiesEveryCriterion();
    void assembledQueryRunsWithItsParameters();

private:
    std::unique_ptr<SearchableGroup> m_group;
    FormSkin *m_skin = nullptr;
};

void tst_SearchableGroup::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_group = std::make_unique<SearchableGroup>();
    m_skin = new FormSkin;
    m_group->setSkin(m_skin);
    // These operators become >= for the low end and <= for the high end in the assembled clause.
    m_skin->range->lowPicker()->setOperator(u"greaterThanEquals"_s);
    m_skin->range->highPicker()->setOperator(u"lessThanEquals"_s);
    m_skin->range->setRangeValues(deadlineItem());
}

void tst_SearchableGroup::cleanup()
{
    m_group.reset();
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_SearchableGroup::gathersCriteriaOnceInElementOrder()
{
    // init() handed over just the skin, so the group has come to the content area from there.
    QCOMPARE(m_group->contentGroup(), m_skin->content);
    const QList<ISearchComponent *> found = m_group->searchers();
    // The range counts once: its pickers are not looked into; the caption is passed over.
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0), static_cast<ISearchComponent *>(m_skin->audit));
    QCOMPARE(found.at(1), static_cast<ISearchComponent *>(m_skin->visit));
    QCOMPARE(found.at(2), static_cast<ISearchComponent *>(m_skin->range));
    // One added after the content area was attached is not gathered.
    auto *late = new SearchTextInput(m_skin->content);
    m_skin->content->layout()->addWidget(late);
    // Passing the same widget again starts no new gathering: the count stays at three although the
    // area now holds four criteria.
    m_group->setContentGroup(m_skin->content);
    QCOMPARE(m_group->searchers().size(), 3);
    // One deleted with its part of the layout drops out.
    delete m_skin->audit;
    QCOMPARE(m_group->searchers().size(), 2);
    QCOMPARE(m_group->generateQueryLogic(), QString());
}

// Each clause ends in its own space, " AND " joins two of them, and one more space closes the
// text. With both set and no base this gives "WHERE a.AUDIT_NO LIKE :a_AUDIT_NO  AND a.VISIT_NO =
// :a_VISIT_NO  ", so the doubled spaces are part of the expected value.
void tst_SearchableGroup::assemblyPrefixes_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("audit");
    QTest::addColumn<QString>("visit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    const QString auditClause = u"a.AUDIT_NO LIKE :a_AUDIT_NO "_s;
    const QString visitClause = u"a.VISIT_NO = :a_VISIT_NO "_s;
    QTest::newRow("no base, nothing set")
        << QString() << QString() << QString() << QString() << QStringList();
    // The first criterion is empty, so WHERE goes before the second: the prefix depends on what
    // has been written so far, not on the position.
    QTest::newRow("no base, second set") << QString() << QString() << u"V100"_s
                                         << u"WHERE "_s + visitClause + u' ' << QStringList{u":a_VISIT_NO"_s};
    QTest::newRow("no base, both set")
        << QString() << u"AUD"_s << u"V100"_s << u"WHERE "_s + auditClause + u" AND "_s + visitClause + u' '
        << QStringList{u":a_AUDIT_NO"_s, u":a_VISIT_NO"_s};
    // A base brings its own WHERE, so it gets no prefix and gains just the closing space.
    QTest::newRow("base, nothing set") << u"WHERE a.AUDIT_TYPE IS NOT NULL"_s << QString() << QString()
                                       << u"WHERE a.AUDIT_TYPE IS NOT NULL "_s << QStringList();
    QTest::newRow("base, first set") << u"WHERE 1 = 1"_s << u"AUD"_s << QString()
                                     << u"WHERE 1 = 1 AND "_s + auditClause + u' '
                                     << QStringList{u":a_AUDIT_NO"_s};
}

void tst_SearchableGroup::assemblyPrefixes()
{
    QFETCH(QString, base);
    QFETCH(QString, audit);
    QFETCH(QString, visit);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    m_group->queryBaseWhere = base;
    m_skin->audit->setText(audit);
    m_skin->visit->setText(visit);
    QCOMPARE(m_group->generateQueryLogic(), text);
    QCOMPARE(m_group->lastQuery(), text);
    // Without parameters both optionals hold no value, rather than an empty list, so callers must
    // test them before dereferencing, as done below.
    QCOMPARE(m_group->getParamNames().has_value(), !names.isEmpty());
    QCOMPARE(m_group->getParamValues().has_value(), !names.isEmpty());
    if (!names.isEmpty()) {
        QCOMPARE(*m_group->getParamNames(), names);
        QCOMPARE(m_group->getParamValues()->size(), names.size());
    }
}

void tst_SearchableGroup::assemblingTwiceGivesTheSameQuery()
{
    m_group->queryBaseWhere = u"WHERE 1 = 1"_s;
    m_skin->audit->setText(u"AUD"_s);
    m_skin->visit->setText(u"V100"_s);
    m_skin->range->lowPicker()->setDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    m_skin->range->highPicker()->setDate(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    const QString first = m_group->generateQueryLogic();
    // Names and values are copied before the second assembly; if that one appended to the old
    // lists, four names would become eight.
    const QStringList names = m_group->getParamNames().value_or(QStringList());
    const QVariantList values = m_group->getParamValues().value_or(QVariantList());
    QCOMPARE(m_group->generateQueryLogic(), first);
    QCOMPARE(m_group->getParamNames().value_or(QStringList()), names);
    QCOMPARE(m_group->getParamValues().value_or(QVariantList()), values);
    // Every criterion set, every name once; the range's two ends on one column too, low first.
    QCOMPARE(names,
        (QStringList{u":a_AUDIT_NO"_s, u":a_VISIT_NO"_s, u":a_DEADLINE_DATE"_s, u":a_DEADLINE_DATE_to"_s}));
    // The two spaces before AND are the low clause's closing space and the leading space of the
    // joint.
    QVERIFY(first.contains(
        u"a.DEADLINE_DATE >= :a_DEADLINE_DATE  AND a.DEADLINE_DATE <= :a_DEADLINE_DATE_to "_s));
}

void tst_SearchableGroup::clearSearchersEmptiesEveryCriterion()
{
    m_group->queryBaseWhere = u"WHERE 1 = 1"_s;
    m_skin->audit->setText(u"AUD"_s);
    m_skin->visit->setText(u"V100"_s);
    m_skin->range->lowPicker()->setDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    // Shows that the criteria did add to the base; otherwise the last comparison would hold
    // without any clearing.
    QVERIFY(m_group->generateQueryLogic() != u"WHERE 1 = 1 "_s);
    m_group->clearSearchers();
    // Clearing also drops the parameters of the previous assembly, before a new one is made.
    QVERIFY(!m_group->getParamNames());
    QVERIFY(!m_group->getParamValues());
    QCOMPARE(m_skin->audit->text(), QString());
    QCOMPARE(m_skin->visit->text(), QString());
    QVERIFY(!m_skin->range->lowPicker()->date().isValid());
    QCOMPARE(m_group->generateQueryLogic(), u"WHERE 1 = 1 "_s);
}

void tst_SearchableGroup::assembledQueryRunsWithItsParameters()
{
    LiveFixture fixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC));
    fixture.builder().addSampleTemplate().addSampleVisit();
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    m_group->queryBaseWhere = u"WHERE a.VISIT_NO IS NOT NULL"_s;
    // A quote in the typed text is a value, not part of the statement.
    m_skin->audit->setText(u"-2' OR '1'='1"_s);
    const QString select = u"SELECT a.AUDIT_NO FROM nv_audits a "_s;
    const auto run = [&] {
        // Assembled first: the parameters are those of this assembly.
        const QString where = m_group->generateQueryLogic();
        return fixture.db().executeQuery(select + where, m_group->getParamNames().value_or(QStringList()),
            m_group->getParamValues().value_or(QVariantList()));
    };
    QCOMPARE(run().size(), 0);
    // The base condition, the LIKE and the equals are now joined by AND, and one sample audit is
    // expected to meet all three.
    m_skin->audit->setText(u"-2"_s);
    m_skin->visit->setText(QString(S::VISIT));
    const SqlResult rows = run();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().text(u"AUDIT_NO"_s), QString(S::AUDIT_2));
}

} // namespace qtx::test

// QTEST_MAIN creates the application object that widgets need. The moc include must follow because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(qtx::test::tst_SearchableGroup)
#include "tst_SearchableGroup.moc"
