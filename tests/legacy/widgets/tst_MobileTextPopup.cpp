/*
 * Checks the full-window text entry that a long press on a text area opens. A small stage puts the
 * area in a window, starts the press through the area's handler and waits for the pop-up, after
 * which the tests type, accept and read the area again. Other tests show that a short press or a
 * plain mouse press opens nothing. The masked form is opened directly, without an area, and
 * reports its result by signal. Density and scale factor are global, so they are reset after each
 * test.
 */
#include "legacy/widgets/MobileTextPopup.h"
#include "legacy/widgets/ZorvikTextArea.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/ui/StyleRegistry.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// A window with an area in it, at a device's size and density.
struct Stage {
    // The area covers half the width and a quarter of the height: in a 360 by 640 window it is 180
    // by 160 at (10, 10), which leaves room beside it. It is a child of window and is deleted with
    // it.
    explicit Stage(QSize size)
    {
        window.resize(size);
        area = new ZorvikTextArea(&window);
        area->setGeometry(10, 10, size.width() / 2, size.height() / 4);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // A press held past the long-press time.
    bool longPress() const
    {
        // The handler is called directly because a mouse press on the area does not lead to it.
        // The 2000 ms is only an upper bound, since the wait ends as soon as the pop-up is open.
        area->mouseDownHandler();
        return QTest::qWaitFor([this] { return area->entryWindow()->isOpen(); }, 2000);
    }

    QWidget window;
    ZorvikTextArea *area = nullptr;
};

} // namespace

class tst_MobileTextPopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    // Runs after each data row, also after one that failed, so a density or scale chosen by one
    // row cannot alter the next.
    void cleanup()
    {
        StyleRegistry::instance().setDensityClass(160);
        AuditConstants::setAppScaleFactor(1);
    }

    // Held, the area opens its pop-up over the whole window with its prompt,
    // limit and text; accepting hands the entry back, even an empty one.
    void longPressEntersTheText_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<int>("density");
        // 0 stands for no limit. With 20, the 14 characters of "Door seal torn" leave room for six
        // more, so " and the hinge" is cut to " and t".
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("phone, no limit")
            << QSize(360, 640) << 320 << 0 << u" and the hinge"_s << u"Door seal torn and the hinge"_s;
        QTest::newRow("phone, limited")
            << QSize(360, 640) << 320 << 20 << u" and the hinge"_s << u"Door seal torn and t"_s;
        QTest::newRow("tablet, emptied") << QSize(1024, 768) << 160 << 0 << QString() << QString();
    }
    void longPressEntersTheText()
    {
        QFETCH(QSize, logical);
        QFETCH(int, density);
        QFETCH(int, maxChars);
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        // The window takes the size that useDensity() returns, not the logical size of the row.
        Stage stage(test::useDensity(logical, density));
        stage.area->setMaxChars(maxChars);
        stage.area->setMobilePrompt(u"Describe the finding"_s);
        stage.area->setText(u"Door seal torn"_s);
        QVERIFY(stage.show());
        QVERIFY(stage.longPress());

        MobileTextPopup *popUp = stage.area->entryWindow();
        QCOMPARE(popUp->geometry(), stage.window.rect());
        QVERIFY(popUp->isVisible());
        QCOMPARE(popUp->lblPrompt()->text(), u"Describe the finding"_s);
        QTRY_VERIFY(popUp->txtEntry()->hasFocus());
        QCOMPARE(popUp->txtEntry()->text(), u"Door seal torn"_s);
        // The picture is kept before the layout checks, so it is there to look at when one of them
        // fails.
        test::keepScreenshot(test::rendered(&stage.window),
            u"legacy-popup-%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density));
        QVERIFY2(test::clippedLabels(&stage.window).isEmpty(),
            qPrintable(test::clippedLabels(&stage.window).join(u"; "_s)));
        for (QWidget *part : {static_cast<QWidget *>(popUp->lblPrompt()),
                 static_cast<QWidget *>(popUp->txtEntry()), static_cast<QWidget *>(popUp->acceptButton())})
            QVERIFY(popUp->rect().contains(part->geometry()));

        // The entry opens with the area's text in it, so the emptied row must select all and
        // delete. The keyClicks() below then sends nothing for an empty string.
        if (typed.isEmpty()) {
            QTest::keyClick(popUp->txtEntry(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(popUp->txtEntry(), Qt::Key_Backspace);
        }
        QTest::keyClick(popUp->txtEntry(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(popUp->txtEntry(), typed);
        QTest::mouseClick(popUp->acceptButton(), Qt::LeftButton);
        QVERIFY(!popUp->isOpen());
        QVERIFY(!popUp->isVisible());
        QCOMPARE(stage.area->text(), accepted);
        QVERIFY(!QApplication::focusWidget());
    }

    // Let go before the long-press time, anywhere on the window, nothing opens.
    void shortPressOpensNothing_data()
    {
        QTest::addColumn<bool>("onTheArea");
        QTest::newRow("released on the area") << true;
        QTest::newRow("released beside it") << false;
    }
    // The release may land on another widget, and the area must still end its press. The button at
    // (200, 500) lies well outside the area, which ends at 190 by 170.
    void shortPressOpensNothing()
    {
        QFETCH(bool, onTheArea);
        Stage stage(QSize(360, 640));
        auto *beside = new QPushButton(u"Save"_s, &stage.window);
        beside->setGeometry(200, 500, 100, 40);
        QVERIFY(stage.show());
        stage.area->mouseDownHandler();
        QVERIFY(stage.area->isPressed());
        QTest::mouseRelease(
            onTheArea ? stage.area->viewport() : static_cast<QWidget *>(beside), Qt::LeftButton);
        QVERIFY(!stage.area->isPressed());
        // Twice the long-press time has to pass before the check; looking at once would succeed
        // even if the press were still being timed.
        QTest::qWait(ZorvikTextArea::LONG_PRESS_MS * 2);
        QVERIFY(!stage.area->entryWindow()->isOpen());
    }

    // No press of the area reaches the long-press entry.
    void pressingTheAreaOpensNothing()
    {
        Stage stage(QSize(360, 640));
        QVERIFY(stage.show());
        QTest::mousePress(stage.area->viewport(), Qt::LeftButton);
        QTest::qWait(ZorvikTextArea::LONG_PRESS_MS * 2);
        QTest::mouseRelease(stage.area->viewport(), Qt::LeftButton);
        QVERIFY(!stage.area->isPressed());
        QVERIFY(!stage.area->entryWindow()->isOpen());
    }

    // Masked, the entry is one line that shows no typed character.
    void maskedEntryHidesTheText()
    {
        QWidget window;
        window.resize(360, 640);
        // Declared after window, the pop-up is destroyed before it. Should open() make window its
        // parent, it has then left the window's children by the time those are deleted.
        MobileTextPopup popUp;
        popUp.setDisplayAsPassword(true);
        popUp.setPrompt(u"Password"_s);
        popUp.setMaxChars(MobileTextPopup::NO_LIMIT);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy closed(&popUp, &MobileTextPopup::closed);
        popUp.open(&window, true);
        QTRY_VERIFY(popUp.maskedEntry()->hasFocus());
        // Wider than the phone at its design size, it stays within the window.
        QVERIFY(window.rect().contains(popUp.geometry()));
        QTest::keyClicks(popUp.maskedEntry(), u"Audit-2024"_s);
        // displayText() is what appears on screen, while the signal below must carry the plain
        // text.
        QVERIFY(!popUp.maskedEntry()->displayText().contains(u"Audit"_s));
        QTest::mouseClick(popUp.acceptButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        // The signal's first argument says whether the entry was accepted and the second is the
        // text.
        QCOMPARE(closed.first().at(0).toBool(), true);
        QCOMPARE(closed.first().at(1).toString(), u"Audit-2024"_s);
    }
};

QTEST_MAIN(tst_MobileTextPopup)
#include "tst_MobileTextPopup.moc"
