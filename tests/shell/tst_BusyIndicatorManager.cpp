/*
 * Checks the busy overlay that one static manager keeps for the whole process and moves from
 * screen to screen. A show or hide request is recorded at once, but the overlay widget is first
 * built when a frame is settled, through CommitScheduler or the event loop. Each test has two
 * screens, m_a and m_b, so that the overlay can be moved or lose its host, and cleanup() hides it
 * before they are destroyed. The overlay itself survives from one test to the next. The last cases
 * cover QTXViewBlocker, a separate widget used without the manager, and the overlay's look.
 */
#include "controls/widgets/QTXViewBlocker.h"
#include "platform/ui/CommitScheduler.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QTXMobileView.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

// Qt Test runs the slots in the order they are declared here, and the first one depends on that. A
// new test belongs after it.
class tst_BusyIndicatorManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        // Has to be repeated for each test function, since Qt Test forgets it when one ends.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_a = std::make_unique<QTXMobileView>();
        m_b = std::make_unique<QTXMobileView>();
        for (auto *s : {m_a.get(), m_b.get()}) {
            s->resize(360, 640);
            s->show();
        }
    }
    void cleanup()
    {
        // Switches the overlay off while its host is still there, so the next test does not start
        // with one that is on.
        BusyIndicatorManager::hideBusyIndic();
        m_a.reset();
        m_b.reset();
    }

    // First: it needs a process whose overlay was never built.
    void showTakenBackBeforeAFrameBuildsNothing();
    void showWithoutScreenAtStartShowsNothing();
    void emptyMessageKeepsEarlierText();
    void movesToNewScreenAndHidesFromThere();
    void hideTwiceIsHarmless();
    void screenPoppedWhileShownTakesNothingToTheNext();
    void messageIsCutAfterThreeLines();
    void coversHostAndTakesTaps();
    void viewBlockerCreatesLabelOnceWithText();
    void rendersOverlay_data();
    void rendersOverlay();

private:
    std::unique_ptr<QTXMobileView> m_a;
    std::unique_ptr<QTXMobileView> m_b;
};

namespace {
// Searches the application's whole widget list, which also holds hidden and parentless widgets. An
// overlay that was built but never placed on a screen is therefore found too, and the manager need
// not be asked for it.
QList<QTXBusyIndicBlocker *> overlaysBuilt()
{
    QList<QTXBusyIndicBlocker *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *overlay = qobject_cast<QTXBusyIndicBlocker *>(w))
            found << overlay;
    return found;
}
} // namespace

// Each screen shows the overlay while it is made and hides it as it appears;
// the first screen should not pay for an overlay nobody sees.
void tst_BusyIndicatorManager::showTakenBackBeforeAFrameBuildsNothing()
{
    // The first request names no screen and the second adds one. From then on the manager reports
    // the overlay as visible on m_a, although no widget exists yet.
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s);
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s, m_a.get());
    QVERIFY(BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(BusyIndicatorManager::hostScreen(), m_a.get());
    BusyIndicatorManager::hideBusyIndic();
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    // Gives work queued by the show a chance to run; the hide must already have cancelled it.
    QCoreApplication::processEvents();
    QVERIFY(overlaysBuilt().isEmpty());

    // One still standing when a frame is settled is in that frame, whole.
    BusyIndicatorManager::showBusyIndic(u"Saving..."_s, m_b.get());
    // The empty message must not wipe out "Saving...", even though no label exists yet to hold
    // that text.
    BusyIndicatorManager::showBusyIndic(QString(), m_b.get());
    // Settles the frame at once, which builds the overlay with its parent, geometry and text
    // already in place.
    CommitScheduler::settlePending();
    const QList<QTXBusyIndicBlocker *> built = overlaysBuilt();
    QCOMPARE(built.size(), 1);
    QTXBusyIndicBlocker *overlay = built.constFirst();
    QCOMPARE(overlay->parentWidget(), m_b.get());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), m_b->rect());
    QCOMPARE(overlay->messageLabel()->text(), u"Saving..."_s);
    QCOMPARE(BusyIndicatorManager::overlay(), overlay);
    QVERIFY(BusyIndicatorManager::isVisibleOnScreen());
}

// The overlay exists by now, but its former host is gone with the previous test. Showing it
// without a screen leaves it invisible, and the manager reports the same.
void tst_BusyIndicatorManager::showWithoutScreenAtStartShowsNothing()
{
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s);
    QVERIFY(!BusyIndicatorManager::overlay()->isVisible());
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

// Text and host are kept separately. An empty message leaves the text alone, and a missing screen
// leaves the host alone, so callers can change one without repeating the other.
void tst_BusyIndicatorManager::emptyMessageKeepsEarlierText()
{
    BusyIndicatorManager::showBusyIndic(u"Saving..."_s, m_a.get());
    BusyIndicatorManager::showBusyIndic(QString(), m_a.get());
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"Saving..."_s);
    // Without a screen the overlay stays where it is, with the new text.
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s);
    QCOMPARE(BusyIndicatorManager::overlay()->host(), m_a.get());
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"Loading..."_s);
    BusyIndicatorManager::updateStatus(u"Step 2"_s);
    // Validates the overlay by hand, so that the label can be read without waiting for a frame.
    BusyIndicatorManager::overlay()->validateNow();
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"Step 2"_s);
    QVERIFY(BusyIndicatorManager::isVisibleOnScreen());
}

// There is one overlay, so a move takes it away from the old screen. Hiding it then detaches it
// from the new one as well; the widget remains alive, which is why the pointer can still be used
// after the hide.
void tst_BusyIndicatorManager::movesToNewScreenAndHidesFromThere()
{
    BusyIndicatorManager::showBusyIndic(u"Saving..."_s, m_a.get());
    BusyIndicatorManager::showBusyIndic(u"Saving..."_s, m_b.get());
    QTXBusyIndicBlocker *overlay = BusyIndicatorManager::overlay();
    QCOMPARE(overlay->parentWidget(), m_b.get());
    QVERIFY(m_a->findChildren<QTXBusyIndicBlocker *>().isEmpty());
    BusyIndicatorManager::hideBusyIndic();
    QVERIFY(!overlay->isOn());
    QVERIFY(m_b->findChildren<QTXBusyIndicBlocker *>().isEmpty());
}

// The hide in cleanup() also comes on top of these two, so a repeated hide is the usual case in
// this class.
void tst_BusyIndicatorManager::hideTwiceIsHarmless()
{
    BusyIndicatorManager::showBusyIndic(u"x"_s, m_a.get());
    BusyIndicatorManager::hideBusyIndic();
    BusyIndicatorManager::hideBusyIndic();
    QVERIFY(!BusyIndicatorManager::isVisibleOnScreen());
}

void tst_BusyIndicatorManager::screenPoppedWhileShownTakesNothingToTheNext()
{
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s, m_a.get());
    // Destroying a widget deletes its children, so the overlay has to leave its host before that
    // happens. The guarded pointer would be null if it had gone down with the screen.
    QPointer<QTXBusyIndicBlocker> overlay = BusyIndicatorManager::overlay();
    m_a.reset();
    QVERIFY(overlay); // the one overlay outlives the screen
    QVERIFY(!overlay->isVisible());
    // A late hide, after the host has gone, still switches the overlay off and does not attach it
    // to the other screen.
    BusyIndicatorManager::hideBusyIndic();
    QVERIFY(!overlay->isOn());
    QVERIFY(m_b->findChildren<QTXBusyIndicBlocker *>().isEmpty());
    // A later show without a screen has nowhere to appear.
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s);
    QVERIFY(!overlay->isVisible());
}

// Covers two ways of being too long: explicit line feeds, where the text itself is cut, and
// wrapping, where the text is kept and the label's height is limited.
void tst_BusyIndicatorManager::messageIsCutAfterThreeLines()
{
    BusyIndicatorManager::showBusyIndic(u"1\n2\n3\n4\n5"_s, m_a.get());
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"1\n2\n3"_s);

    // A message that wraps past three lines on a narrow screen shows its first three, from the top.
    m_a->resize(200, 600);
    BusyIndicatorManager::showBusyIndic(
        u"Synchronising the audits, the templates and the schedule of this device with the server"_s,
        m_a.get());
    QCoreApplication::processEvents();
    QLabel *label = BusyIndicatorManager::overlay()->messageLabel();
    // Makes sure the text really needs more than three lines at this width; otherwise the checks
    // on the height would prove nothing.
    QVERIFY(label->heightForWidth(label->width()) > label->fontMetrics().lineSpacing() * 3);
    // The mask leaves just the vertical part of the alignment. With centred text the limited
    // height would cut off the first line as well as the last.
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    QVERIFY(label->height() <= label->fontMetrics().lineSpacing() * 3);
    // Together with the line above this allows a height of exactly three lines or one pixel less:
    // with a line spacing of 20, that is 59 or 60.
    QVERIFY(label->height() >= label->fontMetrics().lineSpacing() * 3 - 1);
}

void tst_BusyIndicatorManager::coversHostAndTakesTaps()
{
    int taps = 0;
    // Stands in for a control of the screen; the point (20, 20) used below lies within it.
    auto *button = new QLabel(m_a.get());
    button->setGeometry(10, 10, 100, 40);
    button->show();
    BusyIndicatorManager::showBusyIndic(u"x"_s, m_a.get());
    QTXBusyIndicBlocker *overlay = BusyIndicatorManager::overlay();
    QCOMPARE(overlay->geometry(), m_a->rect());
    // childAt() returns the topmost child at a point, so this shows that the overlay lies above
    // the label. The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(m_a->childAt(20, 20), static_cast<QWidget *>(overlay));
    connect(overlay, &PopUpLayer::surroundTapped, this, [&] { ++taps; });
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(taps, 1); // heard, and nothing beneath reacts
    // The overlay must go on filling its host when the screen is resized during a wait, as on a
    // rotation.
    m_a->resize(500, 500);
    QCOMPARE(overlay->size(), QSize(500, 500));
}

// The label is made at the first validation that has a text to show, and its text is then fixed:
// setting "Other" later leaves the first text standing.
void tst_BusyIndicatorManager::viewBlockerCreatesLabelOnceWithText()
{
    QTXViewBlocker blocker;
    blocker.resize(400, 300);
    blocker.validateNow();
    QVERIFY(!blocker.textLabel());
    blocker.setBlockerText(u"Section Marked N/A"_s);
    blocker.validateNow();
    QVERIFY(blocker.textLabel());
    QCOMPARE(blocker.textLabel()->text(), u"Section Marked N/A"_s);
    QCOMPARE(blocker.textLabel()->width(), 320);
    blocker.setBlockerText(u"Other"_s);
    blocker.validateNow();
    QCOMPARE(blocker.textLabel()->text(), u"Section Marked N/A"_s);

    // A bare blocker is a white cover at 0.75.
    QWidget under;
    under.resize(100, 100);
    QPalette black = under.palette();
    black.setColor(QPalette::Window, Qt::black);
    under.setPalette(black);
    under.setAutoFillBackground(true);
    auto *bare = new QTXViewBlocker(&under);
    bare->setGeometry(under.rect());
    under.show();
    const QRgb pixel = test::rendered(&under).pixel(50, 50);
    // White at 0.75 over black gives 255 * 0.75 = 191.25 in each channel, hence 191.
    QVERIFY(test::near(pixel, qRgb(191, 191, 191)));
}

void tst_BusyIndicatorManager::rendersOverlay_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(360, 640);
    QTest::newRow("tablet") << QSize(1024, 768);
}

// The overlay is drawn over white, so its darkness can be worked out: 255 * (1 - 0.75) = 63.75,
// which rounds to the 64 expected in the corner. The indicator must end above the message, and the
// message must be centred across the screen.
void tst_BusyIndicatorManager::rendersOverlay()
{
    QFETCH(QSize, size);
    QPalette white = m_a->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_a->setPalette(white);
    m_a->resize(size);
    BusyIndicatorManager::showBusyIndic(u"Verifying the user, please wait..."_s, m_a.get());
    // Lets the pending show be carried out before the screen is drawn.
    QCoreApplication::processEvents();
    const QImage image = test::rendered(m_a.get());
    test::keepScreenshot(image, u"busy-%1x%2"_s.arg(size.width()).arg(size.height()));
    // White under black at 0.75.
    QVERIFY(test::near(image.pixel(3, 3), qRgb(64, 64, 64)));
    QTXBusyIndicBlocker *overlay = BusyIndicatorManager::overlay();
    QVERIFY(overlay->indicator()->isVisible());
    QVERIFY(overlay->messageLabel()->isVisible());
    QVERIFY(overlay->indicator()->geometry().bottom() < overlay->messageLabel()->geometry().top());
    // Halving and QRect::center() both round to whole pixels, so the two middles may differ
    // slightly.
    QVERIFY(qAbs(overlay->messageLabel()->geometry().center().x() - size.width() / 2) <= 2);
}

QTEST_MAIN(tst_BusyIndicatorManager)
#include "tst_BusyIndicatorManager.moc"
