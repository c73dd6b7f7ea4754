/*
 * Drives a multi-line form item through key presses, pastes, focus moves and direct calls, and
 * checks its validity, error line, prompt, character limit and frame colour. The fixture places
 * the item and a plain line edit in one active window, because the keyboard events depend on the
 * focus moving between widgets, and it logs those events and the input changes in the order they
 * arrive. Text and prompts set by code are pushed through with validateNow() before they are
 * checked, while typed keys are checked at once.
 */
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"
#include "support/WidgetTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A form with one text item and a second field to move the focus to.
struct Form {
    Form()
    {
        page.resize(360, 400);
        item = new QTXTAFormItem(&page);
        item->setGeometry(10, 10, 340, 220);
        other = new QLineEdit(&page);
        other->setGeometry(10, 300, 200, 30);
        // The listeners sit on the page, not on the item, so the log also proves that the events
        // travel up to an ancestor.
        for (QLatin1StringView type :
            {QTXTAFormItem::INPUT_CHANGE, ZorvikEvents::KEYBOARD_RAISED, ZorvikEvents::KEYBOARD_CLOSED})
            EventTarget::addEventListener(&page, type, &page, [this](Event &e) { heard << e.type(); });
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // The window gives its first field the focus; the tests start from the other one.
        other->setFocus();
        // Showing the window and moving the focus may already have logged keyboard events.
        // Clearing last lets a test compare the whole log with what it caused itself.
        heard.clear();
    }
    void focusArea()
    {
        item->textArea()->setFocus();
        QVERIFY(item->textArea()->hasFocus());
    }
    void leave()
    {
        other->setFocus();
        QVERIFY(!item->textArea()->hasFocus());
    }
    // Gives an empty string both for a hidden line and for a visible line without text. A test
    // that must tell the two apart has to ask errorLine() directly.
    [[nodiscard]] QString error() const
    {
        return item->errorLine()->isVisible() ? item->errorLine()->text() : QString();
    }

    QStringList heard; // first, so it outlives the page's last events
    QWidget page;
    QTXTAFormItem *item = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

class tst_QTXTAFormItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void requiredItemGoesThroughInvalidAndError();
    void itemThatIsNotRequiredNeverErrsByItself();
    void requiredOffIsValidAtOnceAndKeepsTheLine();
    void promptGetsExactlyOneStar();
    void limitHoldsForTypedAndPastedText_data();
    void limitHoldsForTypedAndPastedText();
    void programTextIsNotCut();
    void validateAnnouncesKeyboardClosed();
    void programTextSendsNoInputChange();
    void errorTurnsTheFrameRed();
    void tapAnywhereFocusesTheAreaWithTheCaretAtTheEnd();
};

void tst_QTXTAFormItem::requiredItemGoesThroughInvalidAndError()
{
    Form form;
    form.item->setRequired(true);
    form.focusArea();
    QCOMPARE(form.heard, QStringList{ZorvikEvents::KEYBOARD_RAISED});
    QTest::keyClick(form.item->textArea(), Qt::Key_A);
    QCOMPARE(form.error(), QString());
    QVERIFY(form.item->valid());
    QCOMPARE(form.item->text(), u"a"_s);
    // Emptying a required area while it still has the focus gives the milder "Invalid". The same
    // empty text becomes "Error" once the focus leaves.
    QTest::keyClick(form.item->textArea(), Qt::Key_Backspace);
    QCOMPARE(form.error(), u"Invalid"_s);
    QVERIFY(!form.item->valid());
    QVERIFY(form.item->isErrorShown());
    form.leave();
    QCOMPARE(form.error(), u"Error"_s);
    // One event for the focus, one for each of the two keys and one for leaving. The comparison
    // covers the whole log, so an extra event from a changing message would fail it.
    QCOMPARE(form.heard,
        (QStringList{ZorvikEvents::KEYBOARD_RAISED, QTXTAFormItem::INPUT_CHANGE, QTXTAFormItem::INPUT_CHANGE,
            ZorvikEvents::KEYBOARD_CLOSED}));
}

void tst_QTXTAFormItem::itemThatIsNotRequiredNeverErrsByItself()
{
    Form form;
    form.focusArea();
    QTest::keyClick(form.item->textArea(), Qt::Key_A);
    // These are the same edits that make a required item fail; here an empty text is acceptable,
    // both while typing and after leaving.
    QTest::keyClick(form.item->textArea(), Qt::Key_Backspace);
    form.leave();
    QCOMPARE(form.error(), QString());
    QVERIFY(form.item->valid());
    // An error shown by the owner counts against validity even though the item's own rule has
    // nothing to object to.
    form.item->showError(u"Too long"_s);
    QCOMPARE(form.error(), u"Too long"_s);
    QVERIFY(!form.item->valid());
    form.item->hideError();
    // The text is checked apart from the visibility because hiding has to clear the old message
    // too, and error() would not reveal a leftover one.
    QCOMPARE(form.item->errorLine()->text(), QString());
    QVERIFY(!form.item->errorLine()->isVisible());
}

void tst_QTXTAFormItem::requiredOffIsValidAtOnceAndKeepsTheLine()
{
    Form form;
    form.item->setRequired(true);
    // A direct check reports "Error" at once, although the area was never focused or edited.
    form.item->validate();
    QCOMPARE(form.error(), u"Error"_s);
    form.item->setRequired(false);
    QVERIFY(form.item->valid());
    // Validity and message part ways here: the item is valid as soon as it stops being required,
    // but the old message stays until the next edit, the B typed below.
    QCOMPARE(form.error(), u"Error"_s);
    form.focusArea();
    QTest::keyClick(form.item->textArea(), Qt::Key_B);
    QCOMPARE(form.error(), QString());
}

void tst_QTXTAFormItem::promptGetsExactlyOneStar()
{
    Form form;
    form.item->setPrompt(u"Notes"_s);
    form.item->setRequired(true);
    // Repeated commits with a new text each time would expose a star added to an already starred
    // prompt, which would read "Notes***" after three rounds.
    for (int i = 0; i < 3; ++i) {
        form.item->setText(u"x%1"_s.arg(i));
        form.item->validateNow();
    }
    QCOMPARE(form.item->textArea()->placeholderText(), u"Notes*"_s);
    form.item->setRequired(false);
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->placeholderText(), u"Notes"_s);
}

// Each row runs with a limit of five characters. The "before" text is set by code, "typed" arrives
// as keys and "pasted" comes through the clipboard; an empty "pasted" skips that step.
void tst_QTXTAFormItem::limitHoldsForTypedAndPastedText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("typed past the limit") << QString() << u"abcdefg"_s << QString() << u"abcde"_s;
    // Characters are counted, not UTF-16 units: "ab" and three emoji make five characters but
    // eight units, so the fourth emoji is refused.
    QTest::newRow("typed emoji count once") << u"ab"_s << u"😀😀😀😀"_s << QString() << u"ab😀😀😀"_s;
    QTest::newRow("pasted text is cut to the room") << u"abc"_s << QString() << u"xyz"_s << u"abcxy"_s;
    // There is room for one character, and one emoji fits although it takes two units. Cutting by
    // units would leave half a surrogate pair.
    QTest::newRow("pasted pair is never split") << u"abcd"_s << QString() << u"😀😀"_s << u"abcd😀"_s;
    QTest::newRow("accented text") << QString() << u"Grüße!"_s << QString() << u"Grüße"_s;
}

void tst_QTXTAFormItem::limitHoldsForTypedAndPastedText()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Form form;
    form.item->setMaxChar(5);
    form.item->setText(before);
    form.item->validateNow();
    form.focusArea();
    QTXTextArea *area = form.item->textArea();
    // The caret goes behind the text set by code, so that typed and pasted text is appended as the
    // "after" column expects.
    area->moveCursor(QTextCursor::End);
    test::typeText(area, typed);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(area->toPlainText(), after);
    // The item must report the shortened text as well, not what was typed or pasted.
    QCOMPARE(form.item->text(), after);
}

void tst_QTXTAFormItem::programTextIsNotCut()
{
    Form form;
    form.item->setMaxChar(5);
    form.item->setText(u"0123456789"_s);
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->toPlainText(), u"0123456789"_s);
    form.focusArea();
    // Ten characters already exceed the limit of five, so a typed one is refused without the
    // existing text being cut down to size.
    QTest::keyClick(form.item->textArea(), Qt::Key_X);
    QCOMPARE(form.item->textArea()->toPlainText(), u"0123456789"_s);
    // Deleting still works above the limit: nine characters remain, which is more than five, and
    // the edit is accepted.
    QTest::keyClick(form.item->textArea(), Qt::Key_Backspace);
    QCOMPARE(form.item->text(), u"012345678"_s);
}

void tst_QTXTAFormItem::validateAnnouncesKeyboardClosed()
{
    Form form;
    form.item->validate();
    // The area never had the focus, so this one event comes from validate() itself and not from a
    // focus change.
    QCOMPARE(form.heard, QStringList{ZorvikEvents::KEYBOARD_CLOSED});
}

void tst_QTXTAFormItem::programTextSendsNoInputChange()
{
    Form form;
    form.item->setText(u"Set by the owner"_s);
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->toPlainText(), u"Set by the owner"_s);
    // Clearing is tried as well as setting, since both alter the area's content and neither may
    // pass for a person's edit.
    form.item->setText(QString());
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->toPlainText(), QString());
    QVERIFY(form.heard.isEmpty());
}

void tst_QTXTAFormItem::errorTurnsTheFrameRed()
{
    Form form;
    QCoreApplication::processEvents();
    const QRect area = form.item->textArea()->geometry();
    const int onTheLine = area.top() - FormFrame::margin(1); // the frame lies just outside the area
    const QPoint onLine(area.center().x(), onTheLine);
    auto lineColour = [&] { return test::rendered(form.item).pixel(onLine); };
    QVERIFY(test::near(lineColour(), qRgb(0xD5, 0xD5, 0xD5), 40));
    form.item->showError(u"Error"_s);
    // The layout has to settle before the geometry is read again; the old position would miss the
    // frame once the area has moved.
    QCoreApplication::processEvents();
    const QRect shifted = form.item->textArea()->geometry(); // the error line pushes the area down
    const QRgb red
        = test::rendered(form.item).pixel(shifted.center().x(), shifted.top() - FormFrame::margin(1));
    // Wide bounds on two channels tell red from the grey seen before without asking for an exact
    // shade. On failure the pixel is printed in hexadecimal.
    QVERIFY2(qRed(red) > 200 && qGreen(red) < 120, qPrintable(QString::number(red, 16)));
}

void tst_QTXTAFormItem::tapAnywhereFocusesTheAreaWithTheCaretAtTheEnd()
{
    Form form;
    form.item->setText(u"Kept text"_s);
    form.item->validateNow();
    // The click lands on the item at y = 1, above the area, so the item itself has to pass the
    // focus on.
    QTest::mouseClick(form.item, Qt::LeftButton, {}, QPoint(form.item->width() / 2, 1)); // the top padding
    QVERIFY(form.item->textArea()->hasFocus());
    // "Kept text" has nine characters, so position 9 is behind the last one, ready for more
    // typing.
    QCOMPARE(form.item->textArea()->textCursor().position(), u"Kept text"_s.size());
    QCOMPARE(form.heard, QStringList{ZorvikEvents::KEYBOARD_RAISED});
}

QTEST_MAIN(tst_QTXTAFormItem)
#include "tst_QTXTAFormItem.moc"
