/*
 * Drives three captioned text items, two editable and one read-only, and checks the character
 * counter in the caption, the messages for a required field, the focus handling and the layout.
 * The editable ones are placed in a Form, which shows them in an active window and logs the events
 * that reach the page. Tests set properties, call validateNow to commit them and then read the
 * caption, the placeholder or the geometry. Where positions matter they also let pending events
 * run, since layouts settle through posted events. Input goes through simulated clicks, keys and
 * the clipboard, because text set by the program follows other rules than text a user enters.
 */
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/QTXBGLabel.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/ZorvikEvents.h"
#include "support/WidgetTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A form column holding one captioned item, a second field to move the
// focus to, and an owner that asks the item for a commit on each edit.
template <typename Item>
struct Form {
    // The focus starts on the second field, so the item under test begins without it and gains it
    // through the test's own step. The window must be active before that, as Qt gives keyboard
    // focus only inside the active window.
    Form()
    {
        page.resize(360, 640);
        auto *column = new QVBoxLayout(&page);
        item = new Item;
        column->addWidget(item);
        other = new QLineEdit;
        column->addWidget(other);
        column->addStretch();
        // The types are logged in order of arrival. An input change also marks the item for a
        // commit, so the next validateNow brings its caption up to date with the typed text.
        for (QLatin1StringView type :
            {QTXTAFormItem::INPUT_CHANGE, ZorvikEvents::KEYBOARD_RAISED, ZorvikEvents::KEYBOARD_CLOSED})
            EventTarget::addEventListener(&page, type, &page, [this](Event &e) {
                heard << e.type();
                if (e.type() == QTXTAFormItem::INPUT_CHANGE)
                    item->invalidateProperties();
            });
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        other->setFocus();
    }
    // Takes the focus away as a user moving on would, then commits, so that the messages for a
    // field that was left can be read right after the call.
    void leave()
    {
        other->setFocus();
        item->validateNow();
    }

    // Declared before the page and so destroyed after it: a listener that runs while the page is
    // torn down still has a list to write to.
    QStringList heard;
    QWidget page;
    // Belongs to the page once the layout has it, as does the second field, so neither is deleted
    // here.
    Item *item = nullptr;
    QLineEdit *other = nullptr;
};

// The caption box has a commit of its own. It is run here so that the label holds the newest
// caption when it is read.
QString captionOf(QTXCaptionBox *caption)
{
    caption->validateNow();
    return caption->textPart()->text();
}
} // namespace

// Each test builds its own item, so what carries over between them is the application styles and
// the clipboard.
class tst_CaptionedTextAreas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void counterFollowsTypedAndPastedText_data();
    void counterFollowsTypedAndPastedText();
    void programTextCountsBelowZeroAndZeroMaximumIsIgnored();
    void captionedItemKeepsTheChecksAndTheFocusFlag();
    void captionedItemHeights();

    void answerItemReturnsWhatTheUserTyped();
    void answerItemChecks();

    void readOnlyCaptionCounts_data();
    void readOnlyCaptionCounts();
    void readOnlyCaptionSitsOnTheFrame();
};

// Characters are counted as code points, not as QChars. "Grüße 😀" is seven of them, which leaves
// 3993 of 4000, although the emoji takes two QChars.
void tst_CaptionedTextAreas::counterFollowsTypedAndPastedText_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("three typed of 4000")
        << 4000 << u"abc"_s << QString() << u"abc"_s << u"Notes (3997 characters left)"_s;
    QTest::newRow("an emoji and an accent count once each")
        << 4000 << u"😀é"_s << QString() << u"😀é"_s << u"Notes (3998 characters left)"_s;
    QTest::newRow("pasted multi-byte text")
        << 4000 << QString() << u"Grüße 😀"_s << u"Grüße 😀"_s << u"Notes (3993 characters left)"_s;
    QTest::newRow("typing stops at the limit")
        << 5 << u"abcdefg"_s << QString() << u"abcde"_s << u"Notes (0 characters left)"_s;
    // Four of five places are taken, so one emoji fits and the second is dropped whole. The text
    // then has five code points but six QChars; a limit counted in QChars would split the first
    // emoji.
    QTest::newRow("a paste is cut between code points")
        << 5 << u"abcd"_s << u"😀😀"_s << u"abcd😀"_s << u"Notes (0 characters left)"_s;
}

void tst_CaptionedTextAreas::counterFollowsTypedAndPastedText()
{
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    Form<QTXFormTALabelled> form;
    form.item->setLblTxt(u"Notes"_s);
    form.item->setMaxNotesChars(maximum);
    form.item->setShowCharCount(true);
    form.item->validateNow();
    QCOMPARE(form.item->maxChar(), maximum);
    // While the text is empty the caption names the maximum; the number left appears once there is
    // text.
    QCOMPARE(captionOf(form.item->caption()), u"Notes (Maximum Characters: %1)"_s.arg(maximum));

    // The click goes to the item itself, near its lower left corner, and must still put the focus
    // in the text area.
    QTest::mouseClick(form.item, Qt::LeftButton, {}, QPoint(2, form.item->height() - 2));
    QTXTextArea *area = form.item->textArea();
    QVERIFY(area->hasFocus());
    test::typeText(area, typed);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        // A paste arrives as one block and not key by key, so the limit has to cut it separately
        // from typing.
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    }
    form.item->validateNow();
    QCOMPARE(form.item->text(), text);
    QCOMPARE(captionOf(form.item->caption()), caption);

    // Emptied again, the caption names the maximum once more.
    area->selectAll();
    QTest::keyClick(area, Qt::Key_Delete);
    form.item->validateNow();
    QCOMPARE(captionOf(form.item->caption()), u"Notes (Maximum Characters: %1)"_s.arg(maximum));
}

// The limit binds the user, not the program. Twelve characters set against a maximum of ten stay
// uncut, and the counter shows 10 - 12 = -2. A maximum of 0 leaves the earlier one in place.
void tst_CaptionedTextAreas::programTextCountsBelowZeroAndZeroMaximumIsIgnored()
{
    Form<QTXFormTALabelled> form;
    form.item->setLblTxt(u"Notes"_s);
    form.item->setMaxNotesChars(10);
    form.item->setMaxNotesChars(0);
    QCOMPARE(form.item->maxNotesChars(), 10.0);
    form.item->setShowCharCount(true);
    form.item->setText(u"twelve chars"_s);
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->text(), u"twelve chars"_s);
    QCOMPARE(captionOf(form.item->caption()), u"Notes (-2 characters left)"_s);
    // Without the counter the caption is the caption text alone.
    form.item->setShowCharCount(false);
    form.item->validateNow();
    QCOMPARE(captionOf(form.item->caption()), u"Notes"_s);
}

void tst_CaptionedTextAreas::captionedItemKeepsTheChecksAndTheFocusFlag()
{
    Form<QTXFormTALabelled> form;
    QTXFormTALabelled *item = form.item;
    item->setLblTxt(u"Reason"_s);
    item->setRequired(true);
    item->setPrompt(u"Why"_s);
    item->setTypeComp(QString(AuditConstants::NOTES_COMP));
    item->validateNow();
    // A second commit must not add a second star to the prompt of a required field.
    item->validateNow();
    QCOMPARE(item->textArea()->placeholderText(), u"Why*"_s);
    // Drops what was logged during setup, so that the comparison below sees just the events of the
    // focus change.
    form.heard.clear();

    // The flag moves the real keyboard focus, and gaining it raises one keyboardRaised event.
    item->setIsFocussed(true);
    QVERIFY(item->textArea()->hasFocus());
    QCOMPARE(form.heard, QStringList{u"keyboardRaised"_s});
    test::typeText(item->textArea(), u"x"_s);
    QVERIFY(!item->isErrorShown());
    QTest::keyClick(item->textArea(), Qt::Key_Backspace);
    // The message depends on the focus: a required field that is emptied while being edited reads
    // "Invalid", and once it is left empty it reads "Error".
    QCOMPARE(item->errorLine()->text(), u"Invalid"_s);
    item->setIsFocussed(false);
    QVERIFY(!item->textArea()->hasFocus());
    // Clearing the flag drops the focus altogether; it doesn't pass to the other field.
    QVERIFY(!QApplication::focusWidget());
    QCOMPARE(item->errorLine()->text(), u"Error"_s);
    QVERIFY(!item->valid());
    QCOMPARE(form.heard.last(), u"keyboardClosed"_s);
}

void tst_CaptionedTextAreas::captionedItemHeights()
{
    Form<QTXFormTALabelled> form;
    QTXFormTALabelled *item = form.item;
    item->setLblTxt(u"Hours"_s);
    item->validateNow();
    // Layout requests are posted, so positions and heights are final only after the events have
    // run.
    QCoreApplication::processEvents();
    const double s = AuditConstants::APP_SCALE_FACTOR();
    QCOMPARE(item->textArea()->minimumHeight(), qRound(150 * s));
    // The tab sits above the area, inside the item, which is as high as it measures.
    const QRect tab = item->caption()->geometry();
    QVERIFY(tab.height() > 0);
    QVERIFY(tab.bottom() < item->textArea()->geometry().top());
    QVERIFY(item->height() >= item->sizeHint().height());
    // The hint must cover the area, the tab and the space around them, or the column would give
    // the item too little height.
    QVERIFY(item->sizeHint().height() >= item->textArea()->minimumHeight() + tab.height()
            + item->caption()->sizeHint().height() + qRound(10 * s));

    // A height set by the owner is used as it is, while the default of 150 is multiplied by the
    // scale factor.
    item->setTextHeight(70);
    item->validateNow();
    QCoreApplication::processEvents();
    QCOMPARE(item->textArea()->minimumHeight(), 70);
    // Another commit keeps the owner's height.
    item->setPrompt(u"Opening hours"_s);
    item->validateNow();
    QCOMPARE(item->textArea()->minimumHeight(), 70);
}

// This item has two areas: one shows the text at rest, the other takes the typing. The focus swaps
// them, and the text must be the same in both afterwards.
void tst_CaptionedTextAreas::answerItemReturnsWhatTheUserTyped()
{
    Form<QTXMobileLabeTA> form;
    QTXMobileLabeTA *item = form.item;
    item->setLblTxt(u"Answer"_s);
    item->setPrompt(u"Answer"_s);
    item->setTypeComp(QString(AuditConstants::ANSWER_COMP));
    item->setText(u"Stored answer"_s);
    item->validateNow();
    QCOMPARE(captionOf(item->caption()), u"Answer"_s);
    QCOMPARE(item->text(), u"Stored answer"_s);

    // A scroll area gets its mouse events through the viewport, so the click has to go there.
    QTest::mouseClick(item->textAreaNormal()->viewport(), Qt::LeftButton);
    QVERIFY(item->textArea()->hasFocus());
    QVERIFY(item->isFocussed());
    // Puts the cursor behind the stored text, wherever the click left it, so the typed text is
    // appended.
    item->textArea()->moveCursor(QTextCursor::End);
    test::typeText(item->textArea(), u" — ça va 😀"_s);
    QCOMPARE(item->text(), u"Stored answer — ça va 😀"_s);
    QCOMPARE(item->getText(), item->text());
    // One event for each of the ten characters typed, spaces included and the emoji counted once.
    // The log wasn't cleared before, so this also shows that setText raised none.
    QCOMPARE(form.heard.count(u"inputChange"_s), 10);

    item->setIsFocussed(false);
    QVERIFY(!item->isFocussed());
    QVERIFY(!item->textArea()->hasFocus());
    QVERIFY(item->textAreaNormal()->isVisible());
    QCOMPARE(item->textAreaNormal()->text(), item->text());
    item->setIsFocussed(true);
    QVERIFY(item->isFocussed());
    QVERIFY(item->textArea()->hasFocus());
}

void tst_CaptionedTextAreas::answerItemChecks()
{
    Form<QTXMobileLabeTA> form;
    QTXMobileLabeTA *item = form.item;
    item->setLblTxt(u"Answer"_s);
    item->setPrompt(u"Answer"_s);
    item->setRequired(true);
    item->validateNow();
    // Setting the same prompt again on a required item must still end in a single star.
    item->setPrompt(u"Answer"_s);
    item->validateNow();
    QCOMPARE(item->textArea()->placeholderText(), u"Answer*"_s);

    QTest::mouseClick(item->textAreaNormal()->viewport(), Qt::LeftButton);
    test::typeText(item->textArea(), u"é"_s);
    QVERIFY(!item->isErrorShown());
    QTest::keyClick(item->textArea(), Qt::Key_Backspace);
    // As in the other item the message changes when the field is left, but here the final one says
    // that the field is required.
    QCOMPARE(item->lblError()->text(), u"Invalid"_s);
    form.leave();
    QCOMPARE(item->lblError()->text(), u"This field is required"_s);
    QVERIFY(!item->getValid());
    // The error line sits between the tab and the areas, with nothing overlapping.
    QCoreApplication::processEvents();
    const QRect tab = item->caption()->geometry();
    const QRect error = item->lblError()->geometry();
    // The area's geometry is relative to its own parent. Adding the parent's position puts it in
    // the same coordinates as the tab and the error line.
    const QRect area
        = item->textAreaNormal()->geometry().translated(item->textAreaNormal()->parentWidget()->pos());
    // QRect::bottom is the last row inside the rectangle, so parts that touch without sharing a
    // row pass these checks.
    QVERIFY(tab.bottom() < error.top());
    QVERIFY(error.bottom() < area.top());
    QVERIFY(area.bottom() < item->height());
}

// The counter needs both the switch and a usable maximum: with -1, the default, the caption stays
// plain even when the counter is on.
void tst_CaptionedTextAreas::readOnlyCaptionCounts_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("counter off") << false << 150.0 << u"abc"_s << u"Notes"_s;
    QTest::newRow("default maximum shows no counter") << true << -1.0 << u"abc"_s << u"Notes"_s;
    QTest::newRow("empty text names the maximum")
        << true << 150.0 << QString() << u"Notes (Maximum Characters: 150)"_s;
    QTest::newRow("multi-byte text") << true << 150.0 << u"Grüße 😀"_s << u"Notes (143 characters left)"_s;
}

// The caption depends on the commit alone, so the item is tested without a page or a shown window.
void tst_CaptionedTextAreas::readOnlyCaptionCounts()
{
    QFETCH(bool, show);
    QFETCH(double, maximum);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QTXFormLabelledROTA notes;
    notes.setLblTxt(u"Notes"_s);
    notes.setShowCharCount(show);
    notes.setMaxNotesChars(maximum);
    notes.setText(text);
    notes.validateNow();
    QCOMPARE(captionOf(notes.caption()), caption);
}

void tst_CaptionedTextAreas::readOnlyCaptionSitsOnTheFrame()
{
    QWidget page;
    page.resize(360, 640);
    auto *column = new QVBoxLayout(&page);
    auto *notes = new QTXFormLabelledROTA;
    notes->setLblTxt(u"Notes"_s);
    QStringList lines;
    // Fourteen lines go in and MAX_LINES come back, so this test needs that constant to be no
    // larger than fourteen.
    for (int i = 1; i <= 14; ++i)
        lines << u"Line %1"_s.arg(i);
    notes->setText(lines.join(u'\n'));
    column->addWidget(notes);
    column->addStretch();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    notes->validateNow();
    QCoreApplication::processEvents();
    // Commits once more after the events have run, so the checks below read the frame and the
    // height with the layout settled.
    notes->validateNow();

    QCOMPARE(notes->shownText().split(u'\n').size(), QTXReadOnlyTA::MAX_LINES);
    const QRect tab = notes->caption()->geometry();
    const QRect label = notes->notesTA()->geometry();
    QCOMPARE(label.left(), tab.left() + 10);
    // The frame starts on the row right after the tab's last one, with neither a gap nor an
    // overlap.
    QCOMPARE(qRound(notes->frameRect().top()), tab.bottom() + 1);
    QVERIFY(notes->frameRect().bottom() <= notes->height());
    QVERIFY(notes->height() >= notes->sizeHint().height());
    // The blue tab is drawn; the frame below it is white.
    const QImage image = test::rendered(notes);
    QVERIFY(test::near(image.pixel(tab.left() + 6, tab.bottom() - 2), 0x3A9CCD, 8));
    QVERIFY(test::near(image.pixel(label.right() - 2, label.center().y()), 0xFFFFFF));
}

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(tst_CaptionedTextAreas)
#include "tst_CaptionedTextAreas.moc"
