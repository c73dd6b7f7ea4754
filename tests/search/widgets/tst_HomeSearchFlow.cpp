/*
 * Walks the home search on an enrolled demo device, from home's tile through the Audits and Visits
 * forms to the result panel, an opened visit and back. Each test begins with openSearch(), fills
 * fields with type() and drop-downs by index, and calls submit(), which returns an open panel or
 * null when an alert came instead. The small helpers read result rows by caption and the current
 * alert as text. The device and its navigation are shared by the tests, so openSearch() first
 * returns to the first screen, wherever the last test stopped.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXSearchDateSpinner.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/SearchDatePicker.h"
#include "controls/widgets/SearchDateRange.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "home/widgets/QTXHomeActionItems.h"
#include "home/widgets/QTXHomeView.h"
#include "perform/widgets/PerformScreens.h"
#include "perform/widgets/VisitAuditsStandIn.h"
#include "platform/core/AuditConstants.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXHomeSearchView.h"
#include "search/widgets/QTXSearchAuditPopOver.h"
#include "search/widgets/QTXVisitSearchComp.h"
#include "search/widgets/QTXVisitSearchPopOver.h"
#include "search/widgets/SearchScreens.h"
#include "shell/ScreenNames.h"
#include "shell/ScreenServices.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "support/DropDownChoice.h"
#include "support/EnrolmentDevice.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::tap;

// Gives the position of the first item with this label, which is what test::choose() is handed, or
// -1 when there is none.
int indexOfLabel(QTXLabelledMobileDropDown *dropDown, const QString &label)
{
    const QVariantList items = dropDown->dataProvider();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).toMap().value(u"label"_s).toString() == label)
            return i;
    return -1;
}

QStringList captionsOf(const QTXAlertVO &row)
{
    QStringList captions;
    for (const AlertDetailVO &pair : row.alertData)
        captions << pair.lblTxt;
    return captions;
}

// A missing caption and an empty value both give an empty string, so checks for absence go through
// captionsOf() instead.
QString valueOf(const QTXAlertVO &row, const QString &caption)
{
    for (const AlertDetailVO &pair : row.alertData)
        if (pair.lblTxt == caption)
            return pair.fieldTxt;
    return {};
}

// Joins title and message with a bar, as in "Search|No Results Found". It is empty when no alert
// is open, which submit() uses to tell whether one has come.
QString alertText()
{
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    return alert && AlertManager::isOpen()
        ? alert->titleLabel()->text() + u'|' + alert->messageLabel()->text()
        : QString();
}
} // namespace

// The home search as the auditor walks it, from home's Search tile, on a
// device enrolled against the stand-in services and their demo data.
class tst_HomeSearchFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void auditsByNameAndListsOpenTheVisit();
    void nothingFoundAndCriteriaKeptAcrossTabs();
    void visitsTabFindsVisits();

private:
    QTXHomeSearchView *openSearch();
    QTXSearchAuditPopOver *submit(QTXHomeSearchView *view);
    void type(QTXFormTiLabelled *field, const QString &text);

    test::DemoDevice m_demo;
};

void tst_HomeSearchFlow::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    // Both sets of screens work on the demo device's own database and session, so they see what
    // its enrolment brings in.
    const ScreenServices services{.database = m_demo.device->db, .session = m_demo.device->session};
    PerformScreens::registerScreens(m_demo.device->app, services);
    // Zero delays let rendering, searching and the panel's slide go ahead without a pause. The
    // steps may still finish in later turns of the event loop, so the tests wait for them.
    SearchScreens::registerScreens(
        m_demo.device->app, services, {.delays = {.renderMs = 0, .searchMs = 0, .panelSlideMs = 0}});
    m_demo.enrol();
}

void tst_HomeSearchFlow::cleanupTestCase()
{
    m_demo.stop();
}

// Returns null if home or the search screen does not appear in time; callers must check before
// using the result.
QTXHomeSearchView *tst_HomeSearchFlow::openSearch()
{
    m_demo.device->nav()->popToFirstView();
    QTXHomeView *home = nullptr;
    if (!QTest::qWaitFor([&] { return (home = m_demo.device->view<QTXHomeView>()) != nullptr; }))
        return nullptr;
    const QList<QTXIconBtn *> tiles = home->actionItems()->tiles();
    // The tile is found by its caption. If none matches, nothing is tapped and the wait below runs
    // out.
    for (QTXIconBtn *tile : tiles)
        if (tile->labelText() == test::text("HomeTileSearch"))
            tap(tile);
    // The view alone is not enough: callers use the audit form at once, so the wait lasts until
    // that exists too.
    QTXHomeSearchView *view = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (view = m_demo.device->view<QTXHomeSearchView>()) && view->auditSearchView(); }))
        return nullptr;
    return view;
}

// Taps the submit button and waits for an answer. Null means that an alert came or that nothing
// happened in time; callers print alertText() to show which.
QTXSearchAuditPopOver *tst_HomeSearchFlow::submit(QTXHomeSearchView *view)
{
    tap(view->actionBar()->findChild<QTXActionButton *>(u"searchSubmit"_s));
    QTXSearchAuditPopOver *panel = nullptr;
    const bool settled = QTest::qWaitFor([&] {
        // The panel is fetched anew on each turn, since it may not exist yet when the wait begins.
        // The cast gives both branches one type.
        panel = view->currentTabIndex() == QTXHomeSearchView::VISITS_TAB
            ? static_cast<QTXSearchAuditPopOver *>(view->visitsSearchPopOver())
            : view->auditsSearchPopOver();
        // An alert also ends the wait, so a search without a result does not use up the whole
        // timeout.
        return (panel && panel->isOpen()) || !alertText().isEmpty();
    });
    return settled && panel && panel->isOpen() ? panel : nullptr;
}

void tst_HomeSearchFlow::type(QTXFormTiLabelled *field, const QString &text)
{
    // The field is emptied first so that the new keys do not join earlier text. The keys go to the
    // native input, where a user's typing would land.
    field->nativeInput()->clear();
    QTest::keyClicks(field->nativeInput(), text);
}

void tst_HomeSearchFlow::auditsByNameAndListsOpenTheVisit()
{
    QTXHomeSearchView *view = openSearch();
    QVERIFY(view);
    QCOMPARE(view->title(), u"Audits - Search"_s);
    QTXAuditSearchComp *form = view->auditSearchView();
    // The dependent lists wait for their parents.
    QVERIFY(!form->stateDD->isEnabled());
    QVERIFY(!form->periodDD->isEnabled());
    QVERIFY(!form->selectedDateRange->isEnabled());

    // Every audit of the demo has its client: an empty search lists them all.
    QTXSearchAuditPopOver *panel = submit(view);
    QVERIFY2(panel, qPrintable(alertText()));
    // The data is complete at once while the row widgets are still being built, so the total is
    // taken from listData() and not from rows().
    const qsizetype all = panel->listData().size();
    QVERIFY(all >= 10);
    // With 12 audits, for example, the header would read "  - 12", including the two leading
    // spaces.
    QCOMPARE(panel->header()->fieldTxt(), u"  - "_s + QString::number(all));
    // The rows beyond the first screen follow at the next turns of the event loop.
    QTRY_COMPARE(panel->rows().size(), all);
    // Back closes the panel first.
    view->popView();
    QTRY_VERIFY(!view->auditsSearchPopOver());
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::HOME_SEARCH_VIEW));

    // The facility's name in part, its country, an audit type, and a date kind with a window.
    type(form->snInput, u"harbour"_s);
    test::choose(form->countryDD, indexOfLabel(form->countryDD, u"United States"_s));
    // The state list opens only after a country is chosen, and not necessarily in the same turn,
    // so the test waits.
    QTRY_VERIFY(form->stateDD->isEnabled());
    test::choose(form->auditTypeDD, indexOfLabel(form->auditTypeDD, u"FOODSAFE"_s));
    // Either sign shows that the audit type has reached its dependent lists: the round list is
    // enabled, or the period list has items.
    QTRY_VERIFY(form->roundDD->isEnabled() || !form->periodDD->dataProvider().isEmpty());
    // Index 0 is the first date kind on offer; having any kind chosen is what enables the date
    // range.
    test::choose(form->selectedDateTypeDD, 0);
    QTRY_VERIFY(form->selectedDateRange->isEnabled());
    QCOMPARE(form->selectedDateRange->lowPicker()->label(), u"From"_s);
    panel = submit(view);
    QVERIFY2(panel, qPrintable(alertText()));
    // Checked before the loop, which would pass over an empty list without testing anything, and
    // before first(), which needs at least one row.
    QVERIFY(!panel->listData().isEmpty());
    for (const QTXAlertVO &row : panel->listData())
        QVERIFY(valueOf(row, u"Facility Name"_s).contains(u"Harbour"_s, Qt::CaseInsensitive));
    // A copy, because it is compared with the opened visit below, after the panel it came from may
    // be gone.
    const QTXAlertVO first = panel->listData().first();
    // An audit's row: all fourteen pairs in the wanted order, the country last.
    QCOMPARE(captionsOf(first),
        (QStringList{u"Visit No."_s, u"Audit No."_s, u"Status"_s, u"Facility Name"_s,
            u"Don't Schedule Before"_s, u"Deadline"_s, u"Start Date"_s, u"End Date"_s, u"Store No."_s,
            u"Address"_s, u"City"_s, u"State"_s, u"Postal Code"_s, u"Country"_s}));
    QCOMPARE(valueOf(first, u"Country"_s), u"United States"_s);
    // The row itself carries its target: alertView names the screen to open and alertViewData the
    // visit number handed to it.
    QCOMPARE(first.alertView, QString(ScreenNames::VISIT_MAIN_VIEW));
    QVERIFY(!first.iconType.isEmpty());

    // A row opens its visit; coming back rebuilds the screen empty on the Audits tab.
    tap(panel->rows().first());
    VisitAuditsStandIn *visit = nullptr;
    QTRY_VERIFY((visit = m_demo.device->view<VisitAuditsStandIn>()) != nullptr);
    QCOMPARE(visit->visitNumber(), first.alertViewData);
    visit->popView();
    // The view is fetched again because the screen was rebuilt; the earlier view, form and panel
    // pointers must not be used from here on.
    QTRY_VERIFY((view = m_demo.device->view<QTXHomeSearchView>()) && view->auditSearchView());
    QCOMPARE(view->currentTabIndex(), QTXHomeSearchView::AUDITS_TAB);
    QCOMPARE(view->auditSearchView()->snInput->text(), QString());
    QVERIFY(!view->auditsSearchPopOver());
    view->popView();
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::HOME_VIEW));
}

void tst_HomeSearchFlow::nothingFoundAndCriteriaKeptAcrossTabs()
{
    QTXHomeSearchView *view = openSearch();
    QVERIFY(view);
    // This pointer is used again after the tab changes, so the test also shows that the same form
    // is kept and not made anew.
    QTXAuditSearchComp *audits = view->auditSearchView();
    type(audits->anInput, u"NO-SUCH-AUDIT"_s);
    // Enter in a field submits.
    QTest::keyClick(audits->anInput->nativeInput(), Qt::Key_Return);
    QTRY_COMPARE(alertText(), u"Search|No Results Found"_s);
    QVERIFY(!view->auditsSearchPopOver());
    // An alert left open would make the next submit() stop waiting at once, taking the old message
    // for its answer.
    AlertManager::closeAlert();

    // The Visits tab, then back: the audit criteria are as they were.
    tap(view->tabButtons().at(QTXHomeSearchView::VISITS_TAB));
    // The visits form may not exist until its tab is first shown, so the pointer is tested before
    // its visibility.
    QTRY_VERIFY(view->visitSearchView() && view->visitSearchView()->isVisible());
    QCOMPARE(view->title(), u"Visits - Search"_s);
    type(view->visitSearchView()->vnInput, u"V1001"_s);
    // Tapping the current tab changes nothing.
    tap(view->tabButtons().at(QTXHomeSearchView::VISITS_TAB));
    QCOMPARE(view->currentTabIndex(), QTXHomeSearchView::VISITS_TAB);
    QVERIFY(view->tabButtons().at(QTXHomeSearchView::VISITS_TAB)->isSelected());
    tap(view->tabButtons().at(QTXHomeSearchView::AUDITS_TAB));
    QTRY_VERIFY(audits->isVisible());
    QCOMPARE(audits->anInput->text(), u"NO-SUCH-AUDIT"_s);
    // Clear empties only the tab's own form.
    tap(view->actionBar()->findChild<QTXActionButton *>(u"searchClear"_s));
    QCOMPARE(audits->anInput->text(), QString());
    // The visit number typed earlier proves that the other tab's form was left alone.
    QCOMPARE(view->visitSearchView()->vnInput->text(), u"V1001"_s);
    // The form has just been cleared, so no criterion is added: the base clause comes back with
    // one trailing space, and there are no parameter names.
    audits->queryBaseWhere = u"WHERE 1 = 1"_s;
    QCOMPARE(audits->generateQueryLogic(), u"WHERE 1 = 1 "_s);
    QVERIFY(!audits->getParamNames());
    // No result panel: Back leaves.
    view->popView();
    QTRY_COMPARE(m_demo.device->screen(), QString(ScreenNames::HOME_VIEW));
}

void tst_HomeSearchFlow::visitsTabFindsVisits()
{
    QTXHomeSearchView *view = openSearch();
    QVERIFY(view);
    tap(view->tabButtons().at(QTXHomeSearchView::VISITS_TAB));
    // Assigned inside the retried condition below, so it is set by the time the check passes.
    QTXVisitSearchComp *form = nullptr;
    QTRY_VERIFY((form = view->visitSearchView()) && form->isVisible());
    type(form->vnInput, u"V1001"_s);
    QTXSearchAuditPopOver *panel = submit(view);
    QVERIFY2(panel, qPrintable(alertText()));
    // The whole visit number was typed, and it must find exactly that visit.
    QCOMPARE(panel->listData().size(), 1);
    const QTXAlertVO row = panel->listData().first();
    QCOMPARE(valueOf(row, u"Visit No."_s), u"V1001"_s);
    // A visit's row has no audit number, status or scheduling limits.
    for (const QString &absent : {u"Audit No."_s, u"Status"_s, u"Don't Schedule Before"_s, u"Deadline"_s})
        QVERIFY2(!captionsOf(row).contains(absent), qPrintable(absent));
    // The country closes a visit's row just as it closes an audit's, though the visit's has fewer
    // pairs.
    QCOMPARE(captionsOf(row).last(), u"Country"_s);
    // Back closes the panel, then leaves.
    view->popView();
    // The panel may go in a later turn, so its absence is awaited before the screen is checked to
    // be still the search.
    QTRY_VERIFY(!view->visitsSearchPopOver());
    QCOMPARE(m_demo.device->screen(), QString(ScreenNames::HOME_SEARCH_VIEW));
}

QTEST_MAIN(tst_HomeSearchFlow)
#include "tst_HomeSearchFlow.moc"
