/*
 * Opens and closes slide-in panels over a host screen and follows them through the slide, the two
 * events and the shared open flag. A panel counts as open once its slide in has ended and stays
 * open until its slide out has ended, so the tests poll with QTRY rather than check at once. With
 * a host, open() makes the panel the host's child and closing leaves it without a parent. The test
 * then has to delete it, while a panel still attached goes with the host in cleanup().
 */
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Tween.h"
#include "shell/QTXPopOverEvent.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QTXPopOverView.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Counts calls of destroy() and does not pass them on to the base, so a test can check that
// closing asks for it once and can still use the panel afterwards.
class CountingPanel : public QTXPopOverView
{
public:
    int destroyed = 0;
    void destroy() override { ++destroyed; }
};
} // namespace

class tst_QTXPopOverView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The starting points expected below come from this 400 x 600 area. The open flag belongs
        // to the process, so it is lowered here in case the test before left it up.
        AuditConstants::setAppWidth(400);
        AuditConstants::setAppHeight(600);
        AuditConstants::setPopOverViewOpen(false);
        m_host = std::make_unique<QTXMobileView>();
        m_host->resize(400, 600);
        m_host->show();
    }
    // Takes the panels still parented to the host with it, which is why tests that leave a panel
    // open do not delete it.
    void cleanup() { m_host.reset(); }

    void opensFromEachDirection_data();
    void opensFromEachDirection();
    void activationBubblesDeactivationStaysOnPanel();
    void closingTwiceAnnouncesOnce();
    void panelWithoutHostStaysInOwnersLayout();
    void unknownDirectionNeverOpens();
    void twoPanelsShareTheOpenFlag();
    void reopenedPanelSlidesInAgain();
    void hostClosedMidSlideIsSafe();
    void hideKeepsItOpen();
    void tapOnOpenPanelClosesKeyboardWhenAsked();

private:
    std::unique_ptr<QTXMobileView> m_host;
};

void tst_QTXPopOverView::opensFromEachDirection_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("fullSize");
    QTest::addColumn<QPoint>("start");
    QTest::newRow("up") << u"up"_s << true << QPoint(0, 600);
    QTest::newRow("right") << u"right"_s << true << QPoint(400, 0);
    // A panel that keeps its own 200 x 100 size starts 280 out, not at the host's full width of
    // 400; the left rows mirror this.
    QTest::newRow("right, caller's size") << u"right"_s << false << QPoint(280, 0);
    QTest::newRow("left") << u"left"_s << true << QPoint(-400, 0);
    QTest::newRow("left, caller's size") << u"left"_s << false << QPoint(-280, 0);
}

void tst_QTXPopOverView::opensFromEachDirection()
{
    QFETCH(QString, direction);
    QFETCH(bool, fullSize);
    QFETCH(QPoint, start);
    auto *panel = new CountingPanel;
    panel->setSlideDuration(80);
    panel->resize(200, 100);
    panel->open(direction, {}, m_host.get(), fullSize);
    QCOMPARE(panel->parentWidget(), m_host.get());
    QCOMPARE(panel->pos(), start);
    QCOMPARE(panel->size(), fullSize ? m_host->size() : QSize(200, 100));
    // Already placed and sized, but not open yet: that waits for the end of the slide.
    QVERIFY(!panel->isOpen());
    QTRY_VERIFY(panel->isOpen());
    QCOMPARE(panel->pos(), QPoint(0, 0));
    QVERIFY(AuditConstants::IS_POP_OVER_VIEW_OPEN());
}

void tst_QTXPopOverView::activationBubblesDeactivationStaysOnPanel()
{
    auto *panel = new CountingPanel;
    panel->setSlideDuration(30);
    QStringList hostHeard, panelHeard;
    for (const QString &type :
        QStringList{QTXPopOverEvent::POP_OVERVIEW_ACTIVATED, QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED}) {
        EventTarget::addEventListener(m_host.get(), type, this, [&](Event &e) { hostHeard << e.type(); });
        EventTarget::addEventListener(panel, type, this, [&](Event &e) { panelHeard << e.type(); });
    }
    panel->open(u"right"_s, {}, m_host.get());
    QTRY_VERIFY(panel->isOpen());
    panel->close();
    QVERIFY(panel->isOpen()); // still sliding out
    QTRY_VERIFY(!panel->isOpen());
    // The host hears the activation alone. A closed panel has lost its parent, so compare
    // panelWithoutHostStaysInOwnersLayout(), where the parent is kept and the host does hear the
    // deactivation.
    QCOMPARE(hostHeard, QStringList{u"popOverViewActivated"_s});
    QCOMPARE(panelHeard, (QStringList{u"popOverViewActivated"_s, u"popOverViewDeActivated"_s}));
    QVERIFY(!panel->parent());
    QCOMPARE(panel->destroyed, 1);
    QVERIFY(!AuditConstants::IS_POP_OVER_VIEW_OPEN());
    delete panel;
}

void tst_QTXPopOverView::closingTwiceAnnouncesOnce()
{
    auto *panel = new CountingPanel;
    panel->setSlideDuration(20);
    int deactivations = 0;
    EventTarget::addEventListener(
        panel, QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED, this, [&](Event &) { ++deactivations; });
    panel->open(u"up"_s, {}, m_host.get());
    QTRY_VERIFY(panel->isOpen());
    panel->close();
    QTRY_COMPARE(deactivations, 1);
    // Closing a closed panel must neither announce nor call destroy() again. The wait lets a
    // second slide, if one started, run out before the counts are read.
    panel->close();
    QTRY_VERIFY(!panel->isSliding());
    QCOMPARE(deactivations, 1);
    QCOMPARE(panel->destroyed, 1);
    delete panel;
}

void tst_QTXPopOverView::panelWithoutHostStaysInOwnersLayout()
{
    auto *panel = new CountingPanel;
    panel->setParent(m_host.get());
    panel->setSlideDuration(20);
    int hostHeard = 0;
    EventTarget::addEventListener(
        m_host.get(), QTXPopOverEvent::POP_OVERVIEW_DEACTIVATED, this, [&](Event &) { ++hostHeard; });
    // Without a host the current parent is used, and the default direction starts below the 600
    // high area.
    panel->open();
    QCOMPARE(panel->y(), 600);
    QTRY_VERIFY(panel->isOpen());
    panel->close();
    QTRY_VERIFY(!panel->isOpen());
    QCOMPARE(panel->parentWidget(), m_host.get());
    QCOMPARE(panel->y(), 600);
    QCOMPARE(hostHeard, 1); // its deactivation bubbles as usual
}

void tst_QTXPopOverView::unknownDirectionNeverOpens()
{
    auto *panel = new CountingPanel;
    panel->setSlideDuration(20);
    panel->move(5, 5);
    panel->open(u"diagonal"_s, {}, m_host.get(), false);
    // Three times the slide's 20 ms, long enough for a wrongly started slide to end.
    QTest::qWait(60);
    QVERIFY(!panel->isOpen());
    QCOMPARE(panel->pos(), QPoint(5, 5));
}

void tst_QTXPopOverView::twoPanelsShareTheOpenFlag()
{
    auto *first = new CountingPanel;
    auto *second = new CountingPanel;
    for (auto *p : {first, second}) {
        p->setSlideDuration(20);
        p->open(u"right"_s, {}, m_host.get());
    }
    QTRY_VERIFY(first->isOpen() && second->isOpen());
    first->close();
    QTRY_VERIFY(!first->isOpen());
    // The flag is a single switch, not a count: closing the first panel lowers it while the second
    // is still open.
    QVERIFY(!AuditConstants::IS_POP_OVER_VIEW_OPEN());
    delete first;
}

void tst_QTXPopOverView::reopenedPanelSlidesInAgain()
{
    auto *panel = new CountingPanel;
    panel->setSlideDuration(20);
    panel->open(u"right"_s, {}, m_host.get());
    QTRY_VERIFY(panel->isOpen());
    panel->close();
    QTRY_VERIFY(!panel->isOpen());
    panel->open(u"right"_s, {}, m_host.get());
    QCOMPARE(panel->parentWidget(), m_host.get());
    // The panel was detached by the close, so reopening has to attach it and put it back at the
    // right edge.
    QCOMPARE(panel->x(), 400);
    QTRY_VERIFY(panel->isOpen());
}

void tst_QTXPopOverView::hostClosedMidSlideIsSafe()
{
    QPointer<CountingPanel> panel = new CountingPanel;
    panel->setSlideDuration(200);
    panel->open(u"right"_s, {}, m_host.get());
    QTest::qWait(30);
    m_host.reset();
    // The panel was the host's child, so the guarded pointer is null 30 ms into a 200 ms slide;
    // the next wait outlasts the rest.
    QVERIFY(!panel);
    QTest::qWait(250); // the slide died with the panel: nothing fires
    QVERIFY(!AuditConstants::IS_POP_OVER_VIEW_OPEN());
}

void tst_QTXPopOverView::hideKeepsItOpen()
{
    auto *panel = new CountingPanel;
    panel->setSlideDuration(20);
    panel->open(u"right"_s, {}, m_host.get());
    QTRY_VERIFY(panel->isOpen());
    panel->hide();
    QVERIFY(panel->isOpen());
    QCOMPARE(panel->pos(), QPoint(0, 0));
    panel->show();
    QVERIFY(panel->isVisible());
}

void tst_QTXPopOverView::tapOnOpenPanelClosesKeyboardWhenAsked()
{
    // The host screen's own rule is off, so only the panel's can clear the focus.
    m_host->closeKeyboardOnTap = false;
    auto *panel = new CountingPanel;
    panel->setSlideDuration(20);
    panel->closeKeyboardOnTap = true;
    auto *field = new QLineEdit(panel);
    auto *caption = new QLabel(u"Notes"_s, panel);
    field->setGeometry(10, 10, 200, 30);
    caption->setGeometry(10, 60, 200, 30);
    panel->open(u"right"_s, {}, m_host.get());
    QTRY_VERIFY(panel->isOpen());
    // Keyboard focus needs an active window; without this, hasFocus() could stay false whatever
    // the panel does.
    QApplication::setActiveWindow(m_host.get());
    field->setFocus();
    QVERIFY(field->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(field->hasFocus());
    QTest::mouseClick(caption, Qt::LeftButton);
    QVERIFY(!field->hasFocus());
}

QTEST_MAIN(tst_QTXPopOverView)
#include "tst_QTXPopOverView.moc"
