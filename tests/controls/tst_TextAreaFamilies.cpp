/*
 * Drives an editable form item and a read-only text area the way a page would. The form item works
 * with two areas, one shown at rest and one that takes the focus and the typing, and leaving it
 * runs the required check. Form supplies an active page with a second field to move the focus to.
 * Setters are followed by validateNow() where a test reads what the widgets show, because that
 * call brings them up to date.
 */
#include "controls/widgets/FormErrorLine.h"
#include "controls/widgets/MobileFormTextAreaItem.h"
#include "controls/widgets/QTXReadOnlyTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
struct Form {
    Form()
    {
        page.resize(360, 400);
        item = new MobileFormTextAreaItem(&page);
        item->setObjectName(u"comment"_s);
        item->setGeometry(10, 10, 340, 200);
        other = new QLineEdit(&page);
        other->setGeometry(10, 300, 200, 30);
        // The listener sits on the page, the item's parent, so the count grows when the item's
        // event reaches that level.
        EventTarget::addEventListener(
            &page, MobileFormTextAreaItem::INPUT_CHANGE, &page, [this](Event &) { ++inputChanges; });
        page.show();
        // A widget reports focus only inside the active window, so activation has to be complete
        // before the focus is placed. Starting in the other field leaves the item at rest.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        other->setFocus();
    }
    void tapShownArea()
    {
        // A text area receives its mouse events on the viewport, so the click goes there. The tap
        // lands on the resting area, but the focus must end up in the editing one.
        QTest::mouseClick(item->textAreaNormal()->viewport(), Qt::LeftButton);
        QVERIFY(item->textArea()->hasFocus());
    }
    void leave() { other->setFocus(); }
    [[nodiscard]] QString error() const
    {
        // Only a visible line counts as an error; whatever text a hidden label still holds is
        // ignored.
        return item->lblError()->isVisible() ? item->lblError()->text() : QString();
    }

    int inputChanges = 0;
    QWidget page;
    // The page is the parent of both widgets and deletes them with itself.
    MobileFormTextAreaItem *item = nullptr;
    QLineEdit *other = nullptr;
};
} // namespace

class tst_TextAreaFamilies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void typedTextReachesTheItemThroughTheShownArea();
    void emptyOwnerTextLeavesTheOldText();
    void requiredChecks_data();
    void requiredChecks();
    void typingShowsInvalidOnlyWhenEmptied();
    void requiredOffStaysInvalidUntilTheNextCheck();
    void promptGetsOneStarAndReadOnlyIsDimmed();

    void readOnlyShowsTenLinesAtMost();
    void readOnlyNullTextIsEmpty();
    void readOnlyHeights_data();
    void readOnlyHeights();
};

void tst_TextAreaFamilies::typedTextReachesTheItemThroughTheShownArea()
{
    Form form;
    QCOMPARE(form.item->getName(), u"comment"_s);
    QVERIFY(form.item->textAreaNormal()->isVisible());
    form.tapShownArea();
    QVERIFY(form.item->isCtrlFocussed());
    QVERIFY(form.item->textArea()->isVisible());
    QTest::keyClicks(form.item->textArea(), u"Door"_s);
    // One event for each key typed, four for "Door". The text is already in the item and in the
    // resting area before the focus leaves.
    QCOMPARE(form.inputChanges, 4);
    QCOMPARE(form.item->getText(), u"Door"_s);
    QCOMPARE(form.item->textAreaNormal()->toPlainText(), u"Door"_s);
    form.leave();
    QVERIFY(!form.item->isCtrlFocussed());
    QVERIFY(form.item->textAreaNormal()->isVisible());
    QCOMPARE(form.item->text(), u"Door"_s);
}

void tst_TextAreaFamilies::emptyOwnerTextLeavesTheOldText()
{
    Form form;
    form.item->setText(u"Stored answer"_s);
    form.item->validateNow();
    // A null text from the owner does not clear the item, unlike the read-only area, which becomes
    // empty in readOnlyNullTextIsEmpty().
    form.item->setText(QString());
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->toPlainText(), u"Stored answer"_s);
    QCOMPARE(form.item->textAreaNormal()->toPlainText(), u"Stored answer"_s);
    // Text set by the owner raises no input event; typing does.
    QCOMPARE(form.inputChanges, 0);
}

void tst_TextAreaFamilies::requiredChecks_data()
{
    QTest::addColumn<bool>("setEditable");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("error");
    // An item whose editable flag was never set is checked like an editable one. The second column
    // is not used in this row.
    QTest::newRow("editable never set") << false << true << u"This field is required"_s;
    QTest::newRow("editable") << true << true << u"This field is required"_s;
    QTest::newRow("not editable passes") << true << false << QString();
}

void tst_TextAreaFamilies::requiredChecks()
{
    QFETCH(bool, setEditable);
    QFETCH(bool, editable);
    QFETCH(QString, error);
    Form form;
    form.item->setRequired(true);
    if (setEditable)
        form.item->setEditable(editable);
    // Applies the flags before the item is entered; the check itself comes when leave() moves the
    // focus away.
    form.item->validateNow();
    form.tapShownArea();
    form.leave();
    QCOMPARE(form.error(), error);
    QCOMPARE(form.item->getValid(), error.isEmpty());
    QCOMPARE(form.item->isErrorShown(), !error.isEmpty());
}

void tst_TextAreaFamilies::typingShowsInvalidOnlyWhenEmptied()
{
    Form form;
    form.item->setRequired(true);
    form.tapShownArea();
    QTest::keyClicks(form.item->textArea(), u"ab"_s);
    QCOMPARE(form.error(), QString());
    QTest::keyClick(form.item->textArea(), Qt::Key_Backspace);
    QCOMPARE(form.error(), QString());
    // "ab" has become "a" and now becomes empty. Emptying while typing shows "Invalid", not the
    // "This field is required" that leaving the field brings.
    QTest::keyClick(form.item->textArea(), Qt::Key_Backspace);
    QCOMPARE(form.error(), u"Invalid"_s);
    QVERIFY(!form.item->getValid());
}

void tst_TextAreaFamilies::requiredOffStaysInvalidUntilTheNextCheck()
{
    Form form;
    form.item->setRequired(true);
    form.item->validate();
    // Changing the flag does not recompute validity; the old result stands until validate() runs
    // again.
    form.item->setRequired(false);
    QVERIFY(!form.item->getValid());
    form.item->validate();
    QVERIFY(form.item->getValid());
    QCOMPARE(form.error(), u"This field is required"_s); // a line already shown stays
}

void tst_TextAreaFamilies::promptGetsOneStarAndReadOnlyIsDimmed()
{
    Form form;
    form.item->setPrompt(u"Answer"_s);
    form.item->setRequired(true);
    form.item->validateNow();
    // The second round must not add another star: the prompt stays "Answer*" and does not become
    // "Answer**".
    form.item->setRequired(true);
    form.item->validateNow();
    QCOMPARE(form.item->textArea()->placeholderText(), u"Answer*"_s);
    form.item->setEditable(false);
    form.item->validateNow();
    QVERIFY(form.item->textArea()->isReadOnly());
    // The effect is on the container around the text area, so whatever lies in that container is
    // dimmed together.
    auto *dim
        = qobject_cast<QGraphicsOpacityEffect *>(form.item->textArea()->parentWidget()->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.5);
}

void tst_TextAreaFamilies::readOnlyShowsTenLinesAtMost()
{
    QTXReadOnlyTA area;
    area.resize(340, 300);
    QStringList lines;
    for (int i = 1; i <= 14; ++i)
        lines << u"Line %1"_s.arg(i);
    area.setText(lines.join(u'\n'));
    area.show();
    area.validateNow();
    QCOMPARE(area.shownText().split(u'\n'), lines.mid(0, 10));
    QCOMPARE(area.text(), lines.join(u'\n'));

    // One long paragraph wraps; still no more than ten lines of it.
    area.setText(QString(u"word "_s).repeated(400).trimmed());
    area.validateNow();
    // The source holds no newline, so the ten parts come from breaks that shownText() has where
    // the paragraph wraps.
    QCOMPARE(area.shownText().split(u'\n').size(), 10);
}

void tst_TextAreaFamilies::readOnlyNullTextIsEmpty()
{
    QTXReadOnlyTA area;
    area.setText(u"Something"_s);
    area.validateNow();
    area.setText(QString());
    area.validateNow();
    // QString treats null and empty as equal, so the comparison below could not tell them apart;
    // this check can.
    QVERIFY(!area.text().isNull());
    QCOMPARE(area.text(), u""_s);
    QCOMPARE(area.shownText(), QString());
}

void tst_TextAreaFamilies::readOnlyHeights_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("lines");
    QTest::newRow("short text at scale 1") << 1.0 << 1;
    QTest::newRow("short text at scale 2") << 2.0 << 1;
    QTest::newRow("long text at scale 1") << 1.0 << 20;
}

void tst_TextAreaFamilies::readOnlyHeights()
{
    QFETCH(double, scale);
    QFETCH(int, lines);
    AuditConstants::setAppScaleFactor(scale);
    QTXReadOnlyTA area;
    area.resize(340, 600);
    area.setText(QStringList(lines, u"A line"_s).join(u'\n'));
    area.show();
    area.validateNow();
    const QFontMetrics metrics(area.notesTA()->font());
    // The label is as high as its lines, at most ten, but not less than 80 times the scale. With a
    // line spacing of 16, one line gives 80 at scale 1 and 160 at scale 2, and twenty lines count
    // as ten and give 160.
    const int labelHeight = qMax(qRound(80 * scale), qMin(lines, 10) * metrics.lineSpacing());
    // The hint may differ by half a line and two pixels, which is 10 for a spacing of 16.
    QVERIFY(qAbs(area.notesTA()->sizeHint().height() - labelHeight) <= metrics.lineSpacing() / 2 + 2);
    QCOMPARE(area.sizeHint().height(),
        qMax(area.notesTA()->minimumHeight(), area.notesTA()->sizeHint().height()) + 10);
    QCOMPARE(area.notesTA()->width(), 306); // 90% of the item
    // The frame starts 10 to the left of the label and keeps the item's full width of 340, not the
    // label's 306.
    QCOMPARE(area.frameRect().left(), area.notesTA()->x() - 10.0);
    QCOMPARE(area.frameRect().width(), 340.0);
    AuditConstants::setAppScaleFactor(1);
}

QTEST_MAIN(tst_TextAreaFamilies)
#include "tst_TextAreaFamilies.moc"
