/*
 * Exercises the alert manager by sending mouse clicks and key presses to the pop-up it raises over
 * a QTXMobileView. The manager is static, so its open alert outlives a test function unless it is
 * closed; init() builds a fresh 1024 by 768 screen and cleanup() closes the alert before that
 * screen goes. A typical test calls showAlert() with a host, takes the widget from currentPopUp(),
 * acts on it and then asks isOpen() what is left. Together the cases fix the order of handler and
 * close, what replacement and loss of the host do, and how the alert looks on the screen.
 */
#include "controls/widgets/QTXColouredVGroup.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "platform/core/AuditConstants.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXMobileView.h"
#include "support/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_AlertManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        // Qt Test drops this setting when a test function ends, so it is made again before each
        // one. The pattern matches whatever text is logged, which turns a stray warning into a
        // failure.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_screen = std::make_unique<QTXMobileView>();
        m_screen->resize(1024, 768);
        m_screen->show();
        // The application's size is set to the screen's own, so that sizes taken from either one
        // agree.
        AuditConstants::setAppWidth(1024);
        AuditConstants::setAppHeight(768);
    }
    void cleanup()
    {
        // The alert is closed while its host still exists, then the screen is destroyed. Objects
        // handed to deleteLater() would otherwise wait for an event loop, so the last step deletes
        // them before the next test starts.
        AlertManager::closeAlert();
        m_screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void plainAlertHasOkAndCloseAndClosesOnTap_data();
    void plainAlertHasOkAndCloseAndClosesOnTap();
    void secondAlertReplacesFirstWithoutHandlers();
    void surroundTapClosesWithoutHandler();
    void tapInsideBoxDoesNothing();
    void keysAnswerTheAlert_data();
    void keysAnswerTheAlert();
    void handlersRunBeforeClosing();
    void handlerThatClosesLeavesNothingToClose();
    void withoutHostNothingShowsUntilReplaced();
    void alertRaisedByHandlerSurvivesTheClose();
    void listVariantsJoinWithLineFeeds_data();
    void listVariantsJoinWithLineFeeds();
    void kindDecidesTextStyles_data();
    void kindDecidesTextStyles();
    void poppedScreenTakesAlertAlong();
    void followsHostSize();
    void rendersBoxOverDimmedSurround_data();
    void rendersBoxOverDimmedSurround();

private:
    // Host of the alerts. The rendering test replaces it with one made at another density, and
    // poppedScreenTakesAlertAlong() destroys it early; the reset in cleanup() is harmless on an
    // empty pointer.
    std::unique_ptr<QTXMobileView> m_screen;
};

void tst_AlertManager::plainAlertHasOkAndCloseAndClosesOnTap_data()
{
    QTest::addColumn<bool>("useCloseIcon");
    QTest::newRow("Ok") << false;
    QTest::newRow("close icon") << true;
}

// Gives nothing but a message and a host, and so pins the defaults: an error alert with an "Ok"
// button and a close icon, no auxiliary button, and a pop-up as large as its host. Both ways of
// closing must lead to the same end state.
void tst_AlertManager::plainAlertHasOkAndCloseAndClosesOnTap()
{
    QFETCH(bool, useCloseIcon);
    // Options left out of the braces keep their declared defaults. Designated initialisers must
    // follow the order in which the fields are declared, so a new option has to be inserted at its
    // proper place.
    AlertManager::showAlert({.message = u"Saved"_s, .host = m_screen.get()});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QVERIFY(AlertManager::isOpen());
    QCOMPARE(alert->host(), m_screen.get());
    QVERIFY(alert->isErrorType());
    QCOMPARE(alert->button()->label(), u"Ok"_s);
    QVERIFY(alert->closeButton());
    QVERIFY(!alert->auxButton());
    QCOMPARE(alert->size(), m_screen->size());

    if (useCloseIcon)
        QTest::mouseClick(alert->closeButton(), Qt::LeftButton);
    else
        QTest::mouseClick(alert->button(), Qt::LeftButton);
    // The manager forgets the alert within the click itself, with no event loop in between.
    QVERIFY(!AlertManager::isOpen());
    QVERIFY(!AlertManager::currentPopUp());
    // The widget may live a little longer than the alert, so this waits until the host has no
    // pop-up child left.
    QTRY_VERIFY(m_screen->findChildren<QTXAlertPopUp *>().isEmpty());
}

// Replacing an alert is not an answer to it. One counter serves the button, close and auxiliary
// handlers of the first alert, so a call to whichever of them would show up in it.
void tst_AlertManager::secondAlertReplacesFirstWithoutHandlers()
{
    int firstHandlers = 0;
    const auto count = [&](AlertPopUpEvent &) { ++firstHandlers; };
    AlertManager::showAlert({.title = u"T"_s,
        .message = u"first"_s,
        .host = m_screen.get(),
        .buttonHandler = count,
        .closeHandler = count,
        .showAux = true,
        .auxHandler = count});
    // A guarded pointer, which turns null once the first pop-up is deleted. That makes the
    // comparison below valid whether or not the deletion has happened yet.
    QPointer<QTXAlertPopUp> first = AlertManager::currentPopUp();
    AlertManager::showAlert({.title = u"T"_s, .message = u"second"_s, .host = m_screen.get()});
    QCOMPARE(firstHandlers, 0);
    QVERIFY(AlertManager::isOpen());
    QVERIFY(AlertManager::currentPopUp() != first);
    QCOMPARE(AlertManager::currentPopUp()->message(), u"second"_s);
    QTRY_VERIFY(!first);
}

// Tapping outside the box dismisses the alert without counting as "Yes" or as the auxiliary
// choice, so the shared counter stays at 0.
void tst_AlertManager::surroundTapClosesWithoutHandler()
{
    int handlers = 0;
    const auto count = [&](AlertPopUpEvent &) { ++handlers; };
    // A confirmation without a close icon: only its buttons and the surround close it.
    AlertManager::showAlert({.title = u"Confirm"_s,
        .message = u"Delete the contact?"_s,
        .host = m_screen.get(),
        .isError = false,
        .isInfo = true,
        .buttonLabel = u"Yes"_s,
        .buttonHandler = count,
        .showClose = false,
        .showAux = true,
        .auxHandler = count});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(!alert->closeButton());
    // The click goes to the pop-up itself, which covers the whole host; the point (5, 5) is in its
    // corner, well away from the box.
    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(handlers, 0);
    QVERIFY(!AlertManager::isOpen());
}

void tst_AlertManager::keysAnswerTheAlert_data()
{
    // Keys travel as plain integers, so the column needs no metatype of its own, and are turned
    // back into Qt::Key when sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("buttonRuns");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    // Escape closes the alert but answers nothing: the button handler does not run, and neither
    // does the close handler, which is expected to stay at 0 in each row.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
}

void tst_AlertManager::keysAnswerTheAlert()
{
    QFETCH(int, key);
    QFETCH(int, buttonRuns);
    m_screen->show();
    m_screen->activateWindow();
    // Keyboard focus is given to a widget in the active window, so without this wait the focus
    // check below could run too early.
    QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    int buttons = 0;
    int closes = 0;
    // Separate counters tell a confirmed alert from one closed by its icon, which a single count
    // could not do.
    AlertManager::showAlert({.message = u"Saved"_s,
        .host = m_screen.get(),
        .buttonHandler = [&](AlertPopUpEvent &) { ++buttons; },
        .closeHandler = [&](AlertPopUpEvent &) { ++closes; }});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    // The key goes where a person's would: to the widget with the focus.
    QTRY_COMPARE(QApplication::focusWidget(), alert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(buttons, buttonRuns);
    QCOMPARE(closes, 0);
    QVERIFY(!AlertManager::isOpen());
}

// Taps on the message, the title and the bare box must not fall through to the surround, where a
// tap closes the alert.
void tst_AlertManager::tapInsideBoxDoesNothing()
{
    AlertManager::showAlert({.title = u"Title"_s, .message = u"Message"_s, .host = m_screen.get()});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QTest::mouseClick(alert->messageLabel(), Qt::LeftButton);
    QTest::mouseClick(alert->titleLabel(), Qt::LeftButton);
    // Two pixels in from the left edge at half height, so that the click is aimed at the box
    // rather than at one of its labels.
    QTest::mouseClick(alert->box(), Qt::LeftButton, {}, QPoint(2, alert->box()->height() / 2));
    QVERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp(), alert);
}

// Two alerts in turn. The first shows that a tap on the auxiliary button reaches its own handler
// and no other; the second shows that the alert still counts as open while the button's handler
// runs and is closed once the click returns.
void tst_AlertManager::handlersRunBeforeClosing()
{
    QStringList heard;
    bool openWhileHandling = false;
    AlertManager::showAlert({.message = u"Leave?"_s,
        .host = m_screen.get(),
        .isError = false,
        .buttonLabel = u"Yes"_s,
        .buttonHandler =
            [&](AlertPopUpEvent &e) {
                heard << e.type();
                openWhileHandling = AlertManager::isOpen();
            },
        .closeHandler = [&](AlertPopUpEvent &e) { heard << e.type(); },
        .showAux = true,
        .auxLabel = u"No"_s,
        .auxHandler = [&](AlertPopUpEvent &e) { heard << e.type(); }});
    QTest::mouseClick(AlertManager::currentPopUp()->auxButton(), Qt::LeftButton);
    // The list must match as a whole, so a second handler that also ran would add an entry and
    // fail here. The event type is compared letter for letter, in the spelling the event carries.
    QCOMPARE(heard, QStringList{u"alertPopupEeventAuxButtonClick"_s});
    QVERIFY(!AlertManager::isOpen());

    // Emptied so that the next comparison sees just what the second alert reports.
    heard.clear();
    AlertManager::showAlert({.message = u"Leave?"_s,
        .host = m_screen.get(),
        .isError = false,
        .buttonLabel = u"Yes"_s,
        .buttonHandler = [&](AlertPopUpEvent &e) {
            heard << e.type();
            openWhileHandling = AlertManager::isOpen();
        }});
    QTest::mouseClick(AlertManager::currentPopUp()->button(), Qt::LeftButton);
    QCOMPARE(heard, QStringList{u"alertPopupEventButtonClick"_s});
    QVERIFY(openWhileHandling);
    QVERIFY(!AlertManager::isOpen());
}

// A handler may close the alert itself, ahead of the close that follows a handler. That later
// close must then find nothing to do: the spy counts one change for opening and one for closing,
// and a third would mean the closing was announced twice.
void tst_AlertManager::handlerThatClosesLeavesNothingToClose()
{
    QSignalSpy openChanges(&AlertManager::notifier(), &AlertManager::isOpenChange);
    AlertManager::showAlert({.message = u"m"_s,
        .host = m_screen.get(),
        .buttonHandler = [](AlertPopUpEvent &) { AlertManager::closeAlert(); }});
    QTest::mouseClick(AlertManager::currentPopUp()->button(), Qt::LeftButton);
    QVERIFY(!AlertManager::isOpen());
    QCOMPARE(openChanges.size(), 2); // opened once, closed once
}

// The handler replaces the alert it is answering. The close that follows the handler must apply to
// the answered alert alone; if it closed whatever is current, "Submitted" would vanish before it
// was seen.
void tst_AlertManager::alertRaisedByHandlerSurvivesTheClose()
{
    AlertManager::showAlert({.message = u"Submit the visit?"_s,
        .host = m_screen.get(),
        .isError = false,
        .buttonLabel = u"Yes"_s,
        .buttonHandler = [this](AlertPopUpEvent &) {
            AlertManager::showAlert({.message = u"Submitted"_s, .host = m_screen.get()});
        }});
    QTest::mouseClick(AlertManager::currentPopUp()->button(), Qt::LeftButton);
    QVERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), u"Submitted"_s);
}

// An alert without a host is held as open and has a pop-up, yet it stays invisible. The next
// alert, which names a host, takes its place and is shown.
void tst_AlertManager::withoutHostNothingShowsUntilReplaced()
{
    AlertManager::showAlert({.message = u"nowhere"_s});
    QVERIFY(AlertManager::isOpen());
    QVERIFY(AlertManager::currentPopUp());
    QVERIFY(!AlertManager::currentPopUp()->isVisible());
    AlertManager::showAlert({.message = u"here"_s, .host = m_screen.get()});
    QCOMPARE(AlertManager::currentPopUp()->message(), u"here"_s);
    QVERIFY(AlertManager::currentPopUp()->isVisible());
}

void tst_AlertManager::listVariantsJoinWithLineFeeds_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("shown");
    // A line feed stands before each entry, not just between them: "A" and "B" give a message that
    // starts with an empty line. An empty list gives an empty message, with no feed at all.
    QTest::newRow("two") << QStringList{u"A"_s, u"B"_s} << u"\nA\nB"_s;
    QTest::newRow("empty list") << QStringList{} << QString();
}

void tst_AlertManager::listVariantsJoinWithLineFeeds()
{
    QFETCH(QStringList, messages);
    QFETCH(QString, shown);
    // The messages come as their own argument, so the options carry no message field; the joined
    // text must reach both message() and the label.
    AlertManager::showAlerts(messages, {.title = u"Problems"_s, .host = m_screen.get()});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QCOMPARE(alert->message(), shown);
    QCOMPARE(alert->messageLabel()->text(), shown);
    // The manager closes the list alert itself when no handler is given.
    QTest::mouseClick(alert->button(), Qt::LeftButton);
    QVERIFY(!AlertManager::isOpen());
}

// The flags can overlap, and the rows record which one wins. Error beats success in the first row,
// and success beats info in the second, where both are set. With no flag set the neutral blue
// styles apply.
void tst_AlertManager::kindDecidesTextStyles_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("info");
    QTest::addColumn<QString>("titleStyle");
    QTest::addColumn<QString>("messageStyle");
    QTest::newRow("error wins over success") << true << true << false << u"alertRedTitle"_s << u"alertRed"_s;
    QTest::newRow("success") << false << true << true << u"alertGreenTitle"_s << u"alertGreen"_s;
    QTest::newRow("info") << false << false << true << u"alertOrangeTitle"_s << u"alertOrange"_s;
    QTest::newRow("neutral") << false << false << false << u"text20HelveticaBlueBold"_s
                             << u"text16HelveticaNormalBlue"_s;
}

void tst_AlertManager::kindDecidesTextStyles()
{
    QFETCH(bool, error);
    QFETCH(bool, success);
    QFETCH(bool, info);
    QFETCH(QString, titleStyle);
    QFETCH(QString, messageStyle);
    // Each flag is passed explicitly, because an alert is an error by default and the other kinds
    // would otherwise never be reached.
    AlertManager::showAlert({.title = u"t"_s,
        .message = u"m"_s,
        .host = m_screen.get(),
        .isError = error,
        .isSuccess = success,
        .isInfo = info});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QCOMPARE(alert->titleStyleName(), titleStyle);
    QCOMPARE(alert->messageStyleName(), messageStyle);
    // Ties the style's name to its effect: the title's text colour must be the one the registry
    // holds under that name.
    QCOMPARE(alert->titleLabel()->palette().color(QPalette::WindowText),
        StyleRegistry::instance().textColor(titleStyle));
}

// The pop-up is destroyed together with its host, but the manager goes on reporting an open alert,
// now with a null pop-up. Code that uses currentPopUp() must therefore test it even when isOpen()
// is true; closeAlert() brings the two back in step.
void tst_AlertManager::poppedScreenTakesAlertAlong()
{
    AlertManager::showAlert({.message = u"m"_s, .host = m_screen.get()});
    m_screen.reset();
    QVERIFY(AlertManager::isOpen());
    QVERIFY(!AlertManager::currentPopUp());
    AlertManager::closeAlert();
    QVERIFY(!AlertManager::isOpen());
}

void tst_AlertManager::followsHostSize()
{
    AlertManager::showAlert({.title = u"t"_s, .message = u"m"_s, .host = m_screen.get()});
    // The resize comes after the alert is shown, and the new geometry is read at once, without
    // running the event loop.
    m_screen->resize(640, 1000);
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QCOMPARE(alert->size(), QSize(640, 1000));
    QCOMPARE(alert->box()->width(), 384);
    // A box 384 wide in a host 640 wide starts at 128 and ends at pixel 511, and QRect::center()
    // rounds that middle down to 319. The tolerance of one pixel allows for this.
    QVERIFY(qAbs(alert->box()->geometry().center().x() - 320) <= 1);
}

void tst_AlertManager::rendersBoxOverDimmedSurround_data()
{
    // The rows supply the size and density columns fetched by the test below.
    test::addPhoneAndTabletRows();
}

void tst_AlertManager::rendersBoxOverDimmedSurround()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    const test::DensityScope densityScope(density);
    // Density 160 is factor 1, so a density of 320, for example, gives 2. The screen is built
    // after this, to be laid out at the new scale.
    AuditConstants::setAppScaleFactor(density / 160.0);
    // A failed check returns from the function at once and cleanup() does not touch the factor, so
    // the guard is what keeps it from leaking into later tests.
    auto restore = qScopeGuard([] { AuditConstants::setAppScaleFactor(1); });
    m_screen = std::make_unique<QTXMobileView>();
    QPalette white = m_screen->palette();
    // A white background makes the colour of the dimmed surround predictable.
    white.setColor(QPalette::Window, Qt::white);
    m_screen->setPalette(white);
    m_screen->resize(size);
    m_screen->show();
    AlertManager::showAlert({.title = u"Save failed"_s,
        .message = u"The visit could not be saved. Check the storage of the device and try again."_s,
        .host = m_screen.get(),
        .showAux = true});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QCoreApplication::processEvents();
    const QImage image = test::rendered(m_screen.get());
    test::keepScreenshot(image, u"alert-%1x%2"_s.arg(size.width()).arg(size.height()));

    // The surround: white under black at the style's overlay opacity.
    const double alpha = StyleRegistry::instance().number(u"QTXAlertPopUp"_s, u"overlayAlpha"_s, 0.5);
    const int dimmed = qRound(255 * (1 - alpha));
    QVERIFY(test::near(image.pixel(3, 3), qRgb(dimmed, dimmed, dimmed)));
    // The box is white, its title red and its buttons grey.
    const QRect box = alert->box()->geometry();
    QVERIFY(test::near(image.pixel(box.left() + 6, box.center().y()), qRgb(255, 255, 255)));
    // The button's geometry is relative to its parent, while the image has the screen's
    // coordinates, so the parent's offset is added. The pixel tested lies 3 below the top edge, to
    // stay clear of the caption.
    const QRect button = alert->button()->geometry().translated(
        alert->button()->parentWidget()->mapTo(m_screen.get(), QPoint(0, 0)));
    QVERIFY(
        test::near(image.pixel(button.center().x(), button.top() + 3), alert->button()->currentFill().rgb()));
    QCOMPARE(alert->titleLabel()->palette().color(QPalette::WindowText), QColor(0xC0392B));
}

QTEST_MAIN(tst_AlertManager)
#include "tst_AlertManager.moc"
