/*
 * Operates the preferences window through mouse and keyboard and compares the result with the
 * preferences file and with what PreferencesHolder reports. Each test runs on its own TestStorage
 * with the holder reset, so no file exists at the start. Saving has to write the six settings and
 * close the window, cancelling has to leave file and holder alone, and an empty choice has to keep
 * the window open. A last test renders the window at several sizes and keeps the pictures.
 */
#include "controls/widgets/QTXActionButton.h"
#include "legacy/widgets/QtxDropDownList.h"
#include "platform/core/WholeFile.h"
#include "platform/ui/SpinnerWheel.h"
#include "settings/widgets/PreferencesWindow.h"
#include "state/PreferencesHolder.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Opens the list, turns the wheel to the row and takes it with the close button.
void choose(QtxDropDownList *list, int index)
{
    // The wheel is fetched after this click, since it belongs to the opened list. A failed check
    // in this helper returns from the helper alone; the calling test carries on.
    QTest::mouseClick(list->openButton(), Qt::LeftButton);
    QVERIFY(list->spinner());
    SpinnerWheel *wheel = list->spinner();
    // rowCentre takes the distance from the selected row, not an absolute index: with row 0
    // selected, choosing index 1 clicks at rowCentre(1).
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rowCentre(index - wheel->selectedIndex()));
    QCOMPARE(wheel->selectedIndex(), index);
    QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    QCOMPARE(list->selectedIndex(), index);
}
} // namespace

class tst_PreferencesWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(); }
    void init()
    {
        // The storage comes first, so that the holder's file path leads into it. The holder is
        // reached through static calls, and without the reset values from one test would reach the
        // next.
        m_storage = std::make_unique<test::TestStorage>();
        PreferencesHolder::resetForTesting();
        PreferencesHolder::setCameraSupported(true);
    }
    void cleanup()
    {
        PreferencesHolder::resetForTesting();
        m_storage.reset();
    }

    void saveWritesSixLines()
    {
        // The window is deleted some time after it closes; the QPointer turns null then, which is
        // what the test waits for.
        QPointer<PreferencesWindow> window = new PreferencesWindow({u"Back"_s, u"Front"_s});
        QSignalSpy closed(window.data(), &PreferencesWindow::closed);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        // The camera can be picked once the use-camera list stands at index 1, so the order of the
        // choices below matters.
        QVERIFY(!window->cameraList()->isEnabled());
        choose(window->scrollModeList(), 0);
        choose(window->calendarList(), 1);
        choose(window->useCameraList(), 1);
        QVERIFY(window->cameraList()->isEnabled());
        choose(window->cameraList(), 1);
        window->textSlider()->setFocus();
        QTest::keyClick(window->textSlider(), Qt::Key_Right);
        QTest::keyClick(window->textSlider(), Qt::Key_Right);
        QTest::mouseClick(window->touchSkinsButton(), Qt::LeftButton);
        QTest::mouseClick(window->saveButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(window.isNull());
        // The chosen indexes appear as words: scroll mode 0 is touch, calendar 1 is itemClick, use
        // camera 1 is true. The two key presses end at magnification 3. The last line has no
        // newline after it. A file that cannot be read shows up as <missing> in the failure
        // message.
        QCOMPARE(WholeFile::read(PreferencesHolder::filePath()).value_or("<missing>"),
            "scrollMode=touch\ncalendarSelection=itemClick\nuseCamera=true\npreferedCamera=1\n"
            "textMagnification=3\nuseMobileSkins=true"_ba);
        QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemClick"_s);
        QVERIFY(PreferencesHolder::getUseMobileSkins());

        // A second save replaces the file; the window opens on the saved values.
        window = new PreferencesWindow({u"Back"_s, u"Front"_s});
        window->show();
        QCOMPARE(window->calendarList()->selectedIndex(), 1);
        QCOMPARE(window->textSlider()->value(), 3);
        QVERIFY(window->touchSkinsButton()->isChecked());
        // Turning the camera off disables the camera list but keeps its choice: the file below
        // still has preferedCamera=1.
        choose(window->useCameraList(), 0);
        QVERIFY(!window->cameraList()->isEnabled());
        QTest::mouseClick(window->ordinaryLookButton(), Qt::LeftButton);
        QTest::mouseClick(window->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(WholeFile::read(PreferencesHolder::filePath()).value_or("<missing>"),
            "scrollMode=touch\ncalendarSelection=itemClick\nuseCamera=false\npreferedCamera=1\n"
            "textMagnification=3\nuseMobileSkins=false"_ba);
    }

    void cancelWritesNothing()
    {
        QPointer<PreferencesWindow> window = new PreferencesWindow({u"Back"_s});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        choose(window->calendarList(), 1);
        QTest::mouseClick(window->touchSkinsButton(), Qt::LeftButton);
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QVERIFY(!QFile::exists(PreferencesHolder::filePath()));
        // With no file and nothing saved, the holder answers its default, not the itemClick picked
        // above.
        QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemDoubleClick"_s);
        QVERIFY(!PreferencesHolder::getUseMobileSkins());
    }

    // A list with nothing chosen keeps the window open and the file unwritten.
    void emptyChoiceStaysOpen()
    {
        // This window can live on the stack because it is expected not to close, and so is not
        // deleted behind the test's back.
        PreferencesWindow window({u"Back"_s});
        QSignalSpy closed(&window, &PreferencesWindow::closed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Index -1 stands for no selection.
        window.scrollModeList()->setSelectedIndex(-1);
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(!QFile::exists(PreferencesHolder::filePath()));
    }

    void rendersAtPhoneAndTabletSizes_data() { test::addPhoneAndTabletRows(); }
    void rendersAtPhoneAndTabletSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, density);
        // Declared before the window, so the density stays in force until the window has been
        // destroyed.
        test::DensityScope scope(density);
        PreferencesWindow window({u"Back"_s, u"Front"_s});
        // Multiplying before dividing keeps the integer result exact where possible: a width of
        // 360 gives 270. The height is the window's own wish at this density.
        window.resize(size.width() * 3 / 4, window.sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::keepScreenshot(
            test::rendered(&window), u"PreferencesWindow-"_s + QString::fromLatin1(QTest::currentDataTag()));
    }

private:
    std::unique_ptr<test::TestStorage> m_storage;
};

QTEST_MAIN(tst_PreferencesWindow)
#include "tst_PreferencesWindow.moc"
