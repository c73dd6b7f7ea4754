/*
 * Builds a summary row widget on its own, gives it row data and checks the texts it shows, its
 * geometry at three screen densities and its background shade. matrixRow makes the data in the
 * shape the widget reads, and the _data functions pair such rows with the expected title and
 * figures. The label texts and pixel sums hold only under the locale and base density that
 * initTestCase sets before the first test.
 */
#include "perform/QuestionCounter.h"
#include "platform/i18n/ResourceManager.h"
#include "review/widgets/RAInfoRenderer.h"
#include "review/widgets/ReviewValueLine.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// An invalid QVariant or a null section leaves its key out of the map, while an empty string is
// stored under its key. The tests need both, since a missing figure and an empty one must both
// show as blank.
QVariantMap matrixRow(const QString &section, const QVariant &total, const QVariant &completed,
    const QVariant &score, const QVariant &grade)
{
    QVariantMap row;
    const auto put = [&row](QLatin1StringView key, const QVariant &value) {
        if (value.isValid())
            row.insert(QString(key), value);
    };
    put(QuestionCounter::ROOT_SECTION, section.isNull() ? QVariant() : QVariant(section));
    put(QuestionCounter::QUESTIONS_TOTAL, total);
    put(QuestionCounter::QUESTIONS_COMPLETED, completed);
    put(QuestionCounter::SECTION_SCORE, score);
    put(QuestionCounter::SECTION_GRADE, grade);
    return row;
}
} // namespace

class tst_RAInfoRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        // The expected pair labels, such as "Total: ", are the English ones, so the locale may not
        // depend on the machine.
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // Qt Test drops the pattern after each test function, so it is set again before each one.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void showsTheFiguresOfAMatrixRow_data();
    void showsTheFiguresOfAMatrixRow();
    void laysOutBySpacingsTimesTheScale_data();
    void laysOutBySpacingsTimesTheScale();
    void shadesByPositionAndKeepsItsRowOnEmptyData();
};

void tst_RAInfoRenderer::showsTheFiguresOfAMatrixRow_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("scored section") << matrixRow(u"1: Receiving"_s, 4, 2, 7.5, u"B"_s) << u"1: Receiving"_s
                                    << QStringList{u"4"_s, u"2"_s, u"7.5"_s, u"B"_s};
    // Nothing answered shows no figure, not 0.
    QTest::newRow("zero answered and score") << matrixRow(u"2: Storage area"_s, 2, 0, 0.0,
        QString()) << u"2: Storage area"_s << QStringList{u"2"_s, QString(), QString(), QString()};
    // A section that is not scored carries "" for its score and grade.
    QTest::newRow("not scored") << matrixRow(u"Equipment checks"_s, 16, 3, u""_s, u""_s)
                                << u"Equipment checks"_s
                                << QStringList{u"16"_s, u"3"_s, QString(), QString()};
    // Every argument is null or invalid, so the row is an empty map and all the texts must be
    // blank.
    QTest::newRow("missing keys") << matrixRow(QString(), {}, {}, {}, {}) << QString()
                                  << QStringList{QString(), QString(), QString(), QString()};
    // Plain decimals, never an exponent; a zero given as text is still zero.
    QTest::newRow("totals") << matrixRow(u"Totals"_s, 26, 26, 1234567.0, u"PASS"_s) << u"Totals"_s
                            << QStringList{u"26"_s, u"26"_s, u"1234567"_s, u"PASS"_s};
    QTest::newRow("zero as text") << matrixRow(u"Totals"_s, u"3"_s, u"0"_s, u"0.0"_s, u"FAIL"_s)
                                  << u"Totals"_s << QStringList{u"3"_s, QString(), QString(), u"FAIL"_s};
    // A qlonglong zero must be blanked just like an int zero, and 0.25 must keep its decimals.
    QTest::newRow("long integer") << matrixRow(u"Totals"_s, qlonglong(2000), qlonglong(0), 0.25, QVariant())
                                  << u"Totals"_s << QStringList{u"2000"_s, QString(), u"0.25"_s, QString()};
}

void tst_RAInfoRenderer::showsTheFiguresOfAMatrixRow()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, title);
    QFETCH(QStringList, values);
    RAInfoRenderer renderer;
    renderer.resize(1024, renderer.heightForWidth(1024));
    renderer.setData(row);
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    QCOMPARE(renderer.titleText(), title);
    QCOMPARE(renderer.titleLabel()->text(), title);
    QCOMPARE(renderer.valueLine()->values(), values);
    QStringList pairs;
    const QStringList labels{u"Total: "_s, u"Answered: "_s, u"Score: "_s, u"Grade: "_s};
    for (int i = 0; i < labels.size(); ++i)
        pairs << labels.at(i) + values.at(i);
    // A blank figure leaves its label standing alone, so an empty score gives "Score: ".
    QCOMPARE(renderer.valueLine()->pairTexts(), pairs);
}

void tst_RAInfoRenderer::laysOutBySpacingsTimesTheScale_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("width");
    QTest::newRow("160 tablet") << 160 << 1024;
    QTest::newRow("320 phone") << 320 << 720;
    QTest::newRow("240 phone") << 240 << 540;
}

void tst_RAInfoRenderer::laysOutBySpacingsTimesTheScale()
{
    QFETCH(int, density);
    QFETCH(int, width);
    // Set before the renderer is built and destroyed after it, so the renderer spends its whole
    // life at the row's density.
    test::DensityScope scope(density);
    const double scale = density / 160.0;
    RAInfoRenderer renderer;
    renderer.setData(matrixRow(u"2: Storage area with a long name"_s, 12, 10, 85.5, u"PASS"_s));
    renderer.resize(width, renderer.heightForWidth(width));
    renderer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&renderer));
    // At density 240 the scale is 1.5, which gives outer 15, inner 12 and left 18 + 12 = 30, so
    // the title starts at (30, 30).
    const int outer = qRound(10 * scale);
    const int inner = qRound(8 * scale);
    const int left = qRound(12 * scale) + inner;
    QCOMPARE(renderer.titleLabel()->geometry().topLeft(), QPoint(left, 2 * outer));
    const QRect line = renderer.valueLine()->geometry();
    QCOMPARE(line.left(), left);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the first row
    // below the title.
    QCOMPARE(line.top(), renderer.titleLabel()->geometry().bottom() + 1 + 2 * inner);
    // Title and value line, then five outer spacings and one inner spacing.
    QCOMPARE(renderer.height(), renderer.titleLabel()->height() + line.height() + 5 * outer + inner);
    // At scale 1 the spacings add up to 58 pixels; 20 lie above the title and 16 between title and
    // line, which leaves 22 below the line.
    QVERIFY(line.bottom() < renderer.height());
    const QStringList clipped = test::clippedLabels(&renderer);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

void tst_RAInfoRenderer::shadesByPositionAndKeepsItsRowOnEmptyData()
{
    RAInfoRenderer renderer;
    renderer.setData(matrixRow(u"1: Receiving"_s, 1, 1, {}, {}));
    renderer.resize(400, renderer.heightForWidth(400));
    for (const auto &[index, colour] :
        {std::pair{0, 0xFFFFFFu}, {1, 0xF1F1F1u}, {2, 0xFFFFFFu}, {5, 0xF1F1F1u}}) {
        renderer.setItemIndex(index);
        const QImage shot = test::rendered(&renderer);
        // Even indexes are white and odd ones grey. One pixel near each of two opposite corners
        // shows that the shade fills the row.
        QVERIFY2(test::near(shot.pixel(2, 2), colour, 0), qPrintable(QString::number(index)));
        QVERIFY(test::near(shot.pixel(shot.width() - 3, shot.height() - 3), colour, 0));
    }
    // An invalid value must not clear the row, so the earlier title stays.
    renderer.setData(QVariant());
    QCOMPARE(renderer.titleText(), u"1: Receiving"_s);
}

} // namespace qtx

QTEST_MAIN(qtx::tst_RAInfoRenderer)
#include "tst_RAInfoRenderer.moc"
