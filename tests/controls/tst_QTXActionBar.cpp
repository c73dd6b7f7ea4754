/*
 * Drives the action bar as a screen would and checks which elements its row shows, which events
 * its taps send and how it looks when empty. Most tests build a Screen, whose setup sets flags
 * before the bar is shown, and then read the row after its commit. Include and mode flags reach
 * the row when events are processed, so later flag changes are followed by processEvents(); the
 * status operations change a row that is already built at once. Event tests listen on the bar or
 * on its parent view and tap elements found by object name.
 */
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "support/WidgetTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

using Setup = std::function<void(QTXActionBar &)>;
// Makes the type known to QVariant, through which QTest passes table values, so that addColumn and
// QFETCH can carry a function. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Setup)

namespace {
// Comparing object names instead of pointers makes a failed row readable, and the order of the
// widgets is kept.
QStringList names(const QList<QWidget *> &widgets)
{
    QStringList result;
    for (const QWidget *w : widgets)
        result.append(w->objectName());
    return result;
}

// A screen with its bar, shown, after the bar's commit.
struct Screen {
    // Declared before the bar, whose initializer takes its address as parent. The view also
    // deletes the bar, so the raw pointer needs no cleanup.
    QWidget view;
    QTXActionBar *bar = new QTXActionBar(&view);
    explicit Screen(const Setup &setup = {})
    {
        // An empty std::function throws when called, and both the default argument and the "no
        // flags" row pass one.
        if (setup)
            setup(*bar);
        bar->resize(1024, 60);
        view.resize(1024, 200);
        view.show();
        // Setup has already run, so the first commit made here sees all its flags together.
        QCoreApplication::processEvents();
    }
    // Searches the bar's children at any depth and gives null for an unknown name. Hidden elements
    // are found too, so callers test visibility separately.
    QWidget *element(const QString &name) const { return bar->findChild<QWidget *>(name); }
    void tap(const QString &name) const
    {
        QWidget *w = element(name);
        // The macro returns from tap() only. A missing or hidden element is recorded as a failure,
        // but the calling test goes on to its next statement.
        QVERIFY2(w && w->isVisible(), qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
};

// Every type the listener on the target hears, in order.
QStringList *record(QObject *target, const QStringList &types, QObject *context)
{
    // The list lives on the heap because the listeners write to it after this function returns. It
    // is deleted with the context, so the returned pointer is valid only as long as the context
    // exists.
    auto *heard = new QStringList;
    QObject::connect(context, &QObject::destroyed, [heard] { delete heard; });
    // The listeners share one list, so events of different types end up in the order they arrived,
    // not in the order of types.
    for (const QString &type : types)
        EventTarget::addEventListener(target, type, context, [heard](Event &e) { heard->append(e.type()); });
    return heard;
}
} // namespace

class tst_QTXActionBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applied once for the whole class; the strip test sets its own density through a
    // DensityScope.
    void initTestCase() { test::useApplicationStyles(160); }
    // The pattern matches any message, so one warning during a test function fails it. It is set
    // again before each function and data row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rowFollowsTheFlags_data();
    void rowFollowsTheFlags();
    void repeatButtonGoesBeforeTheElementBeforeSave();
    void repeatButtonWithoutSaveIsAppended();
    void clearedElementsLeaveAtTheNextCommit();
    void visitRowResetsTheStatesAtEveryCommit();
    void statusBeforeTheCommitKeepsSubmitHidden();
    void commandEventsBubbleToTheScreen_data();
    void commandEventsBubbleToTheScreen();
    void naToggleSendsTheStateBeforeTheTap_data();
    void naToggleSendsTheStateBeforeTheTap();
    void pullMenuEventsStayOnTheBar();
    void homeModeAsksForScreens();
    void emptyBarIsAGreyStrip_data();
    void emptyBarIsAGreyStrip();
    void titleIsStoredNotShown();
};

void tst_QTXActionBar::rowFollowsTheFlags_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<bool>("alignedRight");
    // An empty Setup leaves the bar with its defaults.
    QTest::newRow("no flags") << Setup() << QStringList() << false;
    QTest::newRow("question list") << Setup([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIsSearchIncluded(true);
        b.setIncludeBreadcrumb(true);
        b.setIncludeNABtn(true);
        b.setIncludeDocBtn(true);
        b.setIncludeSaveBtn(true);
    })
                                   << QStringList{u"pmBtn"_s, u"searchBoxGrey"_s, u"breadCrumbStrip"_s,
                                          u"naBtn"_s, u"relatedDocBtn"_s, u"saveBtn"_s}
                                   << false;
    // The breadcrumb is set first but expected second: the order of the setter calls does not
    // decide the order of the row.
    QTest::newRow("search and breadcrumb without pull menu") << Setup([](QTXActionBar &b) {
        b.setIncludeBreadcrumb(true);
        b.setIsSearchIncluded(true);
    }) << QStringList{u"searchBoxGrey"_s, u"breadCrumbStrip"_s}
                                                             << false;
    // With save as the only element the row goes to the right; in the question list, save stands
    // last in a left-aligned row.
    QTest::newRow("lone save icon") << Setup([](QTXActionBar &b) { b.setIncludeSaveBtn(true); })
                                    << QStringList{u"saveBtn"_s} << true;
    QTest::newRow("audit detail takes the row") << Setup([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIncludeDocBtn(true);
        b.setIsAuditDetailBar(true);
    }) << QStringList{u"perform"_s, u"review"_s} << false;
    // Unlike the question list, pmBtn is missing here although its flag was set, because the sign
    // and submit mode overrides it.
    QTest::newRow("sign and submit turns the pull menu off") << Setup([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIsSignSubmit(true);
    }) << QStringList{u"snsSave"_s, u"snsSubmit"_s} << false;
    // Both modes are on, and the add contact button wins: neither snsSave nor snsSubmit is
    // expected.
    QTest::newRow("add contact takes the row") << Setup([](QTXActionBar &b) {
        b.setIsSignSubmit(true);
        b.setIncludeAddContactBtn(true);
    }) << QStringList{u"addContact"_s} << false;
    // Gives the same row as the lone save icon. Its point is the disabled state, which the test
    // function compares at its end.
    QTest::newRow("information tab") << Setup([](QTXActionBar &b) {
        b.setIncludeSaveBtn(true);
        b.setIsSaveBtnEnabled(false);
    }) << QStringList{u"saveBtn"_s} << true;
    // The lone save icon aligned the row right before the search view took it over.
    QTest::newRow("search view removes the save icon too") << Setup([](QTXActionBar &b) {
        b.setIncludeSaveBtn(true);
        b.setIsSearchView(true);
    }) << QStringList{u"searchSubmit"_s, u"searchClear"_s} << true;
    // The same two elements as above, but left-aligned, since no save icon was included
    // beforehand.
    QTest::newRow("search view") << Setup([](QTXActionBar &b) { b.setIsSearchView(true); })
                                 << QStringList{u"searchSubmit"_s, u"searchClear"_s} << false;
    QTest::newRow("visit mode ignores every other flag") << Setup([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIncludeSaveBtn(true);
        b.setIsVisitViewBar(true);
    }) << QStringList{u"visitPerform"_s} << true;
    QTest::newRow("visit mode, perform now") << Setup([](QTXActionBar &b) {
        b.setIsVisitViewBar(true);
        b.setIsPerformNowReq(true);
    }) << QStringList{u"visitPerformNow"_s} << true;
    // The search box has index 0, so the toggle would come at index 1. The spacer takes that
    // place, the toggle moves to index 2 and the row is right-aligned.
    QTest::newRow("detail toggle at index 1 gets a spacer") << Setup([](QTXActionBar &b) {
        b.setIsSearchIncluded(true);
        b.setIsQuestionToggleInc(true);
    }) << QStringList{u"searchBoxGrey"_s, u"toggleSpacer"_s, u"detailToggle"_s}
                                                            << true;
    QTest::newRow("home mode") << Setup([](QTXActionBar &b) {
        b.setIsHomeViewBar(true);
    }) << QStringList{u"syncBtn"_s, u"searchBtn"_s, u"calendarBtn"_s, u"settingsBtn"_s}
                               << false;
}

void tst_QTXActionBar::rowFollowsTheFlags()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, row);
    QFETCH(bool, alignedRight);
    Screen s(setup);
    QCOMPARE(names(s.bar->visibleElements()), row);
    QCOMPARE(s.bar->isAlignedRight(), alignedRight);
    // What the row lists is what a person sees, left to right.
    QStringList shown;
    // The row is checked a second time from real widget positions, so a list that is right while
    // the layout is wrong still fails.
    QList<QWidget *> onScreen;
    for (QWidget *w : s.bar->elements())
        if (w->isVisible())
            onScreen.append(w);
    // Sorted by x because the order of elements() is not taken to be the order on screen.
    std::sort(onScreen.begin(), onScreen.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QCOMPARE(names(onScreen), row);
    if (!row.isEmpty()) {
        // Not empty here, as the comparison above has shown onScreen equal to row. QRect::right()
        // is the last pixel inside, hence the + 1 below: if the padding were 10, an element 50
        // wide at x 964 has right() 1013, and 1013 + 1 equals 1024 - 10.
        QWidget *last = onScreen.last();
        // Right-aligned rows end at the padding; left-aligned ones start there.
        if (alignedRight)
            QCOMPARE(last->geometry().right() + 1, s.bar->width() - s.bar->_paddingLeft());
        else
            QCOMPARE(onScreen.first()->x(), s.bar->_paddingLeft());
    }
    // Compared only when the row should hold the save icon; the search view case includes it by
    // flag but expects it gone.
    if (QWidget *save = s.element(u"saveBtn"_s); save && row.contains(u"saveBtn"_s))
        QCOMPARE(save->isEnabled(), s.bar->isSaveBtnEnabled());
}

void tst_QTXActionBar::repeatButtonGoesBeforeTheElementBeforeSave()
{
    Screen s([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIsSearchIncluded(true);
        b.setIncludeBreadcrumb(true);
        b.setIncludeNABtn(true);
        b.setIncludeDocBtn(true);
        b.setIncludeSaveBtn(true);
    });
    // Indexes count from 0, so save as the last of six elements is at 5.
    QCOMPARE(s.bar->saveIndex(), 5);
    s.bar->setIncludeRepeatBtn(true);
    QCoreApplication::processEvents();
    // The new button takes index 4, one before the old save index. That pushes relatedDocBtn from
    // 4 to 5 and saveBtn from 5 to 6, which saveIndex() must follow.
    QCOMPARE(names(s.bar->visibleElements()),
        (QStringList{u"pmBtn"_s, u"searchBoxGrey"_s, u"breadCrumbStrip"_s, u"naBtn"_s, u"repeatBtn"_s,
            u"relatedDocBtn"_s, u"saveBtn"_s}));
    QCOMPARE(s.bar->saveIndex(), 6);
}

void tst_QTXActionBar::repeatButtonWithoutSaveIsAppended()
{
    Screen s([](QTXActionBar &b) {
        b.setIncludeNABtn(true);
        b.setIncludeDocBtn(true);
    });
    // Set after the first commit, so the button joins a finished row. With no save to count back
    // from, it goes to the end.
    s.bar->setIncludeRepeatBtn(true);
    QCoreApplication::processEvents();
    QCOMPARE(names(s.bar->visibleElements()), (QStringList{u"naBtn"_s, u"relatedDocBtn"_s, u"repeatBtn"_s}));
}

void tst_QTXActionBar::clearedElementsLeaveAtTheNextCommit()
{
    Screen s([](QTXActionBar &b) {
        b.setIncludePullMenu(true);
        b.setIncludeNABtn(true);
        b.setIncludeRepeatBtn(true);
        b.setIncludeDocBtn(true);
    });
    // These two flags do remove their elements when cleared, though only when events are
    // processed.
    s.bar->setIncludeNABtn(false);
    s.bar->setIncludeDocBtn(false);
    // Clearing other flags leaves the row as it is until the screen empties it.
    s.bar->setIncludePullMenu(false);
    QCoreApplication::processEvents();
    // pmBtn is still listed although its flag is now false.
    QCOMPARE(names(s.bar->visibleElements()), (QStringList{u"pmBtn"_s, u"repeatBtn"_s}));
    // Empties the row, after which the commit fills it from the flags. repeatBtn is there because
    // its flag was never cleared, relatedDocBtn because its flag is set again, and pmBtn is gone
    // because its flag is false.
    s.bar->removeAllElements();
    s.bar->setIncludeDocBtn(true);
    QCoreApplication::processEvents();
    QCOMPARE(names(s.bar->visibleElements()), (QStringList{u"repeatBtn"_s, u"relatedDocBtn"_s}));
}

void tst_QTXActionBar::visitRowResetsTheStatesAtEveryCommit()
{
    Screen s([](QTXActionBar &b) { b.setIsVisitViewBar(true); });
    QCOMPARE(names(s.bar->visibleElements()), QStringList{u"visitPerform"_s});
    // No events are processed between these calls and the comparison, so the status operations
    // must show their elements immediately.
    s.bar->visitJAStatus(true, true, true);
    s.bar->visitLVStatus(true, true, true);
    s.bar->visitSVStatus(false, true, true);
    QCOMPARE(names(s.bar->visibleElements()),
        (QStringList{u"jobAttachments"_s, u"lockVisit"_s, u"schedule"_s, u"visitPerform"_s}));
    // Its status call passed false first and true for the rest, and the element is expected in the
    // row but disabled.
    QVERIFY(!s.element(u"schedule"_s)->isEnabled());
    QCOMPARE(static_cast<QAbstractButton *>(s.element(u"jobAttachments"_s))->text(), u"Job Attachments"_s);
    // Changing the flag causes a new commit, which drops the three extra elements without any
    // status call hiding them. A screen that still wants them has to call the status operations
    // again afterwards.
    s.bar->setIsPerformNowReq(true);
    QCoreApplication::processEvents();
    QCOMPARE(names(s.bar->visibleElements()), QStringList{u"visitPerformNow"_s});
    QVERIFY(!s.element(u"jobAttachments"_s)->isVisible());
}

void tst_QTXActionBar::statusBeforeTheCommitKeepsSubmitHidden()
{
    Screen s;
    // A tab change: the bar has had its first commit, the screen switches its content.
    s.bar->removeAllElements();
    s.bar->setIsSignSubmit(true);
    // Called before the commit that builds the sign and submit row, so the bar has to remember the
    // state and apply it then. Otherwise snsSubmit would appear with the row.
    s.bar->submitBtnStatus(false, false, false);
    QCoreApplication::processEvents();
    QCOMPARE(names(s.bar->visibleElements()), QStringList{u"snsSave"_s});
    QVERIFY(!s.element(u"snsSubmit"_s)->isVisible());
    // Later commits leave the state as the status operation set it.
    s.bar->setTitle(u"Sign & Submit"_s);
    QCoreApplication::processEvents();
    QVERIFY(!s.element(u"snsSubmit"_s)->isVisible());
    // On a row that is already built the status works at once, without processing events.
    s.bar->submitBtnStatus(true, true, true);
    QCOMPARE(names(s.bar->visibleElements()), (QStringList{u"snsSave"_s, u"snsSubmit"_s}));
}

void tst_QTXActionBar::commandEventsBubbleToTheScreen_data()
{
    // The expected events are written as plain strings while the listeners use the bar's
    // constants, so changing a constant's text fails its row here.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("event");
    // One setup serves four rows, each of which taps a different element of the same bar.
    const Setup question = [](QTXActionBar &b) {
        b.setIsSearchIncluded(true);
        b.setIncludeRepeatBtn(true);
        b.setIncludeDocBtn(true);
        b.setIncludeSaveBtn(true);
    };
    QTest::newRow("save") << question << u"saveBtn"_s << u"saveData"_s;
    QTest::newRow("search") << question << u"searchBoxGrey"_s << u"searchData"_s;
    QTest::newRow("documents") << question << u"relatedDocBtn"_s << u"showRelatedDocs"_s;
    QTest::newRow("repeat") << question << u"repeatBtn"_s << u"repeatSectionClick"_s;
    const Setup detail = [](QTXActionBar &b) { b.setIsAuditDetailBar(true); };
    QTest::newRow("perform") << detail << u"perform"_s << u"performAudit"_s;
    QTest::newRow("review") << detail << u"review"_s << u"reviewAudit"_s;
    const Setup sns = [](QTXActionBar &b) { b.setIsSignSubmit(true); };
    QTest::newRow("sns save") << sns << u"snsSave"_s << u"snsSave"_s;
    QTest::newRow("sns submit") << sns << u"snsSubmit"_s << u"snsSubmit"_s;
    QTest::newRow("add contact") << Setup([](QTXActionBar &b) { b.setIncludeAddContactBtn(true); })
                                 << u"addContact"_s << u"addContact"_s;
    const Setup search = [](QTXActionBar &b) { b.setIsSearchView(true); };
    QTest::newRow("search submit") << search << u"searchSubmit"_s << u"performSearchView"_s;
    QTest::newRow("search clear") << search << u"searchClear"_s << u"performClearSearch"_s;
    const Setup visit = [](QTXActionBar &b) { b.setIsVisitViewBar(true); };
    QTest::newRow("visit perform") << visit << u"visitPerform"_s << u"performAudit"_s;
    QTest::newRow("visit perform now") << Setup([](QTXActionBar &b) {
        b.setIsVisitViewBar(true);
        b.setIsPerformNowReq(true);
    }) << u"visitPerformNow"_s << u"performNowAudit"_s;
    // This element and the two below are not in the row after the setup alone. The status calls in
    // the test function bring them in.
    QTest::newRow("lock visit") << visit << u"lockVisit"_s << u"lockVisit"_s;
    QTest::newRow("schedule") << visit << u"schedule"_s << u"scheduleVisit"_s;
    QTest::newRow("job attachments") << visit << u"jobAttachments"_s << u"showJobAttachment"_s;
}

void tst_QTXActionBar::commandEventsBubbleToTheScreen()
{
    QFETCH(Setup, setup);
    QFETCH(QString, element);
    QFETCH(QString, event);
    Screen s(setup);
    // Needed for the lock, schedule and attachment rows, since tap() refuses a hidden element.
    // They come after the Screen's commit because a visit commit would reset them.
    s.bar->visitJAStatus(true, true, true);
    s.bar->visitLVStatus(true, true, true);
    s.bar->visitSVStatus(true, true, true);
    QObject context;
    // Listening for the other commands as well means that a tap sending a second or a wrong one
    // also fails.
    const QStringList all{QTXActionBar::SAVE_DATA, QTXActionBar::SEARCH_DATA, QTXActionBar::PERFORM_AUDIT,
        QTXActionBar::PERFORM_NOW_AUDIT, QTXActionBar::SCHEDULE_VISIT, QTXActionBar::LOCK_VISIT,
        QTXActionBar::REVIEW_AUDIT, QTXActionBar::SHOW_RELATED_DOCS, QTXActionBar::MARK_AS_NA,
        QTXActionBar::REPEAT_SECTION_CLICK, QTXActionBar::PERFORM_SEARCH_VIEW,
        QTXActionBar::PERFORM_CLEAR_SEARCH, QTXActionBar::SHOW_JOB_ATTACHMENT, QTXActionBar::SNS_SAVE,
        QTXActionBar::SNS_SUBMIT, QTXActionBar::ADD_CONTACT};
    // The listeners sit on the parent view, not on the bar, so they hear an event only if it
    // bubbles up.
    QStringList *heard = record(&s.view, all, &context);
    s.tap(element);
    // The whole list is compared, so the event must arrive exactly once.
    QCOMPARE(*heard, QStringList{event});
}

void tst_QTXActionBar::naToggleSendsTheStateBeforeTheTap_data()
{
    // 1 makes the handler select the section, 0 would clear it, and a negative value leaves the
    // bar's state alone.
    QTest::addColumn<int>("handlerSets");
    QTest::addColumn<bool>("selectedAfterCommit");
    QTest::newRow("handler marks the section") << 1 << true;
    QTest::newRow("handler sets nothing") << -1 << false;
}

void tst_QTXActionBar::naToggleSendsTheStateBeforeTheTap()
{
    QFETCH(int, handlerSets);
    QFETCH(bool, selectedAfterCommit);
    Screen s([](QTXActionBar &b) { b.setIncludeNABtn(true); });
    auto *toggle = qobject_cast<QTXIconBtn *>(s.element(u"naBtn"_s));
    QVERIFY(toggle);
    QCOMPARE(toggle->labelText(), u"Mark N/A"_s);
    QList<bool> seenByHandler;
    // Records the bar's state and the toggle's at the moment of sending, before the handler
    // changes anything.
    EventTarget::addEventListener(&s.view, QTXActionBar::MARK_AS_NA, this, [&](Event &) {
        seenByHandler << s.bar->isNASelected() << toggle->isSelected();
        if (handlerSets >= 0)
            s.bar->setIsNASelected(handlerSets == 1);
    });
    s.tap(u"naBtn"_s);
    // Two values mean one call of the handler, and both are false because the event goes out
    // before the tap changes either state.
    QCOMPARE(seenByHandler, (QList<bool>{false, false}));
    // The toggle flips itself after the handlers returned.
    QVERIFY(toggle->isSelected());
    QCoreApplication::processEvents();
    // Any next commit shows the bar's state.
    s.bar->setTitle(u"Questions"_s);
    QCoreApplication::processEvents();
    // With -1 the toggle flipped itself to true while the bar stayed at false, so the commit turns
    // it back. With 1 the bar is true as well, and the toggle stays selected.
    QCOMPARE(toggle->isSelected(), selectedAfterCommit);
}

void tst_QTXActionBar::pullMenuEventsStayOnTheBar()
{
    Screen s([](QTXActionBar &b) { b.setIncludePullMenu(true); });
    QObject context;
    // Open before close is also the order the first two taps should produce, so this list serves
    // as the expected result too.
    const QStringList types{ZorvikEvents::OPEN_PULL_MENU, ZorvikEvents::CLOSE_PULL_MENU};
    QStringList *onBar = record(s.bar, types, &context);
    QStringList *onScreen = record(&s.view, types, &context);
    QList<bool> openWhileSent;
    // Samples the flag while the event is being delivered. It must still be false, so a listener
    // cannot use isPMOpen() to learn the new state.
    EventTarget::addEventListener(s.bar, ZorvikEvents::OPEN_PULL_MENU, &context,
        [&](Event &) { openWhileSent.append(s.bar->isPMOpen()); });
    s.tap(u"pmBtn"_s);
    QVERIFY(s.bar->isPMOpen());
    s.tap(u"pmBtn"_s);
    QVERIFY(!s.bar->isPMOpen());
    QCOMPARE(*onBar, types);
    // Unlike the command events, these must not reach the parent view.
    QVERIFY(onScreen->isEmpty());
    QCOMPARE(openWhileSent, QList<bool>{false});
    // A screen that closes its panel another way clears the flag: the next tap opens again.
    s.tap(u"pmBtn"_s);
    // Without this reset the next tap would send a close event, as the second tap did.
    s.bar->setIsPMOpen(false);
    s.tap(u"pmBtn"_s);
    // The first two entries were compared above; mid(2) leaves the third and fourth taps, both of
    // which must open.
    QCOMPARE(onBar->mid(2), (QStringList{ZorvikEvents::OPEN_PULL_MENU, ZorvikEvents::OPEN_PULL_MENU}));
}

void tst_QTXActionBar::homeModeAsksForScreens()
{
    // The sync flag is static and shared by the whole process, so it is reset before the test and
    // again at its end.
    AuditConstants::resetDeviceState();
    Screen s([](QTXActionBar &b) { b.setIsHomeViewBar(true); });
    QStringList asked;
    EventTarget::listen<ZorvikEvents>(&s.view, ZorvikEvents::NAV_TO_VIEW, this,
        [&](ZorvikEvents &e) { asked.append(e.data().value<QTXNavigationVO>()._navView); });
    // The other three icons are tapped first to show that they leave the sync flag alone; only
    // then does syncBtn set it.
    for (const QString &icon : {u"searchBtn"_s, u"calendarBtn"_s, u"settingsBtn"_s})
        s.tap(icon);
    QVERIFY(!AuditConstants::IS_SYNC_FROM_HOME());
    s.tap(u"syncBtn"_s);
    QVERIFY(AuditConstants::IS_SYNC_FROM_HOME());
    // Follows the order of the taps, which is why the synchronize view comes last although syncBtn
    // is first in the row.
    QCOMPARE(asked,
        (QStringList{
            u"QTXHomeSearchView"_s, u"QTXCalendarView"_s, u"QTXSettingView"_s, u"QTXSynchronizeView"_s}));
    AuditConstants::resetDeviceState();
}

void tst_QTXActionBar::emptyBarIsAGreyStrip_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("160") << 160;
    QTest::newRow("320") << 320;
}

void tst_QTXActionBar::emptyBarIsAGreyStrip()
{
    QFETCH(int, density);
    // Declared before the widgets, so they are built under this density and destroyed before the
    // scope ends.
    test::DensityScope scope(density);
    QWidget view;
    auto *page = new QWidget(&view);
    page->resize(400, 300);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the page's layout makes the page its owner.
    auto *bar = new QTXActionBar;
    layout->addWidget(bar);
    // Takes the rest of the 300 pixels, so the bar is not stretched to fill the page.
    layout->addStretch();
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    // Density 160 gives 1 and 320 gives 2, so the expected heights are 20 and 40.
    const int s = density / 160;
    QCOMPARE(bar->height(), 20 * s);
    const QImage image = test::rendered(bar);
    // Two opposite corners are sampled, one pixel in from the edges, to show that the grey reaches
    // across the strip.
    QCOMPARE(image.pixel(1, 1), qRgb(0xB1, 0xB2, 0xB1));
    QCOMPARE(image.pixel(image.width() - 2, image.height() - 2), qRgb(0xB1, 0xB2, 0xB1));
}

void tst_QTXActionBar::titleIsStoredNotShown()
{
    Screen s;
    s.bar->setTitle(u"Questions"_s);
    // A null title does not overwrite the stored one, as the comparison below expects "Questions".
    s.bar->setTitle(QString());
    QCoreApplication::processEvents();
    QCOMPARE(s.bar->title(), u"Questions"_s);
    // A hidden label may carry the title; only a visible one showing exactly that text fails.
    for (const QLabel *label : s.bar->findChildren<QLabel *>())
        QVERIFY(!label->isVisible() || label->text() != u"Questions"_s);
}

QTEST_MAIN(tst_QTXActionBar)
#include "tst_QTXActionBar.moc"
