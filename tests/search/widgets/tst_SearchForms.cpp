/*
 * Drives the audit and visit search forms against a live fixture database and checks the lists
 * they fill and the SQL condition, parameter names and values they build. One database is opened
 * for the whole run, while each test gets a new host widget into which show() puts a form. Tests
 * pick rows through choose(), which sets the drop-down and then sends the event the form listens
 * for, so dependent lists reload just as after a real pick. Where a query is wanted,
 * queryBaseWhere must be set before generateQueryLogic(), which puts the conditions behind that
 * base.
 */
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXSearchDateSpinner.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRange.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXVisitSearchComp.h"
#include "support/LiveFixture.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// The sample visit, with countries stored out of name order (one without
// states), a second audit type with rounds and no periods, and periods on
// the sample's type.
class FormsDatabase : public LiveFixture
{
public:
    // Without audits the database holds just the three countries and one state written here; the
    // sample template and visit are left out. The clock moment handed to the base class is fixed,
    // so results do not depend on the day the tests run.
    explicit FormsDatabase(bool withAudits = true)
        : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
    {
        FixtureBuilder &b = builder();
        // South Africa, Canada, Austria is neither name order nor code order, so a form that sorts
        // and one that does not give different lists. The United States, which the tests also
        // expect, comes with the sample rows and is therefore last.
        b.execute(u"INSERT INTO countries (CODE, NAME) VALUES ('ZA', 'South Africa'), ('CA', 'Canada'),"
                  " ('AT', 'Austria')"_s);
        b.execute(
            u"INSERT INTO states (CODE, ABBREV, NAME, COU_CODE) VALUES ('ON', 'ON', 'Ontario', 'CA')"_s);
        if (!withAudits)
            return;
        // The sample rows must exist before the two updates below, because an UPDATE that matches
        // no row changes nothing and reports no error.
        b.addSampleTemplate().addSampleVisit();
        // AUD-1 keeps its type FOOD and gains period 3, while AUD-2 becomes PEST with the round
        // Spring. Each type thus fills exactly one of the two dependent lists.
        b.execute(u"UPDATE nv_audits SET PERIOD_NO = 3 WHERE AUDIT_NO = 'AUD-1'"_s);
        b.execute(
            u"UPDATE nv_audits SET AUDIT_TYPE = 'PEST', AUDIT_ROUND_NAME = 'Spring' WHERE AUDIT_NO = 'AUD-2'"_s);
    }
};

QStringList labels(const QTXLabelledMobileDropDown *dropDown)
{
    QStringList texts;
    for (const QVariant &item : dropDown->dataProvider())
        texts << item.toMap().value(u"label"_s).toString();
    return texts;
}

// Gives -1 for a label that is not in the list, which choose() then rejects as a failed check.
int rowOf(const QTXLabelledMobileDropDown *dropDown, const QString &label)
{
    return int(labels(dropDown).indexOf(label));
}

// A person's pick as the drop-down reports it to its form; the tapping
// itself is driven through the menu in the screen's flow test.
void choose(QTXLabelledMobileDropDown *dropDown, int row)
{
    // A failed QVERIFY returns from this helper alone; the calling test is marked as failed but
    // runs on.
    QVERIFY(row >= 0 && row < dropDown->dataProvider().size());
    // Index and item are set before the event goes out, so a listener that reads the drop-down
    // instead of the event already finds the new row.
    dropDown->setSelectedIndex(row);
    dropDown->setSelectedItem(dropDown->dataProvider().at(row));
    MobileDropDownEvent picked(
        QString(MobileDropDownEvent::ITEM_SELECTED), row, dropDown->dataProvider().at(row));
    EventTarget::dispatchEvent(dropDown, picked);
}
} // namespace

class tst_SearchForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void emptyFormsGiveTheBaseAlone();
    void auditCountriesSortedAndStatesFollow();
    void auditTypeReloadsPeriodsAndRoundsOnly();
    void everyCriterionSetNamesEachParameterOnce_data();
    void everyCriterionSetNamesEachParameterOnce();
    void clearEmptiesCriteriaAndKeepsLists();
    void visitListsReadAgainKeepTheirPicks();
    void visitTypesWithoutAuditsStayEnabled();
    void textCaptionsSitAsCloseAsTheListCaptions();

private:
    template <typename Form>
    Form *show();

    // Opened once in initTestCase() and shared, since filling a database for each test would be
    // slow. It is declared before m_host, so at destruction the forms go before the database they
    // were given.
    std::unique_ptr<FormsDatabase> m_fixture;
    // Parent, and so owner, of the forms and the menu host; resetting it in cleanup() deletes them
    // all.
    std::unique_ptr<QWidget> m_host;
};

// Fixes what the forms' look and texts depend on: the styles, an English-only locale chain and an
// application size equal to that of the host widget.
void tst_SearchForms::initTestCase()
{
    useApplicationStyles(160);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    AuditConstants::setAppWidth(1024);
    AuditConstants::setAppHeight(768);
    m_fixture = std::make_unique<FormsDatabase>();
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->errorText()));
}

void tst_SearchForms::init()
{
    // Turns any warning logged during a test into a failure, so a bad SQL statement or a broken
    // connection that merely logs does not pass unnoticed.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_host = std::make_unique<QWidget>();
    m_host->resize(1024, 768);
    new MobileMenuHost(m_host.get());
}

void tst_SearchForms::cleanup()
{
    m_host.reset();
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

// Builds a form over the whole host and waits until the window is exposed, because key clicks and
// geometry need a real window. The host owns the form, and the result is null if the window does
// not appear in time.
template <typename Form>
Form *tst_SearchForms::show()
{
    auto *form = new Form(m_fixture->db(), m_host.get());
    form->setGeometry(0, 0, 1024, 768);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        return nullptr;
    return form;
}

// With nothing entered, the query is the base clause plus one blank, and names and values are
// absent altogether instead of being empty lists.
void tst_SearchForms::emptyFormsGiveTheBaseAlone()
{
    auto *audits = show<QTXAuditSearchComp>();
    QVERIFY(audits);
    audits->queryBaseWhere = u"WHERE a = b"_s;
    QCOMPARE(audits->generateQueryLogic(), u"WHERE a = b "_s);
    QVERIFY(!audits->getParamNames() && !audits->getParamValues());
    auto *visits = show<QTXVisitSearchComp>();
    visits->queryBaseWhere = u"WHERE a = b"_s;
    QCOMPARE(visits->generateQueryLogic(), u"WHERE a = b "_s);
    QVERIFY(!visits->getParamNames() && !visits->getParamValues());
}

// The audit form sorts countries by name, unlike the visit form. The state list is enabled only
// while the chosen country has states: Austria has none, Canada has Ontario.
void tst_SearchForms::auditCountriesSortedAndStatesFollow()
{
    auto *form = show<QTXAuditSearchComp>();
    QVERIFY(form);
    QCOMPARE(labels(form->countryDD),
        (QStringList{u"Austria"_s, u"Canada"_s, u"South Africa"_s, u"United States"_s}));
    QVERIFY(!form->stateDD->isEnabled());
    choose(form->countryDD, rowOf(form->countryDD, u"Austria"_s));
    QVERIFY(form->stateDD->dataProvider().isEmpty());
    QVERIFY(!form->stateDD->isEnabled());
    choose(form->countryDD, rowOf(form->countryDD, u"Canada"_s));
    QCOMPARE(labels(form->stateDD), QStringList{u"Ontario"_s});
    QVERIFY(form->stateDD->isEnabled());
    // Another country's pick replaces the states and drops the one chosen.
    choose(form->stateDD, 0);
    // Ontario stood at row 0 and Oregon now does too, so the index has to fall back to -1; a kept
    // 0 would silently select Oregon.
    choose(form->countryDD, rowOf(form->countryDD, u"United States"_s));
    QCOMPARE(form->stateDD->selectedIndex(), -1);
    QCOMPARE(labels(form->stateDD), QStringList{u"Oregon"_s});
}

void tst_SearchForms::auditTypeReloadsPeriodsAndRoundsOnly()
{
    auto *form = show<QTXAuditSearchComp>();
    QVERIFY(form);
    // A country and state are picked first, so that the checks at the end can tell whether
    // changing the audit type disturbed them.
    choose(form->countryDD, rowOf(form->countryDD, u"Canada"_s));
    choose(form->stateDD, 0);
    QCOMPARE(labels(form->auditTypeDD), (QStringList{u"FOOD"_s, u"PEST"_s}));
    choose(form->auditTypeDD, rowOf(form->auditTypeDD, u"PEST"_s));
    // Rounds but no periods.
    QVERIFY(!form->periodDD->isEnabled());
    QVERIFY(form->roundDD->isEnabled());
    QCOMPARE(labels(form->roundDD), QStringList{u"Spring"_s});
    choose(form->auditTypeDD, rowOf(form->auditTypeDD, u"FOOD"_s));
    QVERIFY(form->periodDD->isEnabled());
    // This is the PERIOD_NO the fixture gave AUD-1, shown as text.
    QCOMPARE(labels(form->periodDD), QStringList{u"3"_s});
    QVERIFY(!form->roundDD->isEnabled());
    // The state list is not the type's business.
    QVERIFY(form->stateDD->isEnabled());
    QCOMPARE(form->stateDD->selectedIndex(), 0);
}

void tst_SearchForms::everyCriterionSetNamesEachParameterOnce_data()
{
    QTest::addColumn<bool>("audits");
    QTest::newRow("audits") << true;
    QTest::newRow("visits") << false;
}

// Fills in all criteria of a form, then checks the names, their places in the query and the number
// of values, and at last runs the statement on the database.
void tst_SearchForms::everyCriterionSetNamesEachParameterOnce()
{
    QFETCH(bool, audits);
    HomeSearchForm *form = nullptr;
    if (audits) {
        auto *a = show<QTXAuditSearchComp>();
        QVERIFY(a);
        choose(a->countryDD, rowOf(a->countryDD, u"Canada"_s));
        choose(a->stateDD, 0);
        choose(a->auditTypeDD, rowOf(a->auditTypeDD, u"FOOD"_s));
        choose(a->periodDD, 0);
        // The type FOOD has no rounds, so the test supplies one itself; with an empty list
        // choose() would fail its row check.
        a->roundDD->setDataProvider({QVariantMap{{u"label"_s, u"Spring"_s}}});
        choose(a->roundDD, 0);
        choose(a->auditStatusDD, 0);
        // The range becomes usable once a kind of date is picked, so this comes before the two
        // dates are set.
        choose(a->selectedDateTypeDD, 3);
        QVERIFY(a->selectedDateRange->isEnabled());
        a->selectedDateRange->lowPicker()->setDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        a->selectedDateRange->highPicker()->setDate(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        form = a;
    } else {
        auto *v = show<QTXVisitSearchComp>();
        QVERIFY(v);
        choose(v->countryDD, rowOf(v->countryDD, u"Canada"_s));
        choose(v->stateDD, 0);
        choose(v->typeDD, 0);
        v->fromSpinner->setSelecetdDate(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
        v->toSpinner->setSelecetdDate(QDateTime(QDate(2026, 1, 31), QTime(8, 0)));
        form = v;
    }
    // Text inputs are found by type, so one added to a form is filled here too and then shifts the
    // count expected below.
    for (QTXFormTiLabelled *text : form->findChildren<QTXFormTiLabelled *>())
        QTest::keyClicks(text->nativeInput(), u"x"_s);
    form->queryBaseWhere = u"WHERE 1 = 1"_s;
    const QString query = form->generateQueryLogic();
    const QStringList names = form->getParamNames().value_or(QStringList());
    // Every criterion but the date kind's list gives one condition; the range two parameters.
    QCOMPARE(names.size(), audits ? 7 + 6 + 2 : 5 + 3 + 2);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The blank after the name keeps a short name from being counted inside a longer one, as "p1"
    // would be inside "p10".
    for (const QString &name : names)
        QCOMPARE(query.count(name + u' '), 1);
    QCOMPARE(form->getParamValues()->size(), names.size());
    // The statement runs: every parameter is bound where the condition names it.
    const QString from = audits ? u"FROM nv_visits nvv, nv_audits nv, customers cus, customers fac_cus, "
                                  "nv_audit_perform nvp "_s
                                : u"FROM nv_visits nvv, nv_audits nv, nv_facility fac, customers cus "_s;
    // The table aliases in the FROM list must be those the form's conditions use. COUNT(*) returns
    // one row whatever it counts, so the check below proves that the statement ran, not that a
    // visit matched.
    const SqlResult count = m_fixture->db().executeQuery(
        u"SELECT COUNT(*) AS N "_s + from + query, names, *form->getParamValues());
    QCOMPARE(count.size(), 1);
}

void tst_SearchForms::clearEmptiesCriteriaAndKeepsLists()
{
    auto *form = show<QTXAuditSearchComp>();
    QVERIFY(form);
    QTest::keyClicks(form->snInput->nativeInput(), u"Grocery"_s);
    choose(form->countryDD, rowOf(form->countryDD, u"Canada"_s));
    choose(form->stateDD, 0);
    form->queryBaseWhere = u"WHERE 1 = 1"_s;
    // Shows that the criteria did change the query, so that its return to the bare base after
    // clearSearch() means something.
    QVERIFY(form->generateQueryLogic() != u"WHERE 1 = 1 "_s);
    form->clearSearch();
    // Asked before the query is generated again, so it is clearSearch() itself that must drop the
    // names.
    QVERIFY(!form->getParamNames());
    QCOMPARE(form->snInput->text(), QString());
    QCOMPARE(form->countryDD->selectedIndex(), -1);
    QCOMPARE(form->generateQueryLogic(), u"WHERE 1 = 1 "_s);
    // The states of Canada stay listed although no country is selected any more.
    QCOMPARE(labels(form->stateDD), QStringList{u"Ontario"_s});
    QCOMPARE(labels(form->countryDD).size(), 4);

    auto *visits = show<QTXVisitSearchComp>();
    visits->fromSpinner->setSelecetdDate(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    QTest::keyClicks(visits->vnInput->nativeInput(), u"V100"_s);
    visits->clearSearch();
    visits->queryBaseWhere = u"WHERE 1 = 1"_s;
    QCOMPARE(visits->generateQueryLogic(), u"WHERE 1 = 1 "_s);
    QVERIFY(!visits->fromSpinner->selecetdDate().isValid());
}

// commitProperties() must leave the picks in place. Canada is at row 1 before the call and has to
// be at row 1 after it, with its states still enabled.
void tst_SearchForms::visitListsReadAgainKeepTheirPicks()
{
    auto *form = show<QTXVisitSearchComp>();
    QVERIFY(form);
    // In the order the database gives them.
    QCOMPARE(labels(form->countryDD),
        (QStringList{u"South Africa"_s, u"Canada"_s, u"Austria"_s, u"United States"_s}));
    choose(form->countryDD, rowOf(form->countryDD, u"Canada"_s));
    choose(form->typeDD, 0);
    const int country = form->countryDD->selectedIndex();
    form->commitProperties();
    QCOMPARE(form->countryDD->selectedIndex(), country);
    QCOMPARE(form->typeDD->selectedIndex(), 0);
    QVERIFY(form->stateDD->isEnabled());
}

void tst_SearchForms::visitTypesWithoutAuditsStayEnabled()
{
    FormsDatabase empty(false);
    QVERIFY2(empty.open(), qPrintable(empty.errorText()));
    // The form is neither parented nor shown, so its lists must be filled by construction alone.
    // Being declared after the database, it is destroyed first.
    QTXVisitSearchComp form(empty.db());
    QVERIFY(form.typeDD->dataProvider().isEmpty());
    QVERIFY(form.typeDD->isEnabled());
    QCOMPARE(labels(form.countryDD).size(), 3);
}

// Caption, gap, input: a text criterion keeps no error line's room between
// them, so on a tablet its caption stands as close to its input as a list's
// does beside it.
void tst_SearchForms::textCaptionsSitAsCloseAsTheListCaptions()
{
    for (QWidget *form : {static_cast<QWidget *>(show<QTXAuditSearchComp>()),
             static_cast<QWidget *>(show<QTXVisitSearchComp>())}) {
        QVERIFY(form);
        // Lets pending layout work finish, since the positions read below are not final before
        // that.
        QCoreApplication::processEvents();
        const QList<QTXLabelledMobileDropDown *> lists = form->findChildren<QTXLabelledMobileDropDown *>();
        const QList<QTXFormTiLabelled *> texts = form->findChildren<QTXFormTiLabelled *>();
        QVERIFY(!lists.isEmpty() && !texts.isEmpty());
        int listGap = -1;
        for (QTXLabelledMobileDropDown *list : lists) {
            // The gap is the room kept for the caption less the height its text asks for: a room
            // of 30 and a text of 24 leave 6.
            const int gap = list->captionRoom() - list->caption()->sizeHint().height();
            // The starting value -1 means no list measured yet; after the first one, all others
            // must show the same gap.
            QVERIFY(listGap < 0 || gap == listGap);
            listGap = gap;
        }
        for (QTXFormTiLabelled *text : texts) {
            // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a caption
            // from 0 with height 20 has bottom 19, and an input at 26 gives 26 - 19 - 1 = 6. The
            // sum holds while both widgets share a parent.
            const int gap
                = text->nativeInput()->geometry().top() - text->captionLabel()->geometry().bottom() - 1;
            // The input's own one-pixel edge aside.
            QVERIFY2(gap >= 0 && gap <= listGap + 1,
                qPrintable(u"%1: %2 against %3"_s.arg(text->objectName()).arg(gap).arg(listGap)));
        }
    }
}

} // namespace qtx::test

// Makes a QApplication, which widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(qtx::test::tst_SearchForms)
#include "tst_SearchForms.moc"
