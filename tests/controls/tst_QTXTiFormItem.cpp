/*
 * Checks a single-line form field under several device types: validation while typing and after
 * leaving, error display, prompt marker, limits, masking and focus. The field works through a
 * native input and, on Android, an ordinary input as well, with textInput() naming the one that
 * callers should use at the moment. Tests set up the field before show(), because some choices are
 * fixed once the inputs are built. Many later changes reach the inputs at a commit, which is why
 * validateNow() or a turn of the event loop often stands between a setter and its check.
 */
#include "controls/widgets/QTXNormalTextInput.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXTiFormItem.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A screen with the field and a second input the focus can move to.
struct Form {
    // Outlives the view: closing the view takes the focus away, which is heard.
    QStringList heard;
    QWidget view;
    QTXTiFormItem *field = new QTXTiFormItem(&view);
    QLineEdit *other = new QLineEdit(&view);

    // The device type is set before anything else and before the view is shown, so the inputs are
    // built for that platform.
    explicit Form(int deviceType = ZorvikUtils::DEVICE_IOS)
    {
        field->setDeviceType(deviceType);
        field->setGeometry(10, 10, 300, 60);
        other->setGeometry(10, 100, 300, 30);
        for (const QString &type : QStringList{
                 QTXTiFormItem::INPUT_CHANGE, ZorvikEvents::KEYBOARD_RAISED, ZorvikEvents::KEYBOARD_CLOSED})
            EventTarget::addEventListener(&view, type, &view, [this](Event &e) { heard.append(e.type()); });
    }
    // Kept apart from the constructor so that a test can configure the field first. The window has
    // to be exposed and active before the focus can move reliably, and the last turn of the event
    // loop lets pending commits finish.
    void show()
    {
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::setActiveWindow(&view);
        QCoreApplication::processEvents();
    }
    void focusField()
    {
        // The focus goes straight to the native input, past textInput(). The Android focus test
        // takes the other way in.
        field->nativeInput()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void leave()
    {
        other->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Relies on the field's own flag, so a text left in the label does not count while no error is
    // shown.
    QString error() { return field->isErrorShown() ? field->errorLabel()->text() : QString(); }
};
} // namespace

class tst_QTXTiFormItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void requiredFieldWhileTypingAndLeaving_data();
    void requiredFieldWhileTypingAndLeaving();
    void optionalFieldShowsOnlyShownErrors();
    void errorLabelCanBeLeftOut();
    void promptKeepsOneMarker();
    void replacingACharacterIsOneEdit();
    void notEditableIsDimmedAndRefusesEdits_data();
    void notEditableIsDimmedAndRefusesEdits();
    void keyboardKindIsChosenWhenBuilt();
    void maskingAndLimits();
    void programTextReachesTheInputAtTheCommit();
    void androidFocusThroughTextInput();
    void validateAnnouncesKeyboardClosed();
};

// The rows share the same validation results. They differ in whether the native input still draws
// its border after the focus has left a field in error.
void tst_QTXTiFormItem::requiredFieldWhileTypingAndLeaving_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("redFrameWhenLeft");
    QTest::newRow("iOS") << ZorvikUtils::DEVICE_IOS << true;
    QTest::newRow("desktop") << ZorvikUtils::DEVICE_WIN << true;
    // Android hands the frame to the native input only while the focused mark is set.
    QTest::newRow("Android") << ZorvikUtils::DEVICE_ANDROID << false;
}

void tst_QTXTiFormItem::requiredFieldWhileTypingAndLeaving()
{
    QFETCH(int, deviceType);
    QFETCH(bool, redFrameWhenLeft);
    Form f(deviceType);
    f.field->setRequired(true);
    f.field->setPrompt(u"User name"_s);
    f.show();
    // A required empty field is invalid from the start, but it shows no message before the person
    // has done anything.
    QVERIFY(!f.field->valid());
    QCOMPARE(f.error(), QString());
    f.focusField();
    QCOMPARE(f.heard, QStringList{ZorvikEvents::KEYBOARD_RAISED});
    QTest::keyClick(f.field->nativeInput(), Qt::Key_A);
    QCOMPARE(f.field->text(), u"a"_s);
    QVERIFY(f.field->valid());
    QCOMPARE(f.error(), QString());
    // Going back to empty after an edit is what brings up "Invalid"; a field that was merely
    // focused shows nothing.
    QTest::keyClick(f.field->nativeInput(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(f.error(), u"Invalid"_s);
    QVERIFY(!f.field->valid());
    // This asks the field whether a border is due. The native input's own border is checked
    // further down, after leaving, where the platforms differ.
    QVERIFY(f.field->showBorder());
    f.leave();
    QCOMPARE(f.error(), u"Error"_s);
    QCOMPARE(f.heard.last(), ZorvikEvents::KEYBOARD_CLOSED);
    // The border reaches the native input at a commit, so the event loop runs once more before it
    // is read.
    QCoreApplication::processEvents();
    QCOMPARE(f.field->nativeInput()->showBorder(), redFrameWhenLeft);
    if (redFrameWhenLeft) {
        // The frame's left edge, half way down the input.
        const QImage image = test::rendered(f.field->nativeInput());
        QVERIFY(test::near(image.pixel(0, image.height() / 2), 0xF30129, 40));
    }
    // Second round, starting from the error state: a good value must clear the message, the
    // validity and the border together.
    f.focusField();
    QTest::keyClicks(f.field->nativeInput(), u"jsmith"_s);
    f.leave();
    QCoreApplication::processEvents();
    QCOMPARE(f.error(), QString());
    QVERIFY(f.field->valid());
    QVERIFY(!f.field->nativeInput()->showBorder());
    QCOMPARE(f.field->text(), u"jsmith"_s);
}

void tst_QTXTiFormItem::optionalFieldShowsOnlyShownErrors()
{
    Form f;
    f.show();
    f.focusField();
    // Typing and deleting leaves the field edited but empty, which would be an error if it were
    // required.
    QTest::keyClick(f.field->nativeInput(), Qt::Key_A);
    QTest::keyClick(f.field->nativeInput(), Qt::Key_Backspace);
    f.leave();
    QCOMPARE(f.error(), QString());
    QVERIFY(f.field->valid());
    f.field->showError(u"Wrong password"_s);
    QCoreApplication::processEvents();
    QCOMPARE(f.error(), u"Wrong password"_s);
    // The owner's error makes an optional field invalid, whatever its text.
    QVERIFY(!f.field->valid());
    QVERIFY(f.field->nativeInput()->showBorder());
    f.field->hideError();
    QCoreApplication::processEvents();
    QCOMPARE(f.error(), QString());
    QVERIFY(f.field->errorLabel()->text().isEmpty());
    QVERIFY(!f.field->nativeInput()->showBorder());
}

void tst_QTXTiFormItem::errorLabelCanBeLeftOut()
{
    Form f;
    f.field->setRequired(true);
    // Set before the view is shown. After this neither the field's own failed check nor an
    // explicit showError() may produce a message.
    f.field->setIsErrorLblIncluded(false);
    f.show();
    f.focusField();
    QTest::keyClick(f.field->nativeInput(), Qt::Key_A);
    QTest::keyClick(f.field->nativeInput(), Qt::Key_Backspace);
    f.leave();
    f.field->showError(u"Wrong"_s);
    QCoreApplication::processEvents();
    QCOMPARE(f.error(), QString());
    // The frame still tells.
    QVERIFY(f.field->nativeInput()->showBorder());
}

void tst_QTXTiFormItem::promptKeepsOneMarker()
{
    Form f;
    f.field->setPrompt(u"PIN"_s);
    f.field->setRequired(true);
    f.show();
    // Each round sets the text, the required flag and the commit again. A marker added every time
    // would give "PIN***".
    for (int i = 0; i < 3; ++i) {
        f.field->setText(QString());
        f.field->setRequired(true);
        f.field->validateNow();
    }
    QCOMPARE(f.field->nativeInput()->prompt(), u"PIN*"_s);
    QVERIFY(f.field->nativeInput()->isPromptShown());
    // The marker is drawn in red inside the frame; the prompt's text is not.
    const auto redInside = [&f] {
        // Counts the pixels close to pure red, leaving out a band of 8 pixels along each edge so
        // that a red frame cannot pass for the marker.
        const QImage image = test::rendered(f.field->nativeInput());
        int red = 0;
        for (int y = 8; y < image.height() - 8; ++y)
            for (int x = 8; x < image.width() - 8; ++x)
                red += test::near(image.pixel(x, y), qRgb(0xFF, 0, 0), 60) ? 1 : 0;
        return red;
    };
    QVERIFY(redInside() > 0);
    f.focusField();
    // The focus alone hides the prompt, even though nothing has been typed.
    QVERIFY(!f.field->nativeInput()->isPromptShown());
    f.field->setRequired(false);
    f.field->validateNow();
    QCOMPARE(f.field->nativeInput()->prompt(), u"PIN"_s);
    f.leave();
    // Leaving the empty field lets the prompt show again, now without its marker, so no red pixel
    // may remain.
    QCOMPARE(redInside(), 0);
}

void tst_QTXTiFormItem::replacingACharacterIsOneEdit()
{
    Form f;
    f.field->setText(u"a"_s);
    f.show();
    f.focusField();
    // Drops the keyboard event caused by focusing, so that the log holds nothing but the result of
    // the edit.
    f.heard.clear();
    f.field->nativeInput()->selectAll();
    // Typing over a selection removes "a" and inserts "b". It must be announced once, with no
    // separate event for the removal.
    QTest::keyClick(f.field->nativeInput(), Qt::Key_B);
    QCOMPARE(f.field->text(), u"b"_s);
    QCOMPARE(f.heard, QStringList{QTXTiFormItem::INPUT_CHANGE});
}

void tst_QTXTiFormItem::notEditableIsDimmedAndRefusesEdits_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::newRow("iOS") << ZorvikUtils::DEVICE_IOS;
    QTest::newRow("Android") << ZorvikUtils::DEVICE_ANDROID;
}

void tst_QTXTiFormItem::notEditableIsDimmedAndRefusesEdits()
{
    QFETCH(int, deviceType);
    Form f(deviceType);
    f.field->setText(u"kept"_s);
    f.field->setEditable(false);
    f.show();
    QCOMPARE(f.field->nativeInput()->opacity(), 0.5);
    // The ordinary input can be null, depending on the device type; where it exists it has to be
    // dimmed too.
    if (f.field->ordinaryInput())
        QCOMPARE(f.field->ordinaryInput()->opacity(), 0.5);
    f.focusField();
    QTest::keyClicks(f.field->nativeInput(), u"xyz"_s);
    QCOMPARE(f.field->text(), u"kept"_s);
    // Both texts are compared: an input that took the keys while the field ignored them would show
    // something other than the stored value.
    QCOMPARE(f.field->nativeInput()->text(), u"kept"_s);
}

void tst_QTXTiFormItem::keyboardKindIsChosenWhenBuilt()
{
    // Two forms differ only in order: one sets the number type before it is shown, the other
    // afterwards.
    Form before;
    before.field->setIsNumType(true);
    before.show();
    QVERIFY(before.field->nativeInput()->inputMethodHints() & Qt::ImhDigitsOnly);
    Form after;
    after.show();
    after.field->setIsNumType(true);
    // A full turn of the event loop rules out a change that is merely waiting for its commit: the
    // hint is really not applied later.
    QCoreApplication::processEvents();
    QVERIFY(!(after.field->nativeInput()->inputMethodHints() & Qt::ImhDigitsOnly));
}

void tst_QTXTiFormItem::maskingAndLimits()
{
    Form f;
    f.field->setIsPassword(true);
    f.field->setMaxChar(4);
    f.field->setRestrict(u"0-9"_s);
    f.show();
    QCOMPARE(f.field->nativeInput()->echoMode(), QLineEdit::Password);
    f.focusField();
    // The first four keys, 1, 2, a and b, fill the field, so 5 and 6 are refused.
    QTest::keyClicks(f.field->nativeInput(), u"12ab56"_s);
    // Four characters at most; letters pass although restrict names digits.
    QCOMPARE(f.field->text(), u"12ab"_s);
    // Zero does not lift a limit already handed to the input; it stays at four.
    f.field->setMaxChar(0);
    QCOMPARE(f.field->nativeInput()->maxLength(), 4);
    // Unlike the keyboard kind, masking can still change after the input is built, at the next
    // commit.
    f.field->setIsPassword(false);
    QCoreApplication::processEvents();
    QCOMPARE(f.field->nativeInput()->echoMode(), QLineEdit::Normal);
    Form unlimited;
    unlimited.show();
    // A field that was never given a limit keeps Qt's default, read from a fresh line edit so that
    // the number is not written down here.
    QCOMPARE(unlimited.field->nativeInput()->maxLength(), QLineEdit().maxLength());
}

void tst_QTXTiFormItem::programTextReachesTheInputAtTheCommit()
{
    Form f(ZorvikUtils::DEVICE_ANDROID);
    f.show();
    QStringList announced;
    EventTarget::addEventListener(
        f.field, u"textChange"_s, &f.view, [&](Event &e) { announced.append(e.type()); });
    f.field->setText(u"North Dock"_s);
    // Setting the same text again is announced again, so listeners hear each call and not just
    // each difference. Both events arrive during the calls, before any commit.
    f.field->setText(u"North Dock"_s);
    QCOMPARE(announced.size(), 2);
    // The native input is still empty because the event loop has not run; one commit then fills
    // both inputs.
    QCOMPARE(f.field->nativeInput()->text(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(f.field->nativeInput()->text(), u"North Dock"_s);
    QCOMPARE(f.field->ordinaryInput()->text(), u"North Dock"_s);
}

void tst_QTXTiFormItem::androidFocusThroughTextInput()
{
    Form f(ZorvikUtils::DEVICE_ANDROID);
    f.field->setRequired(true);
    f.show();
    // Without the focus, textInput() is the ordinary input. The cast brings both pointers to the
    // same type, which QCOMPARE needs.
    QCOMPARE(f.field->textInput(), static_cast<QTXFramedTextInput *>(f.field->ordinaryInput()));
    // As the PIN login does: the caller focuses textInput of an unfocused field.
    f.field->textInput()->setFocus(Qt::OtherFocusReason);
    // The handover from the ordinary to the native input needs this turn of the event loop;
    // afterwards textInput() names the native one.
    QCoreApplication::processEvents();
    QVERIFY(f.field->isCtrlFocussed());
    QVERIFY(f.field->nativeInput()->hasFocus());
    QCOMPARE(f.field->textInput(), static_cast<QTXFramedTextInput *>(f.field->nativeInput()));
    // The focus passes through two inputs, but the keyboard may be announced just once.
    QCOMPARE(f.heard, QStringList{ZorvikEvents::KEYBOARD_RAISED});
    QTest::keyClicks(f.field->nativeInput(), u"12"_s);
    // Typing into the native input is mirrored at once, so the ordinary input has the right text
    // when it takes over again.
    QCOMPARE(f.field->ordinaryInput()->text(), u"12"_s);
    // While marked, a failed check turns the native input's frame red.
    f.field->showError(u"Wrong PIN"_s);
    QCoreApplication::processEvents();
    QVERIFY(f.field->nativeInput()->showBorder());
    // Leaving drops the mark and swaps textInput() back, while the typed value stays in the field.
    f.leave();
    QVERIFY(!f.field->isCtrlFocussed());
    QCOMPARE(f.field->textInput(), static_cast<QTXFramedTextInput *>(f.field->ordinaryInput()));
    QCOMPARE(f.field->text(), u"12"_s);
}

void tst_QTXTiFormItem::validateAnnouncesKeyboardClosed()
{
    Form f;
    f.field->setRequired(true);
    f.show();
    // Nothing was focused, so the closing event comes from the call itself, and an empty required
    // field goes directly to "Error" without passing through "Invalid".
    f.field->validate();
    QCOMPARE(f.heard, QStringList{ZorvikEvents::KEYBOARD_CLOSED});
    QCOMPARE(f.error(), u"Error"_s);
}

QTEST_MAIN(tst_QTXTiFormItem)
#include "tst_QTXTiFormItem.moc"
