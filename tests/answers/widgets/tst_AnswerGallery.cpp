/*
 * Shows a radio answer and a numeric answer on one page and checks that they fit at six
 * combinations of screen size and density. The data function lists the combinations. The test
 * turns each into a page size with useDensity() and sets the application's width, height and
 * orientation before it builds the controls. It then waits for the inner widgets, settles the
 * layout, keeps a screenshot and measures the tiles. cleanup() puts the density class and device
 * state back, because both are shared by the whole process.
 */
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "platform/core/AuditConstants.h"
#include "support/PerformDatabase.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
} // namespace

// The answer inputs as a question shows them, at phone and tablet sizes and
// the densities the application meets: option tiles (one selected, one
// wrapped to a second row on a phone) and the stepper.
class tst_AnswerGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        // Each row changes the density through useDensity(), so the class chosen in initTestCase()
        // is set again here.
        StyleRegistry::instance().setDensityClass(160);
        AuditConstants::resetDeviceState();
    }

    void inputsFitTheirScreens_data();
    void inputsFitTheirScreens();
};

void tst_AnswerGallery::inputsFitTheirScreens_data()
{
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<int>("density");
    for (int density : {160, 240, 320}) {
        QTest::addRow("phone-%d", density) << QSize(360, 640) << density;
        QTest::addRow("tablet-%d", density) << QSize(1024, 768) << density;
    }
}

void tst_AnswerGallery::inputsFitTheirScreens()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    // The returned size drives the page, the window and the application constants; the logical
    // size goes on only into the screenshot's name.
    const QSize size = useDensity(logical, density);
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    // The comparison is strict, so a square size would count as portrait.
    AuditConstants::setAppOrientation(QString(
        size.width() > size.height() ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));

    // The page inside a window, so its changing hints never reach the platform window.
    QWidget window;
    auto *page = new QWidget(&window);
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto *column = new QVBoxLayout(page);
    // The page is the parent and so owns each control. The saved option and the text both go in
    // through setAnswerData(), before the control joins the column.
    auto control = [&](const QString &type, std::optional<QString> saved, const QString &text) {
        auto *answer = new AnswerControl(fixture.db(), page);
        answer->setAnswerData({.answerType = type,
            .questionID = QString::number(S::QUESTION_CLEAN),
            .questionDBSeq
            = FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN),
            .initAnswerOptionSelection = std::move(saved),
            .initAnswerText = text});
        column->addWidget(answer);
        return answer;
    };
    // The saved option 5001 belongs to the second tile, which is the one expected to be selected
    // below.
    AnswerControl *tiles = control(u"RADIO"_s, u"5001"_s, {});
    AnswerControl *stepper = control(u"NUMERIC"_s, {}, u"-2.5"_s);
    column->addStretch();
    page->resize(size);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The inner widgets may not exist straight after show(), so the test waits for both before it
    // uses their pointers.
    QTRY_VERIFY(tiles->toggle() && stepper->numericAnswer());
    tiles->validateNow();
    stepper->validateNow();
    stepper->numericAnswer()->validateNow();
    QCoreApplication::processEvents();
    // Layout requests that are still posted are delivered here, so the geometry read below is
    // final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    keepScreenshot(rendered(page), u"gallery-answers-"_s + tag);
    QStringList problems = clippedLabels(page);
    const QList<QTXToggleItem *> shown = tiles->toggle()->tiles();
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.at(1)->isSelected());
    // QRect::right() is left + width - 1. In tiles 360 wide a tile may therefore end at 359, while
    // 360 is already outside.
    for (QTXToggleItem *tile : shown)
        if (tile->geometry().right() >= tiles->toggle()->width())
            problems << u"tile %1 reaches beyond the tiles"_s.arg(tile->itemIndex());
    // Two to a row on a phone, so the third wraps; all in one row on a tablet.
    QCOMPARE(shown.at(2)->y() > shown.at(0)->y(), size.width() < size.height());
    // The control must grow with a wrapped row, or the last tile would be cut off at the bottom.
    QVERIFY(tiles->height() >= shown.last()->geometry().bottom());
    QCOMPARE(stepper->numericAnswer()->skin()->txtValue()->text(), u"-2.5"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_AnswerGallery)
#include "tst_AnswerGallery.moc"
