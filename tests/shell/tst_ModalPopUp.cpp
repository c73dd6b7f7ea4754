/*
 * Checks how ModalPopUp places a tool window over a screen, shields what lies beneath it and ends
 * when the window closes. open() puts the window inside a pop-up that covers the screen, so
 * destroying the screen destroys both. The tests watch the closed signal and openOver() to see
 * when a pop-up ends, and use a full-size button on the screen to notice taps that get through.
 */
#include "shell/widgets/ModalPopUp.h"
#include "support/WidgetTestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A tool window as the settings tools are: fixed content and a button that closes it.
class ToolWindow : public QWidget
{
public:
    explicit ToolWindow(QSize preferred)
        : m_preferred(preferred)
    {
        auto *column = new QVBoxLayout(this);
        closeButton = new QPushButton(u"Close"_s, this);
        column->addWidget(closeButton);
        // close() merely hides the window unless it has WA_DeleteOnClose, so the pop-up has to
        // cope with both kinds of window; two tests below cover them.
        connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    }
    // Replaces the hint the layout would give, so a test can choose the preferred size exactly.
    [[nodiscard]] QSize sizeHint() const override { return m_preferred; }
    void setPreferred(QSize preferred)
    {
        m_preferred = preferred;
        // Announces the changed size hint; without it nothing would tell the pop-up to place the
        // window again.
        updateGeometry();
    }
    QPushButton *closeButton = nullptr;

private:
    QSize m_preferred;
};
} // namespace

class tst_ModalPopUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init()
    {
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(400, 600);
        m_screenButton = new QPushButton(u"Beneath"_s, m_screen.get());
        // The button fills the whole screen, so a tap that gets past the pop-up lands on it
        // wherever it is aimed.
        m_screenButton->setGeometry(0, 0, 400, 600);
        m_screen->show();
        // Later tests click through the native window, which must be on display first.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void cleanup() { m_screen.reset(); }

    void windowSitsCentredAndFollowsTheScreen()
    {
        auto *window = new ToolWindow(QSize(200, 100));
        ModalPopUp *popUp = ModalPopUp::open(window, m_screen.get());
        QVERIFY(popUp);
        QCOMPARE(popUp->geometry(), m_screen->rect());
        // Centred by halving the space left over: (400 - 200) / 2 = 100 across and (600 - 100) / 2
        // = 250 down. After the resize to 600 by 400 the same sum gives 200 and 150.
        QCOMPARE(window->geometry(), QRect(100, 250, 200, 100));

        m_screen->resize(600, 400);
        QCOMPARE(window->geometry(), QRect(200, 150, 200, 100));

        // A window that grows after it opened is centred again at its new size.
        window->setPreferred(QSize(300, 200));
        QTRY_COMPARE(window->geometry(), QRect(150, 100, 300, 200));
    }

    // The screen is 400 by 600 in each row. A window of 900 by 900 is cut down to fill it; a width
    // raised or lowered to 300 leaves (400 - 300) / 2 = 50 on either side.
    void windowNeverExceedsTheScreenAndKeepsItsBounds_data()
    {
        QTest::addColumn<QSize>("preferred");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<QRect>("expected");
        const QSize none(0, 0);
        const QSize unbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QTest::newRow("larger than the screen")
            << QSize(900, 900) << none << unbounded << QRect(0, 0, 400, 600);
        QTest::newRow("minimum width wins over the preferred")
            << QSize(100, 100) << QSize(300, 0) << unbounded << QRect(50, 250, 300, 100);
        QTest::newRow("maximum width wins over the preferred")
            << QSize(380, 100) << none << QSize(300, QWIDGETSIZE_MAX) << QRect(50, 250, 300, 100);
    }
    void windowNeverExceedsTheScreenAndKeepsItsBounds()
    {
        QFETCH(QSize, preferred);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QFETCH(QRect, expected);
        auto *window = new ToolWindow(preferred);
        // The bounds are set before open(), since the geometry is compared straight after it.
        window->setMinimumSize(minimum);
        window->setMaximumSize(maximum);
        ModalPopUp::open(window, m_screen.get());
        QCOMPARE(window->geometry(), expected);
    }

    void nothingBeneathTakesATapAndTheSurroundDoesNotClose()
    {
        QSignalSpy beneath(m_screenButton, &QPushButton::clicked);
        auto *window = new ToolWindow(QSize(200, 100));
        ModalPopUp *popUp = ModalPopUp::open(window, m_screen.get());
        QSignalSpy closed(popUp, &ModalPopUp::closed);
        // Through the window, so the tap goes wherever the toolkit routes it.
        QTest::mouseClick(m_screen->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(beneath.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(window->isVisible());
        // The pop-up is still listed as open over the screen, so the tap neither closed it nor
        // took it off the list.
        QCOMPARE(ModalPopUp::openOver(m_screen.get()), QList<ModalPopUp *>{popUp});
    }

    // The signal and the removal from openOver() happen within the click, while the pop-up object
    // is deleted later. Hence the guarded pointer and the wait for it to become null.
    void closingTheWindowEndsThePopUpOnce()
    {
        auto *window = new ToolWindow(QSize(200, 100));
        QPointer<ModalPopUp> popUp = ModalPopUp::open(window, m_screen.get());
        QSignalSpy closed(popUp.data(), &ModalPopUp::closed);
        QTest::mouseClick(window->closeButton, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(ModalPopUp::openOver(m_screen.get()).isEmpty());
        QTRY_VERIFY(!popUp);

        // With the pop-up gone the screen takes taps again.
        QSignalSpy beneath(m_screenButton, &QPushButton::clicked);
        QTest::mouseClick(m_screen->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(beneath.count(), 1);
    }

    // This window is closed and then also destroyed. Both can end the pop-up, yet closed must be
    // emitted a single time.
    void aWindowThatDeletesItselfEndsThePopUp()
    {
        auto *window = new ToolWindow(QSize(200, 100));
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<ModalPopUp> popUp = ModalPopUp::open(window, m_screen.get());
        QSignalSpy closed(popUp.data(), &ModalPopUp::closed);
        QTest::mouseClick(window->closeButton, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!popUp);
    }

    // Hiding the screen hides the window inside it too, and that must not be taken for closing it.
    void hidingTheScreenKeepsThePopUp()
    {
        auto *window = new ToolWindow(QSize(200, 100));
        ModalPopUp *popUp = ModalPopUp::open(window, m_screen.get());
        QSignalSpy closed(popUp, &ModalPopUp::closed);
        m_screen->hide();
        m_screen->show();
        QCOMPARE(closed.count(), 0);
        QVERIFY(window->isVisible());
    }

    // The window is deleted along with the screen and leaves nothing for the caller to free.
    void screenDeletedWithThePopUpOpenIsSafe()
    {
        auto *window = new ToolWindow(QSize(200, 100));
        QPointer<QWidget> watched = window;
        ModalPopUp::open(window, m_screen.get());
        m_screen.reset();
        QVERIFY(!watched);
    }

    void nullArgumentsOpenNothing()
    {
        QVERIFY(!ModalPopUp::open(nullptr, m_screen.get()));
        // A refused window stays with the caller, so it is held by a smart pointer here, unlike
        // the windows that open() accepts.
        auto window = std::make_unique<ToolWindow>(QSize(10, 10));
        QVERIFY(!ModalPopUp::open(window.get(), nullptr));
        QVERIFY(ModalPopUp::openOver(m_screen.get()).isEmpty());
    }

private:
    std::unique_ptr<QWidget> m_screen;
    // Owned by m_screen, so it is valid just as long as that screen; init() makes both anew.
    QPushButton *m_screenButton = nullptr;
};

QTEST_MAIN(tst_ModalPopUp)
#include "tst_ModalPopUp.moc"
