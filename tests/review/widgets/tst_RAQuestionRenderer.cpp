/*
 * Exercises a review-list row widget that draws either a section band or a question, judged
 * through its accessors, its geometry and rendered pixels. Small builders make the row data, and
 * the tests pass it in through setData. Layout tests then size the widget with heightForWidth and
 * wait for the window to be exposed before reading positions or visibility. Further tests follow
 * the tap event up to a parent widget and push several items through one renderer to catch
 * leftovers. Warnings count as failures throughout.
 */
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/LocaleDirection.h"
#include "review/ReviewSectionVO.h"
#include "review/widgets/RAQuestionRenderer.h"
#include "review/widgets/ReviewValueLine.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
ReviewSectionVO band(const QString &text)
{
    ReviewSectionVO row;
    row.sectionSeq = u"A1-1-01"_s;
    row.sectionText = text;
    row.inType = QString(ReviewSectionVO::DATA_TYPE_SECTION);
    return row;
}

// Starts from a band, so a question also carries the section text "1: Receiving". The expected
// titles never contain it, which proves that a question's title comes from sectionData alone.
ReviewSectionVO question(const QVariantMap &data, const QString &inType = u"question"_s)
{
    ReviewSectionVO row = band(u"1: Receiving"_s);
    row.inType = inType;
    row.sectionData = data;
    return row;
}

// Long enough to need at least three title lines at a width of 360, which the wrapping test relies
// on. Shortening it could break that check without any change in the renderer.
const QString LONG_TEXT
    = u"Are deliveries of chilled and frozen goods checked for temperature with a calibrated "
      "probe thermometer on arrival, and are the readings written down in the log?"_s;
} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data". Renaming one of a pair without the other leaves the test without its rows.
class tst_RAQuestionRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. The expected label texts are English, so the locale chain has to
    // be set before a renderer is built.
    void initTestCase()
    {
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // Runs before every data row, not just once per function, so a warning raised while any row is
    // drawn fails that row.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void drawsBandsAndQuestions_data();
    void drawsBandsAndQuestions();
    void wrapsLongTitlesAndGrowsToFit_data();
    void wrapsLongTitlesAndGrowsToFit();
    void shadesQuestionsByPositionAndFillsBandsBlue();
    void anyTapRaisesTheOpenEventFromTheRow();
    void aReusedRowDrawsOnlyItsNewItem();
};

void tst_RAQuestionRenderer::drawsBandsAndQuestions_data()
{
    // Column names and types must match the QFETCH calls in the test function, because they are
    // looked up by name at run time.
    QTest::addColumn<ReviewSectionVO>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("icon");
    const QStringList none;
    // A band title gets ": " appended, so "2: Storage area" becomes "2: Storage area: ". With no
    // section text the title stays empty instead of showing a lone separator.
    QTest::newRow("band") << band(u"2: Storage area"_s) << u"2: Storage area: "_s << none << false;
    QTest::newRow("band without section text") << band(QString()) << QString() << none << false;
    // The values are listed in the order ANSWER, CA_FLG, SCORE. The title joins id and text with
    // ": ", giving "1.1: Deliveries checked?".
    QTest::newRow("question") << question(
        {{u"QUES_DSP_ID"_s, u"1.1"_s}, {u"QUES_TEXT"_s, u"Deliveries checked?"_s}, {u"ANSWER"_s, u"No"_s},
            {u"CA_FLG"_s, u"Y"_s}, {u"SCORE"_s, u"0/10"_s}})
                              << u"1.1: Deliveries checked?"_s << QStringList{u"No"_s, u"Y"_s, u"0/10"_s}
                              << true;
    // Without a display id the text stands alone, trimmed; a missing score shows nothing.
    QTest::newRow("no display id, no score")
        << question(
               {{u"QUES_DSP_ID"_s, u""_s}, {u"QUES_TEXT"_s, u"  Bins lidded?  "_s}, {u"CA_FLG"_s, u"N"_s}})
        << u"Bins lidded?"_s << QStringList{QString(), u"N"_s, QString()} << true;
    // The kind is compared without letter case.
    QTest::newRow("kind in capitals")
        << question({{u"QUES_DSP_ID"_s, u"2.1"_s}, {u"QUES_TEXT"_s, u"Dry goods?"_s}}, u"QUESTION"_s)
        << u"2.1: Dry goods?"_s << QStringList{QString(), QString(), QString()} << true;
    // Data is text, never markup.
    QTest::newRow("markup stays text")
        << question({{u"QUES_TEXT"_s, u"<b>Bold</b>?"_s}, {u"ANSWER"_s, u"<i>x</i>"_s}}) << u"<b>Bold</b>?"_s
        << QStringList{u"<i>x</i>"_s, QString(), QString()} << true;
}

void tst_RAQuestionRenderer::drawsBandsAndQuestions()
{
    QFETCH(ReviewSectionVO, row);
    QFETCH(QString, title);
    QFETCH(QStringList, values);
    QFETCH(bool, icon);
    RAQuestionRenderer renderer;
    renderer.setData(QVariant::fromValue(row));
    renderer.resize(600, renderer.heightForWidth(600));
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    // The icon column also tells the two kinds apart: a row with the icon is a question, one
    // without it is a band. The values column is therefore compared only when icon is true.
    QCOMPARE(renderer.isBand(), !icon);
    QCOMPARE(renderer.titleText(), title);
    QCOMPARE(renderer.titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(renderer.showsEditIcon(), icon);
    QCOMPARE(renderer.editIconRect().isEmpty(), !icon);
    // isVisible() is true only once the window itself is shown, so this check depends on the show
    // and wait above.
    QCOMPARE(renderer.valueLine()->isVisible(), icon);
    if (icon) {
        QCOMPARE(renderer.valueLine()->values(), values);
        QCOMPARE(renderer.valueLine()->pairTexts(),
            (QStringList{
                u"Answered: "_s + values.at(0), u"NC: "_s + values.at(1), u"Score: "_s + values.at(2)}));
        // The icon is the row's trailing decoration, and the title keeps clear of it.
        QCOMPARE(renderer.editIconRect().right(), renderer.width() - 10 - 1);
        // QRect::right() is left + width - 1, hence the extra 1 in the check above: at width 600
        // with a margin of 10, the icon's last pixel column is 589.
        QVERIFY(renderer.titleLabel()->geometry().right() < renderer.editIconRect().left());
        // The rectangle is only geometry, so the rendered image is examined as well to show that
        // something is painted there.
        QVERIFY(test::standOut(test::rendered(&renderer), renderer.editIconRect()) > 2);
        // Right to left the row mirrors: the icon at the left, the title clear of it.
        LocaleDirection::follow(u"he_IL"_s);
        // The direction is set through a static call and outlives this renderer. The guard
        // restores it even when a failing check returns early, so later rows still start left to
        // right.
        const auto leftToRightAgain = qScopeGuard([] { LocaleDirection::follow(u"en_US"_s); });
        QCOMPARE(renderer.editIconRect().left(), 10);
        QVERIFY(renderer.titleLabel()->geometry().left() > renderer.editIconRect().right());
        QVERIFY(test::standOut(test::rendered(&renderer), renderer.editIconRect()) > 2);
    }
    // The guard has already run at the end of the block above, so clipping is checked in the
    // left-to-right layout.
    QCOMPARE(test::clippedLabels(&renderer), QStringList());
}

void tst_RAQuestionRenderer::wrapsLongTitlesAndGrowsToFit_data()
{
    QTest::addColumn<ReviewSectionVO>("row");
    QTest::addColumn<int>("extra");
    // The extra column is the height left over after the title and value line: 58 for a question
    // and 20 for a band.
    QTest::newRow("question") << question(
        {{u"QUES_DSP_ID"_s, u"1.1"_s}, {u"QUES_TEXT"_s, LONG_TEXT}, {u"ANSWER"_s, LONG_TEXT}})
                              << 5 * 10 + 8;
    QTest::newRow("band") << band(LONG_TEXT) << 2 * 10;
}

void tst_RAQuestionRenderer::wrapsLongTitlesAndGrowsToFit()
{
    QFETCH(ReviewSectionVO, row);
    QFETCH(int, extra);
    RAQuestionRenderer renderer;
    renderer.setData(QVariant::fromValue(row));
    // Both heights are requested before the widget is shown or resized, so they must follow from
    // the data and the given width alone.
    const int wide = renderer.heightForWidth(1024);
    const int narrow = renderer.heightForWidth(360);
    QVERIFY2(narrow > wide, qPrintable(u"%1 %2"_s.arg(narrow).arg(wide)));
    renderer.resize(360, narrow);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    const int lineHeight = renderer.titleLabel()->fontMetrics().height();
    QVERIFY(renderer.titleLabel()->height() >= 3 * lineHeight);
    // The title, the value line when there is one, and the spacings.
    const int values = renderer.isBand() ? 0 : renderer.valueLine()->height();
    QCOMPARE(narrow, renderer.titleLabel()->height() + values + extra);
    QCOMPARE(test::clippedLabels(&renderer), QStringList());
}

void tst_RAQuestionRenderer::shadesQuestionsByPositionAndFillsBandsBlue()
{
    RAQuestionRenderer renderer;
    renderer.resize(400, 80);
    const QVariant q = QVariant::fromValue(question({{u"QUES_TEXT"_s, u"Q"_s}}));
    const QVariant b = QVariant::fromValue(band(u"S"_s));
    // Bands count as positions: the shade of a question follows its index alone.
    for (const auto &[data, index, colour] : {std::tuple{q, 0, 0xFFFFFFu}, {q, 1, 0xF1F1F1u},
             {b, 2, 0x2E8AC2u}, {b, 3, 0x2E8AC2u}, {q, 4, 0xFFFFFFu}, {q, 7, 0xF1F1F1u}}) {
        // One renderer goes through all the steps, so each must replace the colour of the one
        // before: the question at index 4 turns white again after two blue bands. Even indexes
        // give white and odd ones grey.
        renderer.setData(data);
        renderer.setItemIndex(index);
        // A tolerance of 0 demands the exact colour. The pixel is taken close to the corner to
        // read the background.
        QVERIFY2(
            test::near(test::rendered(&renderer).pixel(2, 2), colour, 0), qPrintable(QString::number(index)));
    }
}

void tst_RAQuestionRenderer::anyTapRaisesTheOpenEventFromTheRow()
{
    QWidget list;
    // Allocated on the heap because the parent list owns it and deletes it.
    auto *renderer = new RAQuestionRenderer(&list);
    QList<QObject *> targets;
    // Listening on the parent means the event arrives only if it bubbles, while its target must
    // still be the row. A failed QVERIFY in here leaves just the lambda, so that target is not
    // recorded and the list comparison fails too.
    EventTarget::addEventListener(
        &list, QString(RAQuestionRenderer::OPEN_QUESTION_FROM_REVIEW), &list, [&targets](Event &event) {
            QVERIFY(event.bubbles());
            QVERIFY(!event.cancelable());
            targets << event.target();
        });
    renderer->setData(QVariant::fromValue(band(u"S"_s)));
    renderer->resize(400, renderer->heightForWidth(400));
    list.resize(400, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::mouseClick(renderer, Qt::LeftButton, {}, QPoint(3, 3));
    renderer->setData(QVariant::fromValue(question({{u"QUES_TEXT"_s, u"Q"_s}})));
    // The height is worked out again for the new item, so that the icon and title positions used
    // for the clicks belong to the question's layout.
    renderer->resize(400, renderer->heightForWidth(400));
    QTest::mouseClick(renderer, Qt::LeftButton, {}, renderer->editIconRect().center());
    QTest::mouseClick(renderer, Qt::LeftButton, {}, renderer->titleLabel()->geometry().center());
    // Comparing the whole list also shows that each click raised exactly one event, on the band as
    // well as on the question.
    QCOMPARE(targets, (QList<QObject *>{renderer, renderer, renderer}));
    // A right button or a release off the row opens nothing.
    QTest::mouseClick(renderer, Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(targets.size(), 3);
}

void tst_RAQuestionRenderer::aReusedRowDrawsOnlyItsNewItem()
{
    RAQuestionRenderer renderer;
    renderer.resize(400, 100);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    renderer.setData(QVariant::fromValue(
        question({{u"QUES_DSP_ID"_s, u"1.1"_s}, {u"QUES_TEXT"_s, u"Q"_s}, {u"ANSWER"_s, u"Yes"_s}})));
    // Kept so the font can be compared after the row has served as a band, which would expose band
    // styling left on the title.
    const QFont questionFont = renderer.titleLabel()->font();
    renderer.setData(QVariant::fromValue(band(u"2: Storage"_s)));
    QVERIFY(renderer.isBand());
    QVERIFY(!renderer.valueLine()->isVisible());
    QVERIFY(!renderer.showsEditIcon());
    QCOMPARE(renderer.titleText(), u"2: Storage: "_s);
    // This question leaves out the id and the answer on purpose: a stale "1.1: " or "Yes" from the
    // first item would show up in the checks below.
    renderer.setData(QVariant::fromValue(question({{u"QUES_TEXT"_s, u"R"_s}})));
    QVERIFY(renderer.valueLine()->isVisible());
    QCOMPARE(renderer.titleText(), u"R"_s);
    QCOMPARE(renderer.titleLabel()->font(), questionFont);
    QCOMPARE(renderer.valueLine()->values(), (QStringList{QString(), QString(), QString()}));
}

} // namespace qtx

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included here for the
// program to link. The macro stands outside the namespace and therefore needs the qualified name.
QTEST_MAIN(qtx::tst_RAQuestionRenderer)
#include "tst_RAQuestionRenderer.moc"
