/*
 * Exercises a labelled text input in its two roles: as a form field with caption, required marker
 * and error line, and as a search criterion that turns typed text into an SQL clause with a bound
 * value. Properties go in first, then the view is shown and events are processed, and only then
 * are the inner labels and the input read. Search text is typed with simulated keys, so the path
 * from the native input to the clause is covered too.
 */
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/core/ZorvikUtils.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXFormTiLabelled : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void captionMarkerIsDecidedWithTheCaption();
    void captionSitsAboveTheInput_data();
    void captionSitsAboveTheInput();
    void typedTextBecomesABoundCriterion_data();
    void typedTextBecomesABoundCriterion();
    void clearedCriterionGivesNothing();
};

void tst_QTXFormTiLabelled::captionMarkerIsDecidedWithTheCaption()
{
    QWidget view;
    auto *field = new QTXFormTiLabelled(&view);
    // Required has to be set before the caption: the asterisk is added when the caption is set and
    // is not reconsidered until the next setLblTxt().
    field->setRequired(true);
    field->setLblTxt(u"Activation code"_s);
    field->setPrompt(u"Code"_s);
    view.show();
    QCoreApplication::processEvents();
    QCOMPARE(field->captionLabel()->text(), u"Activation code*"_s);
    QCOMPARE(field->captionLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // required set later changes the prompt, not the caption.
    field->setRequired(false);
    QCoreApplication::processEvents();
    QCOMPARE(field->captionLabel()->text(), u"Activation code*"_s);
    QCOMPARE(field->nativeInput()->prompt(), u"Code"_s);
    // Setting the caption again reads required anew; it is false by now, so no asterisk follows.
    field->setLblTxt(u"Code"_s);
    QCoreApplication::processEvents();
    QCOMPARE(field->captionLabel()->text(), u"Code"_s);
}

void tst_QTXFormTiLabelled::captionSitsAboveTheInput_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::newRow("iOS") << ZorvikUtils::DEVICE_IOS;
    QTest::newRow("Android") << ZorvikUtils::DEVICE_ANDROID;
}

void tst_QTXFormTiLabelled::captionSitsAboveTheInput()
{
    QFETCH(int, deviceType);
    QWidget view;
    auto *field = new QTXFormTiLabelled(&view);
    field->setDeviceType(deviceType);
    field->setLblTxt(u"Password"_s);
    field->setIsPassword(true);
    field->setRequired(true);
    view.show();
    QCoreApplication::processEvents();
    // The field takes its own size hint as height, so the checks below also prove that the hint
    // leaves room for caption, error line and input.
    field->resize(300, field->sizeHint().height());
    // The field is required and still empty, so validating it brings up the error line.
    field->validate();
    QCoreApplication::processEvents();
    QCOMPARE(field->textTop(), 32.0);
    QCOMPARE(field->nativeInput()->echoMode(), QLineEdit::Password);
    const QRect caption = field->captionLabel()->geometry();
    const QRect error = field->errorLabel()->geometry();
    const QRect input = field->nativeInput()->geometry();
    // Caption, then the error line, then the input, none over another, all inside the field.
    QVERIFY(caption.bottom() < error.top());
    QVERIFY(error.bottom() < input.top());
    QVERIFY(field->rect().contains(input));
    QCOMPARE(field->errorLabel()->text(), u"Error"_s);
    QVERIFY(field->errorLabel()->isVisible());
}

void tst_QTXFormTiLabelled::typedTextBecomesABoundCriterion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchExact");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("value");
    // The outer blanks go and percent signs are put round the rest, so Dock is found anywhere in
    // the column; the signs are in the value, not in the clause.
    QTest::newRow("pattern, trimmed")
        << u"  Dock "_s << false << u"f.FACILITY_NAME LIKE :f_FACILITY_NAME "_s << u"%Dock%"_s;
    QTest::newRow("exact") << u"AUD-1"_s << true << u"f.FACILITY_NAME = :f_FACILITY_NAME "_s << u"AUD-1"_s;
    // Input of blanks trims to nothing and must give neither a clause nor a parameter.
    QTest::newRow("only blanks") << u"   "_s << false << QString() << QString();
}

void tst_QTXFormTiLabelled::typedTextBecomesABoundCriterion()
{
    QFETCH(QString, typed);
    QFETCH(bool, matchExact);
    QFETCH(QString, clause);
    QFETCH(QString, value);
    QWidget view;
    auto *field = new QTXFormTiLabelled(&view);
    field->setTable(u"f"_s);
    field->setField(u"FACILITY_NAME"_s);
    field->matchExact = matchExact;
    view.show();
    QCoreApplication::processEvents();
    QTest::keyClicks(field->nativeInput(), typed);
    ISearchComponent &criterion = *field;
    QCOMPARE(criterion.getSqlClause(), clause);
    const QList<SearchParameter> params = criterion.getSearchParameters();
    if (clause.isEmpty()) {
        QVERIFY(params.isEmpty());
    } else {
        QCOMPARE(params.size(), 1);
        // The name is a colon, the table, an underscore and the field, the same as in the clause;
        // if the two differed, the value would not be bound.
        QCOMPARE(params.first().name, u":f_FACILITY_NAME"_s);
        QCOMPARE(params.first().value.toString(), value);
    }
    QVERIFY(!criterion.getCurrentValue().isValid());
    QVERIFY(!criterion.getLinkedSelections().has_value());
}

void tst_QTXFormTiLabelled::clearedCriterionGivesNothing()
{
    QWidget view;
    auto *field = new QTXFormTiLabelled(&view);
    field->setTable(u"v"_s);
    field->setField(u"VISIT_NO"_s);
    view.show();
    QCoreApplication::processEvents();
    QTest::keyClicks(field->nativeInput(), u"V-12"_s);
    QVERIFY(!field->getSqlClause().isEmpty());
    field->clearSelection();
    QCOMPARE(field->getSqlClause(), QString());
    QVERIFY(field->getSearchParameters().isEmpty());
    // The criterion is gone at once, while the emptied text is looked for in the input only after
    // events have run.
    QCoreApplication::processEvents();
    QCOMPARE(field->nativeInput()->text(), QString());
}

QTEST_MAIN(tst_QTXFormTiLabelled)
#include "tst_QTXFormTiLabelled.moc"
