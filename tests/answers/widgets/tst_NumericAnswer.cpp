/*
 * Tests a numeric answer whose text lives in an input field of its skin. The skin is there only
 * after validateNow(), so the tests call that before they touch the field or the buttons. Initial
 * values, button clicks and typing all end up as field text, and evaluateAnswer() reads the answer
 * back from it. A separate changed mark records user action and stays off for values set from
 * code.
 */
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "support/WidgetTestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// A missing ANSWER entry reads as an empty string, so no field and an empty field look the same
// here.
QString answerOf(const NumericAnswer &stepper)
{
    return stepper.evaluateAnswer().value(QString(ZorvikAnswer::ANSWER)).toString();
}
} // namespace

class tst_NumericAnswer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void initialAnswerReachesTheFieldWhenAttached_data();
    void initialAnswerReachesTheFieldWhenAttached();
    void buttonsStepTheFieldText_data();
    void buttonsStepTheFieldText();
    void typedTextIsTheAnswerAsTyped();
    void focusAloneMarksItChanged();
};

void tst_NumericAnswer::initialAnswerReachesTheFieldWhenAttached_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("shown");
    // A null initial answer shows 0, while text that is no number leaves the field empty; so does
    // setting no initial answer at all, as focusAloneMarksItChanged() expects.
    QTest::newRow("missing") << QString() << u"0"_s;
    QTest::newRow("12") << u"12"_s << u"12"_s;
    QTest::newRow("abc starts empty") << u"abc"_s << QString();
    QTest::newRow("fraction") << u" 2.50 "_s << u"2.5"_s;
}

void tst_NumericAnswer::initialAnswerReachesTheFieldWhenAttached()
{
    QFETCH(QString, initial);
    QFETCH(QString, shown);
    NumericAnswer stepper;
    // Before the skin is attached there is no field, and so no answer.
    QCOMPARE(answerOf(stepper), QString());
    stepper.setInitialAnswer(initial);
    stepper.validateNow();
    QVERIFY(stepper.skin());
    QCOMPARE(stepper.skin()->txtValue()->text(), shown);
    QCOMPARE(answerOf(stepper), shown);
    // Once attached, a later initial answer only changes the kept value.
    stepper.setInitialAnswer(u"99"_s);
    QCOMPARE(stepper.skin()->txtValue()->text(), shown);
    // The number is now 99 while the field still holds the earlier text, so value() and the answer
    // may differ.
    QCOMPARE(stepper.value(), 99.0);
    QVERIFY(!stepper.changed());
}

void tst_NumericAnswer::buttonsStepTheFieldText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    // Empty or non-numeric text counts as 0 when stepped: + gives 1 and - gives -1.
    QTest::newRow("empty +") << QString() << true << u"1"_s;
    QTest::newRow("abc -") << u"abc"_s << false << u"-1"_s;
    // The step is plain double arithmetic written out in full, so 1.1 - 1 is not rounded to 0.1.
    QTest::newRow("1.1 -") << u"1.1"_s << false << u"0.10000000000000009"_s;
    QTest::newRow(" 7 +") << u" 7 "_s << true << u"8"_s;
}

void tst_NumericAnswer::buttonsStepTheFieldText()
{
    QFETCH(QString, before);
    QFETCH(bool, up);
    QFETCH(QString, after);
    NumericAnswer stepper;
    stepper.resize(300, 50);
    stepper.show();
    stepper.validateNow();
    stepper.skin()->txtValue()->setText(before);
    // Setting the text from code leaves the mark off, so the check after the click can only see
    // what the click did.
    QVERIFY(!stepper.changed());
    QTXActionButton *button = up ? stepper.skin()->btnIncrement() : stepper.skin()->btnDecrement();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(answerOf(stepper), after);
    QVERIFY(stepper.changed());
    stepper.resetChanged();
    QVERIFY(!stepper.changed());
}

void tst_NumericAnswer::typedTextIsTheAnswerAsTyped()
{
    NumericAnswer stepper;
    stepper.resize(300, 50);
    stepper.show();
    stepper.validateNow();
    QTXFramedTextInput *field = stepper.skin()->txtValue();
    field->clear();
    QTest::keyClicks(field, u"12a"_s);
    QCOMPARE(answerOf(stepper), u"12a"_s);
    QVERIFY(stepper.changed());
}

void tst_NumericAnswer::focusAloneMarksItChanged()
{
    QWidget page;
    // This field takes the focus first; otherwise the stepper could receive it when the window
    // activates and be marked too early.
    auto *other = new QLineEdit(&page);
    auto *stepper = new NumericAnswer(&page);
    stepper->setGeometry(0, 40, 300, 50);
    stepper->validateNow();
    page.show();
    page.activateWindow();
    other->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(other->hasFocus());
    QVERIFY(!stepper->changed());
    stepper->skin()->txtValue()->setFocus(Qt::MouseFocusReason);
    // Polls while events are processed, since the focus change may take a moment to arrive.
    QTRY_VERIFY(stepper->changed());
    // Focus alone leaves the text as it was.
    QCOMPARE(answerOf(*stepper), QString());
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_NumericAnswer)
#include "tst_NumericAnswer.moc"
