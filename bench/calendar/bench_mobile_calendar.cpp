// The mobile calendar control over a month of generated visits:
//   - 500 visits laid out and painted in month view, then the busiest week and
//     the busiest day, at 360x640 and 1024x768, beside a plain widget that
//     paints the same rectangles with the same fills and elided texts from
//     positions computed beforehand;
//   - layout time per visit and month paint time for 125 to 1,000 visits;
//   - a range change through the calendar component with 500 visits in the
//     next month of a device file, from the tap on Next to the painted month.
// Prints medians in milliseconds and the ratios; asserts nothing.
//
//     bench_mobile_calendar [rounds]

#include "bench/calendar/CalendarBench.h"
#include "calendar/CalendarLayout.h"
#include "calendar/widgets/CalendarItemRenderer.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "database/Database.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Visits on the days of March 2026 between 07:00 and 17:00, a quarter of
// them on the 18th, so one week and one day are busy.
CalendarItems monthOfVisits(int count)
{
    CalendarItems items;
    // A constant seed gives repeated runs of one build the same month. The visits for a smaller
    // count are also the first ones of a larger count, since the generator is used in the same way
    // for each visit.
    quint32 seed = 7;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<QtxCalendarObject>();
        // Numbers 0, 4, 8 and so on go to the 18th: 125 of 500, plus whatever the generator sends
        // there from the rest.
        const int day = i % 4 == 0 ? 18 : 1 + int(next(31));
        const QDateTime start(QDate(2026, 3, day), QTime(7 + int(next(10)), int(next(4)) * 15));
        item->startTime = start;
        // Lasts 30, 60, 90 or 120 minutes, so a visit that starts at 16:45 can end as late as
        // 18:45.
        item->endTime = start.addSecs(60 * (30 + 30 * int(next(4))));
        // Padded with zeros to five digits: visit 7 becomes GV00007.
        item->visitNumber = u"GV%1"_s.arg(i, 5, 10, QLatin1Char('0'));
        item->title = u"[FOODSAFE,SANITATION]"_s;
        item->label
            = u"14 Harbour Street\nPortland,OR 97201\nCustomer: Harbour Street Deli [F-301] \nVisit: "_s
            + item->visitNumber;
        // One in seven is marked as not live, 72 of 500, so that both values occur in the measured
        // month.
        item->auditIsLive = i % 7 != 0;
        items.append(item);
    }
    return items;
}

// Paints what the layout placed, as plainly as a widget can: the same
// gradient shapes and elided lines, with nothing to decide.
class PlainPainter : public QWidget
{
public:
    struct Shape {
        QRectF rect;
        QColor bottom;
        QStringList lines;
    };
    std::vector<Shape> shapes;
    double fontPixels = 11;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        QFont font = painter.font();
        font.setPixelSize(qRound(fontPixels));
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (const Shape &shape : shapes) {
            // Skips shapes outside the area to be repainted, so a partial paint does not pay for
            // the whole month.
            if (!shape.rect.intersects(event->rect()))
                continue;
            QLinearGradient fill(shape.rect.topLeft(), shape.rect.bottomLeft());
            fill.setColorAt(0, Qt::white);
            fill.setColorAt(1, shape.bottom);
            QPainterPath path;
            // The corner radius may not exceed half of either side. A bar of 40 by 12 pixels gets
            // 6 instead of 8.
            const double radius = std::min({8.0, shape.rect.width() / 2, shape.rect.height() / 2});
            path.addRoundedRect(shape.rect, radius, radius);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(path, fill);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QColor(0x222222));
            const QRectF area = shape.rect.adjusted(4, 1, -4, -1);
            painter.save();
            painter.setClipRect(area);
            double y = area.top();
            for (const QString &line : shape.lines) {
                if (y + metrics.height() > area.bottom() + 1 && y > area.top())
                    break;
                painter.drawText(QRectF(area.left(), y, area.width(), metrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideRight, area.width()));
                y += metrics.height();
            }
            painter.restore();
        }
    }
};

// Median times in milliseconds for one view: the calendar's layout, its paint, and the plain
// widget's paint of the same rectangles.
struct Figures {
    double layout = 0;
    double paint = 0;
    double plain = 0;
};

// Brings the calendar into the given view, times refresh and paint separately, and then rebuilds
// the result as PlainPainter shapes. The calendar keeps its mode, date and items afterwards, which
// lets main read layoutResult once this returns.
Figures measureView(
    MobileCalendar &calendar, MobileCalendar::Mode mode, QDate date, const CalendarItems &items, int rounds)
{
    calendar.setDisplayMode(mode);
    calendar.setCurrentDate(date);
    CalendarStyler::applyMobileTheme(calendar);
    calendar.setItems(&items);
    QWidget *body = calendar.body();
    // The image is sized after mode, date, theme and items are set, so that it matches the body as
    // it is measured.
    QImage image(body->size(), QImage::Format_ARGB32_Premultiplied);
    Figures figures;
    figures.layout = bench::medianMs(rounds, [&] { calendar.refresh(); });
    figures.paint = bench::medianMs(rounds, [&] { bench::paintInto(body, image); });

    PlainPainter plain;
    plain.resize(body->size());
    for (const CalendarLayout::Placed &placed : calendar.layoutResult().placed()) {
        // Month shapes carry one line, the start time and title. Week and day add the four lines
        // of the label, five in all, of which the painter draws as many as fit.
        QStringList lines{placed.item->startTime.time().toString(u"HH:mm"_s) + u' ' + placed.item->title};
        if (mode != MobileCalendar::Mode::Month)
            lines += placed.item->label.split(u'\n');
        // The placed rectangles go in unmapped: the plain widget has the body's size and shares
        // its origin.
        plain.shapes.push_back(
            {placed.rect, QTXMobileCalendarItemRenderer::bottomColour(*placed.item), lines});
    }
    QImage plainImage(plain.size(), QImage::Format_ARGB32_Premultiplied);
    figures.plain = bench::medianMs(rounds, [&] { bench::paintInto(&plain, plainImage); });
    return figures;
}

// The visits of a month, one a day round the month, each with its audit.
QByteArray visitInMonth(int i, QDate month)
{
    // The month argument has to be a first day, as the offset counts from it. In a month of 30
    // days, visit 35 falls on the 6th (35 % 30 = 5) at 12:00. With 500 visits each day gets 16 to
    // 18 of them.
    const double jd
        = bench::julianDay(QDateTime(month.addDays(i % month.daysInMonth()), QTime(7 + i % 10, 0)));
    return u"INSERT INTO nv_visits (VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME, "
           "ATTEMPTED_FLG) VALUES ('GV%1', %2, %3, 'N');"
           "INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE, "
           "SCHEDULE_LOCK_FLG, AUTOMATIC_TIMES_FLG) VALUES ('GA%1', 'GV%1', 'F-301', "
           "'FOODSAFE', 'N', 'N');"
           "INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS) VALUES "
           "('GA%1', 'GV%1', 100, 'CREATED');"_s.arg(i)
               .arg(jd, 0, 'f', 8)
               .arg(jd + 1.0 / 24, 0, 'f', 8)
               .toUtf8();
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, whose constructor loads the platform plugin. Without a display
    // the offscreen plugin still lets the widgets be shown and painted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const QDate march(2026, 3, 18);

    std::printf("median of %d rounds (ms)\n", rounds);
    const CalendarItems five = monthOfVisits(500);
    for (const QSize &size : {QSize(360, 640), QSize(1024, 768)}) {
        QWidget stage;
        // The calendar is a stack object with a stack parent. Declared second, it is destroyed
        // first and detaches itself; in the other order the parent would delete an object it did
        // not allocate.
        MobileCalendar calendar(&stage);
        stage.resize(size);
        calendar.resize(size);
        stage.show();
        for (const auto &[mode, name] : {std::pair{MobileCalendar::Mode::Month, "month"},
                 std::pair{MobileCalendar::Mode::Week, "busiest week"},
                 std::pair{MobileCalendar::Mode::Day, "busiest day"}}) {
            const Figures f = measureView(calendar, mode, march, five, rounds);
            std::printf("%4dx%-4d %-13s layout %7.3f  paint %7.3f  plain paint %7.3f  paint/plain %5.2f  "
                        "(layout+paint)/plain %5.2f\n",
                size.width(), size.height(), name, f.layout, f.paint, f.plain, f.paint / f.plain,
                (f.layout + f.paint) / f.plain);
        }
    }

    std::printf("\nmonth view at 360x640, by visits\n");
    QWidget scalingStage;
    MobileCalendar scaling(&scalingStage);
    scalingStage.resize(360, 640);
    scaling.resize(360, 640);
    scalingStage.show();
    for (int count : {125, 250, 500, 1000}) {
        const CalendarItems items = monthOfVisits(count);
        const Figures f = measureView(scaling, MobileCalendar::Mode::Month, march, items, rounds);
        // Layout time is simply divided by the number of visits, with no empty month taken off, so
        // fixed costs weigh more in the small counts: 4 ms for 500 visits prints as 8 us. The last
        // column counts the entries in the layout's result, not the visits passed in.
        std::printf("%5d visits  layout %7.3f (%6.2f us/visit)  paint %7.3f  drawn items %lld\n", count,
            f.layout, 1000 * f.layout / count, f.paint, qint64(scaling.layoutResult().placed().size()));
    }

    // A range change through the component, on a device file.
    QTemporaryDir server;
    QTemporaryDir device;
    const QDate today = QDate::currentDate();
    // Counting from the 1st avoids the clamping of short months, where 31 January plus a month
    // gives the end of February. In December it moves on to January of the next year.
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    if (!bench::demoFileWithVisits(
            server.path(), device.path(), 500, [&](int i) { return visitInMonth(i, nextMonth); }))
        return 1;
    Database db(device.path());
    if (!bench::openDevice(db))
        return 1;
    for (const QSize &size : {QSize(360, 640), QSize(1024, 768)}) {
        QWidget stage;
        stage.resize(size);
        // Must come after the stage it has as parent, so that it goes first at the end of each
        // pass. Both sizes work on the one database opened above.
        CalendarMaster master(db, Clock::system(), u"jdoe"_s, &stage);
        master.setSkin(new CalendarMobileViewSkin);
        master.setGeometry(stage.rect());
        stage.show();
        MobileCalendar *calendar = master.mobileCalendar();
        QImage image(calendar->size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> runs;
        for (int r = 0; r < rounds; ++r) {
            // Returns to the current month before the timer starts. Without it the second tap
            // would move on to the month after the generated one, and the rounds would not measure
            // the same change.
            calendar->setCurrentDate(today);
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
            // Follows the tap directly, with no turn of the event loop written in between: the
            // time is made up of what runs inside the click and one paint of the whole calendar
            // into the image.
            bench::paintInto(calendar, image);
            runs.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("\n%dx%d range change to a month of %lld visits, tap to painted: %.3f\n", size.width(),
            size.height(), qint64(master.items().size()), bench::median(runs));
    }
    return 0;
}
