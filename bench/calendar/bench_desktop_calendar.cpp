// The desktop calendar control in its desktop theme at 1024x768:
//   - drag latency: 200 held-button moves of an item over the busiest week of
//     a 500-visit month, and over a week of 500 visits, each timed from the
//     sent move to the end of the paint it causes (maximum and 95th percentile);
//   - the release of a move through the calendar component on a device file
//     (the rules read, the transaction queued, the repaint), median;
//   - month and week views of 500 visits laid out and painted, beside a plain
//     widget painting the same rounded, shaded rectangles and elided texts;
//   - layout and paint time per visit for 125 to 1,000 visits in week view.
// Prints milliseconds; asserts nothing.
//
//     bench_desktop_calendar [rounds]

#include "bench/calendar/CalendarBench.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/OutlookItemRenderer.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Takes the samples by value because it sorts them, so the caller's vector keeps the order in
// which the samples were measured. The rank is share times size, cut to an integer: 200 samples at
// 0.95 give index 190, the 191st smallest. The min keeps a share of 1.0 on the last element, and
// an empty vector gives 0 instead of an index.
double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * values.size()))];
}

// Visits between 07:00 and 17:00: over March 2026 with a quarter on the 18th,
// or all in the week of the 16th.
CalendarItems visits(int count, bool oneWeek)
{
    CalendarItems items;
    // The fixed seed makes the visits a function of the two arguments alone, so repeated runs of
    // one build measure the same month or week.
    quint32 seed = 11;
    const auto next = [&seed](quint32 range) {
        // The 32-bit product is meant to wrap, which is well defined for an unsigned type. The
        // shift drops the low bits, which repeat with short periods in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<QtxCalendarObject>();
        // Day 16 plus 0 to 6 stays in Monday the 16th to Sunday the 22nd. In the month case each
        // fourth visit goes to Wednesday the 18th, 125 of 500, and the others fall on any day from
        // 1 to 31, so the 18th can get more of them.
        const int day = oneWeek ? 16 + int(next(7)) : (i % 4 == 0 ? 18 : 1 + int(next(31)));
        // Starts lie on quarter hours from 07:00 to 16:45. With the one or two hours added below,
        // the latest possible end is 18:45.
        const QDateTime start(QDate(2026, 3, day), QTime(7 + int(next(10)), int(next(4)) * 15));
        item->startTime = start;
        item->endTime = start.addSecs(3600 * (1 + int(next(2))));
        item->visitNumber = u"V%1"_s.arg(i);
        item->title = u"[FOODSAFE]"_s;
        item->label
            = u"14 Harbour Street\nPortland,OR 97201\nCustomer Harbour Street Deli [F-301] \nVisit V%1"_s.arg(
                i);
        items.append(item);
    }
    return items;
}

// The same shapes from rectangles computed beforehand: what any widget pays to paint them.
class PlainPainter : public QWidget
{
public:
    struct Shape {
        QRectF rect;
        QColor bottom;
        QString title;
        QString text;
    };
    // Filled by viewFigures before the timed runs, so that painting has no positions left to work
    // out.
    std::vector<Shape> shapes;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xE6EDF7));
        QFont bold;
        bold.setPixelSize(12);
        bold.setBold(true);
        QFont plain;
        plain.setPixelSize(11);
        const QFontMetricsF boldMetrics(bold);
        const QFontMetricsF plainMetrics(plain);
        for (const Shape &shape : shapes) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            QLinearGradient fill(shape.rect.topLeft(), shape.rect.bottomLeft());
            fill.setColorAt(0, Qt::white);
            fill.setColorAt(1, shape.bottom);
            painter.setPen(QColor(0x6F9AD3));
            painter.setBrush(fill);
            // Moving the edges in by half a pixel puts the one-pixel outline on pixel centres, so
            // it stays sharp under antialiasing. A rectangle from x 10 that is 100 wide gets its
            // outline from 10.5 to 109.5.
            painter.drawRoundedRect(shape.rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QRectF area = shape.rect.adjusted(5, 5, -2, -1);
            // The clip differs from shape to shape. The save and restore pair drops it again, as
            // otherwise the next shape's background would be cut to this one's text area.
            painter.save();
            painter.setClipRect(area);
            painter.setPen(Qt::black);
            painter.setFont(bold);
            painter.drawText(QRectF(area.topLeft(), QSizeF(area.width(), boldMetrics.height())),
                Qt::AlignLeft, boldMetrics.elidedText(shape.title, Qt::ElideRight, area.width()));
            painter.setFont(plain);
            painter.drawText(
                QRectF(area.left(), area.top() + boldMetrics.height(), area.width(), plainMetrics.height()),
                Qt::AlignLeft, plainMetrics.elidedText(shape.text, Qt::ElideRight, area.width()));
            painter.restore();
        }
    }
};

// Builds a shown desktop calendar of 1024x768 with its items set, and returns from the constructor
// after waiting for the window to be exposed, so that later events reach a visible widget. Mode
// and date are left to the caller.
struct Stage {
    QWidget window;
    // Owned by the window through Qt's parent link and deleted with it, so nothing here deletes
    // it.
    DesktopCalendar *calendar = nullptr;
    explicit Stage(const CalendarItems &items)
    {
        window.resize(1024, 768);
        calendar = new DesktopCalendar(&window);
        calendar->setGeometry(window.rect());
        CalendarStyler::applyOutlookTheme(*calendar);
        // The control is given the address of the caller's list. The functions here build or
        // receive the list before they create the Stage, so the list outlives the window.
        calendar->setItems(&items);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

// Times a fresh setItems as layout and a paint into an image as paint, then has PlainPainter paint
// the rectangles that this layout placed. The ratio printed tells how much the calendar costs
// beyond the bare drawing.
void viewFigures(const char *name, DesktopCalendar::Mode mode, const CalendarItems &items, int rounds)
{
    Stage stage(items);
    DesktopCalendar &calendar = *stage.calendar;
    calendar.setDisplayMode(mode);
    calendar.setCurrentDate(QDate(2026, 3, 18));
    QWidget *body = calendar.body();
    // Made after mode and date are set, so that the image takes the body's size in the view being
    // measured.
    QImage image(body->size(), QImage::Format_ARGB32_Premultiplied);
    const double layout = bench::medianMs(rounds, [&] { calendar.setItems(&items); });
    const double paint = bench::medianMs(rounds, [&] { bench::paintInto(body, image); });
    PlainPainter plain;
    plain.resize(body->size());
    for (const CalendarLayout::Placed &placed : calendar.layoutResult().placed()) {
        // itemRect answers in the calendar's coordinates, while the plain widget stands in for the
        // body. Mapping the corner into the body puts the shapes where the calendar paints them;
        // the size needs no mapping.
        const QPoint corner = body->mapFrom(&calendar, calendar.itemRect(placed.item).topLeft());
        plain.shapes.push_back({QRectF(QPointF(corner), QSizeF(calendar.itemRect(placed.item).size())),
            OutlookItemRenderer::bottomColour(*placed.item), placed.item->title, placed.item->label});
    }
    QImage plainImage(plain.size(), QImage::Format_ARGB32_Premultiplied);
    const double plainPaint = bench::medianMs(rounds, [&] { bench::paintInto(&plain, plainImage); });
    std::printf(
        "%-28s layout %7.3f  paint %7.3f  plain paint %7.3f  (layout+paint)/plain %5.2f  items %lld\n", name,
        layout, paint, plainPaint, (layout + paint) / plainPaint,
        qint64(calendar.layoutResult().placed().size()));
}

// 200 moves of the held button; each from the sent event to the end of the paint it asked for.
void dragFigures(const char *name, const CalendarItems &items)
{
    Stage stage(items);
    DesktopCalendar &calendar = *stage.calendar;
    calendar.setDisplayMode(DesktopCalendar::Mode::Week);
    calendar.setCurrentDate(QDate(2026, 3, 18));
    // Lets pending layout and paint events run first, so the rectangles read below are those of
    // the week view and the first timed move does not pay for leftover work.
    QCoreApplication::processEvents();
    CalendarItem moved;
    for (const CalendarItem &item : items) {
        const QRect rect = calendar.itemRect(item);
        // An item qualifies when it is placed, taller than 30 pixels and has its centre inside the
        // visible part of the scroll area, where a real press could land. Later matches replace
        // earlier ones, so the last one in the list is dragged.
        if (!rect.isEmpty() && rect.height() > 30
            && calendar.scrollArea()->viewport()->rect().contains(
                calendar.scrollArea()->viewport()->mapFrom(&calendar, rect.center())))
            moved = item;
    }
    if (!moved) {
        std::printf("%s: no item to drag\n", name);
        return;
    }
    QWidget *body = calendar.body();
    const QPoint from = body->mapFrom(&calendar, calendar.itemRect(moved).center());
    QTest::mousePress(body, Qt::LeftButton, {}, from);
    QCoreApplication::processEvents();
    std::vector<double> moves;
    // The target is always computed from the press point, so offsets do not add up. It stays
    // within -180 to 171 pixels across and -90 to 87 down: move 1 goes to (-171, -69), move 20 to
    // (0, -30).
    for (int i = 1; i <= 200; ++i) {
        // Back and forth across the days and hours of the week.
        const QPoint to = from + QPoint((i % 40 - 20) * 9, ((i * 7) % 60 - 30) * 3);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseMove(body, to);
        // Widgets normally queue their repaint instead of painting at once. Running the event loop
        // before the timer is read brings that paint into the measured time.
        QCoreApplication::processEvents();
        moves.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Released at the press point, so the drag ends with no net offset, and outside the timings.
    // It also leaves no button held in QTest's state for the stage that follows.
    QTest::mouseRelease(body, Qt::LeftButton, {}, from);
    std::printf("%-28s 200 moves: median %6.3f  p95 %6.3f  max %6.3f\n", name, bench::median(moves),
        percentile(moves, 0.95), *std::max_element(moves.begin(), moves.end()));
    // What one whole repaint of the view costs, for scale.
    QImage image(body->size(), QImage::Format_ARGB32_Premultiplied);
    std::printf(
        "%-28s whole repaint %6.3f\n", "", bench::medianMs(9, [&] { bench::paintInto(body, image); }));
}

// The visits of a working week, each with an audit the rules may move.
QByteArray visitInWeek(int i, QDate monday)
{
    // The weekday, hour and quarter all repeat after 20 visits: number 2 falls on Wednesday at
    // 09:30, and so do 22 and 42. The 500 visits therefore fill 20 slots, 25 deep, which makes for
    // heavily overlapping columns.
    const double jd = bench::julianDay(QDateTime(monday.addDays(i % 5), QTime(7 + i % 10, (i % 4) * 15)));
    // One arg call replaces all occurrences of the lowest marker left, so the number fills each
    // %1, then the start both %2 and the end %3. Eight decimals of a day are finer than a
    // millisecond. The end is one hour (1/24 day) after the start, and the earliest allowed date
    // is 30 days before it, well clear of a move by an hour.
    return u"INSERT INTO nv_visits (VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME, "
           "ATTEMPTED_FLG) VALUES ('GV%1', %2, %3, 'N');"
           "INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE, "
           "SCHEDULE_LOCK_FLG, AUTOMATIC_TIMES_FLG, COCL_CODE, DONT_SCHDL_BEFORE_DATE) "
           "VALUES ('GA%1', 'GV%1', 'F-302', 'SANITATION', 'N', 'N', 'CL-100', %2 - 30);"
           "INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS) VALUES "
           "('GA%1', 'GV%1', 200, 'CREATED');"_s.arg(i)
               .arg(jd, 0, 'f', 8)
               .arg(jd + 1.0 / 24, 0, 'f', 8)
               .toUtf8();
}

// Moves of one visit on a device file, each release timed to its painted end.
int releaseFigures(int rounds)
{
    QTemporaryDir server;
    QTemporaryDir device;
    // A week three weeks on, clear of the demo's blackout days.
    QDate monday = QDate::currentDate().addDays(21);
    // Steps back to the Monday of that week: a Thursday (4) gives -3 days, a Sunday (7) gives -6.
    // The result lies 15 to 21 days ahead of today.
    monday = monday.addDays(1 - monday.dayOfWeek());
    if (!bench::demoFileWithVisits(
            server.path(), device.path(), 500, [&](int i) { return visitInWeek(i, monday); }))
        return 1;
    Database db(device.path());
    if (!bench::openDevice(db))
        return 1;
    QWidget window;
    window.resize(1024, 768);
    // Built on the stack with the window as parent, so it must be declared after the window: it is
    // then destroyed first and leaves the parent's child list, instead of being deleted by it. The
    // database is declared before both and outlives them.
    CalendarMaster master(db, Clock::system(), u"jdoe"_s, &window);
    master.setSkin(new CalendarRescheduleSkin);
    master.setGeometry(window.rect());
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    DesktopCalendar *calendar = master.calendar();
    calendar->setDisplayMode(DesktopCalendar::Mode::Week);
    // Wednesday of the generated week, the day on which GV2 falls.
    calendar->setCurrentDate(monday.addDays(2));
    QCoreApplication::processEvents();
    CalendarItem moved;
    for (const CalendarItem &item : master.items()) {
        if (item->visitNumber == u"GV2"_s)
            moved = item;
    }
    if (!moved) {
        std::fprintf(stderr, "the visit is not shown\n");
        return 1;
    }
    QWidget *body = calendar->body();
    std::vector<double> releases;
    for (int r = 0; r < rounds; ++r) {
        // Read again in each round, because the round before has moved the visit by an hour.
        const QPoint from = body->mapFrom(calendar, calendar->itemRect(moved).center());
        // An hour down, then back up.
        const QPoint to = from + QPoint(0, int(calendar->hourHeight()) * (r % 2 == 0 ? 1 : -1));
        QTest::mousePress(body, Qt::LeftButton, {}, from);
        // Four even steps, the last of which lands exactly on the target. They and the paints they
        // cause are finished before the timer starts, so the figure holds the release alone.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(body, from + (to - from) * step / 4);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseRelease(body, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        releases.push_back(timer.nsecsElapsed() / 1e6);
        // Waits for the queued transaction after the time has been taken, then lets the events
        // that follow from it run. The next round thus starts with no write pending, and the cost
        // of writing stays out of the figure.
        db.waitForWrites();
        QCoreApplication::processEvents();
    }
    std::printf("\nrelease of a move among %lld visits (rules, transaction queued, repaint): median %6.3f  "
                "max %6.3f\n",
        qint64(master.items().size()), bench::median(releases),
        *std::max_element(releases.begin(), releases.end()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value given by the caller wins; unset and empty both count as none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    std::printf("median of %d rounds (ms), 1024x768\n", rounds);

    const CalendarItems month = visits(500, false);
    const CalendarItems week = visits(500, true);
    dragFigures("busiest week of 500/month", month);
    dragFigures("500 in one week", week);

    std::printf("\n");
    viewFigures("month, 500 visits", DesktopCalendar::Mode::Month, month, rounds);
    viewFigures("busiest week, 500/month", DesktopCalendar::Mode::Week, month, rounds);
    viewFigures("week of 500 visits", DesktopCalendar::Mode::Week, week, rounds);

    std::printf("\nweek view by visits (per visit: beyond the empty week's paint)\n");
    double empty = 0;
    // Zero comes first because its total is the baseline taken off the later ones. With 2 ms for
    // the empty week and 7 ms for 500 visits, the line shows (7 - 2) * 1000 / 500 = 10 us per
    // visit.
    for (int count : {0, 125, 250, 500, 1000}) {
        const CalendarItems items = visits(count, true);
        Stage stage(items);
        DesktopCalendar &calendar = *stage.calendar;
        calendar.setDisplayMode(DesktopCalendar::Mode::Week);
        calendar.setCurrentDate(QDate(2026, 3, 18));
        QImage image(calendar.body()->size(), QImage::Format_ARGB32_Premultiplied);
        const double layout = bench::medianMs(rounds, [&] { calendar.setItems(&items); });
        const double paint = bench::medianMs(rounds, [&] { bench::paintInto(calendar.body(), image); });
        if (count == 0) {
            empty = layout + paint;
            std::printf("%5d visits  layout %7.3f  paint %7.3f\n", count, layout, paint);
            continue;
        }
        std::printf("%5d visits  layout %7.3f  paint %7.3f  (%6.2f us/visit)\n", count, layout, paint,
            1000 * (layout + paint - empty) / count);
    }
    // A release is measured at least 21 times, even when fewer rounds are asked for. The exit code
    // is 1 when the device file cannot be built or opened, or the visit is not shown.
    return releaseFigures(std::max(rounds, 21));
}
