/*
 * Builds one screen with a date range, a stepper time picker and two actual-time panels, and
 * checks that everything fits at several sizes and densities. The data row chooses the size and
 * density; styles are applied first, then build() assembles and shows the widgets, and the test
 * lets their texts settle. Three states follow in turn: pickers closed, calendar open, time pop-up
 * open. For each, clippedTexts() searches the whole screen and a screenshot is kept under the
 * row's tag.
 */
#include "controls/PickerTestSupport.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "support/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Every visible label or text field whose text needs more room than it was given.
QStringList clippedTexts(QWidget *root)
{
    QStringList found;
    const auto check = [&](QWidget *w, const QString &text) {
        // Visibility is asked relative to root, so a widget counts when nothing between it and
        // root hides it.
        if (!w->isVisibleTo(root) || text.isEmpty() || w->width() <= 0)
            return;
        const QFontMetrics fm = w->fontMetrics();
        const QMargins m = w->contentsMargins();
        // A text field keeps a little room for its frame and cursor.
        const int frame = qobject_cast<QLineEdit *>(w) ? 8 : 0;
        // A line edit 100 pixels wide with zero margins leaves 100 - 8 = 92 for its text; a label
        // of that width keeps all 100.
        const int room = w->width() - m.left() - m.right() - frame;
        if (fm.horizontalAdvance(text) > room || fm.height() > w->height() - m.top() - m.bottom())
            found.append(u"%1 \"%2\" %3x%4"_s.arg(QString::fromLatin1(w->metaObject()->className()), text)
                             .arg(w->width())
                             .arg(w->height()));
    };
    for (QLabel *label : root->findChildren<QLabel *>()) {
        // A wrapping label may spread its text over several lines, so measuring it as one line
        // would report text that fits.
        if (!label->wordWrap())
            check(label, label->text());
    }
    for (QLineEdit *edit : root->findChildren<QLineEdit *>())
        check(edit, edit->text());
    return found;
}

// The screen owns the widget tree; the raw pointers are borrowed from it and dangle once the
// Gallery is destroyed.
struct Gallery {
    std::unique_ptr<QWidget> screen;
    DateRange *range = nullptr;
    TimePicker *steppers = nullptr;
    QTXActualTimeComp *start = nullptr;
    QTXActualTimeComp *end = nullptr;
};

} // namespace

class tst_PickerGallery : public QObject
{
    Q_OBJECT

private:
    // A fixed clock keeps the pickers independent of the day the test runs. As a member it
    // outlives the screen each test builds with it.
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

    Gallery build(QSize size)
    {
        Gallery g;
        g.screen = std::make_unique<QWidget>();
        g.screen->resize(size);
        g.screen->setAutoFillBackground(true);
        g.screen->setPalette(QPalette(QColor(0xEFEFF0)));
        // The screen itself has no layout, as a navigator's screen is sized by the navigator.
        auto *scroll = new QScrollArea(g.screen.get());
        scroll->setGeometry(QRect(QPoint(), size));
        // The content follows the viewport's size down to its own minimum, so a narrow screen
        // squeezes the pickers as a phone would.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        scroll->setWidget(content);

        g.range = new DateRange(content, m_clock);
        g.range->lowPicker()->setLabel(u"Start"_s);
        g.range->lowPicker()->setTimeAllowed(true);
        g.range->highPicker()->setLabel(u"End"_s);
        g.range->highPicker()->setTimeAllowed(true);
        column->addWidget(g.range);
        // These limits give June refused days for the calendar state: before the 5th, after the
        // 26th, the 17th and one weekday. The initial 12 June lies between floor and ceiling.
        g.range->setFloorDate(QDate(2026, 6, 5));
        g.range->setCeilingDate(QDate(2026, 6, 26));
        g.range->addBlackoutDayOfWeek(0);
        g.range->addBlackoutDate(QDate(2026, 6, 17));
        g.range->setStartInitialDate(QDateTime(QDate(2026, 6, 12), QTime(14, 35)));
        g.range->setEndInitialDate(QDateTime(QDate(2026, 6, 12), QTime(16, 35)));

        g.steppers = new TimePicker(TimePicker::Form::Steppers, content, m_clock);
        g.steppers->setInitialTime(9, 30);
        column->addWidget(g.steppers, 0, Qt::AlignLeft);

        // Side by side where there is room for two, as the visit tabs place them.
        auto *panels = new QBoxLayout(size.width() / StyleRegistry::instance().scaleFactor() >= 600
                ? QBoxLayout::LeftToRight
                : QBoxLayout::TopToBottom);
        g.start = new QTXActualTimeComp(content, m_clock);
        g.end = new QTXActualTimeComp(content, m_clock);
        for (auto [panel, word] : {std::pair{g.start, u"Start"_s}, std::pair{g.end, u"End"_s}}) {
            panel->setTitleLabel(word + u" Time"_s);
            panel->setTimeLabel(word + u" Time"_s);
            panel->setDateLabel(word + u" Date: "_s);
            panel->setMinuteStepSize(5);
            panels->addWidget(panel);
        }
        g.start->setSelecetdDate(QDateTime(QDate(2026, 6, 12), QTime(9, 5)));
        g.end->setSelecetdDate(QDateTime(QDate(2026, 6, 12), QTime(12, 30)));
        column->addLayout(panels);
        // The stretch takes the spare height, so the pickers keep to the top on a tall screen.
        column->addStretch(1);
        g.screen->show();
        return g;
    }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rendersAtPhoneAndTabletSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("density");
        QTest::newRow("phone-160") << QSize(360, 640) << 160;
        QTest::newRow("tablet-160") << QSize(1024, 768) << 160;
        // With a scale factor of 2, 720 pixels count as 360 in build(), below the 600 limit, so
        // the panels are stacked as on the small phone.
        QTest::newRow("phone-320") << QSize(720, 1280) << 320;
    }
    void rendersAtPhoneAndTabletSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, density);
        // Must come before build(), which reads the scale factor to choose the panels' direction.
        test::useApplicationStyles(density);
        Gallery g = build(size);
        QVERIFY(QTest::qWaitForWindowExposed(g.screen.get()));
        QTRY_VERIFY(g.start->title()->isVisible());
        // The rows' texts arrive at their commit and are laid out on the turn after.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString name = QString::fromLatin1(QTest::currentDataTag());

        // The list is joined into the message, so a failure names each clipped widget with its
        // text and size.
        QVERIFY2(
            clippedTexts(g.screen.get()).isEmpty(), qPrintable(clippedTexts(g.screen.get()).join(u", ")));
        QImage closed = test::rendered(g.screen.get());
        test::keepScreenshot(closed, u"pickers-"_s + name);
        // The title tab's blue is drawn.
        QWidget *title = g.start->title();
        // The sample point lies near the title's bottom left corner and is mapped to the screen,
        // because the image covers the whole screen.
        const QPoint tab = title->mapTo(g.screen.get(), QPoint(8, title->height() - 3));
        QVERIFY(test::near(closed.pixel(tab), qRgb(0x3A, 0x9C, 0xCD), 20));

        // The month calendar over the screen, refused days greyed.
        QCalendarWidget *calendar = test::openCalendar(g.range->lowPicker()->dateChooser());
        QVERIFY(calendar);
        QVERIFY(calendar->isVisible());
        QVERIFY2(
            clippedTexts(g.screen.get()).isEmpty(), qPrintable(clippedTexts(g.screen.get()).join(u", ")));
        test::keepScreenshot(test::rendered(g.screen.get()), u"pickers-calendar-"_s + name);
        // A child's geometry is relative to its parent. With the parent at (0, 100) on the screen,
        // a calendar at (10, 20) is compared as (10, 120).
        const QRect shown
            = calendar->geometry().translated(calendar->parentWidget()->mapTo(g.screen.get(), QPoint()));
        QVERIFY2(g.screen->rect().contains(shown), "the calendar stays on the screen");
        // Closed first, so that the remaining checks and the last screenshot see the time pop-up
        // without the calendar.
        g.range->lowPicker()->dateChooser()->closeCalendar();

        // The time pop-up.
        TimePicker *time = g.range->lowPicker()->timePicker();
        QTest::mouseClick(time->btnTrigger(), Qt::LeftButton);
        QVERIFY(time->spinner()->isVisible());
        QVERIFY2(
            clippedTexts(g.screen.get()).isEmpty(), qPrintable(clippedTexts(g.screen.get()).join(u", ")));
        test::keepScreenshot(test::rendered(g.screen.get()), u"pickers-time-"_s + name);
        const QRect popUp = time->popUp()->popUp()->geometry();
        QVERIFY2(g.screen->rect().contains(popUp), "the time pop-up stays on the screen");
    }
};

QTEST_MAIN(tst_PickerGallery)
#include "tst_PickerGallery.moc"
