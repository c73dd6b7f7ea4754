/*
 * Tests the desktop calendar's renderers by painting them into small in-memory images and reading
 * the pixels back. Where a calendar is needed, it gets the theme plus fixed hours and a fixed hour
 * height, so that a time of day turns into a known image row. Colours in gradients and along edges
 * are compared with a tolerance, while flat colours and untouched paper are compared exactly.
 * Texts are checked without painting, by asking the renderer for what it would write.
 */
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/OutlookCalendarDayCellRenderer.h"
#include "calendar/widgets/OutlookCalendarDayHeaderRenderer.h"
#include "calendar/widgets/OutlookCalendarResizeButton.h"
#include "calendar/widgets/OutlookColumnHeaderRenderer.h"
#include "calendar/widgets/OutlookHoursGridRenderer.h"
#include "calendar/widgets/OutlookItemRenderer.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
constexpr QRgb PAPER = 0xFFFFFF;
// A time lands on row (hour - 8) * HOUR: 9:00 on row 20, 9:30 on row 30, 11:00 on row 60. The row
// numbers in the tests below are worked out from this and must change with it.
constexpr double HOUR = 20;

// A calendar in the desktop theme showing 8 to 18, twenty pixels an hour.
struct ThemedCalendar {
    DesktopCalendar calendar;
    ThemedCalendar()
    {
        // The theme goes first, so that the hours and the hour height set after it are the ones
        // that stand, whatever the theme brings along.
        CalendarStyler::applyOutlookTheme(calendar);
        calendar.setHours(8, 18);
        calendar.setHourHeight(HOUR);
    }
};

// The fill is needed because a new QImage holds undefined pixels. The format has no transparency,
// so anything half transparent is blended with the white and two papers of one size compare equal.
QImage paper(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(PAPER);
    return image;
}

// Compares channel by channel and ignores alpha. With the default tolerance, 0x6F9AD3 accepts a
// red of 97 to 125, as 0x6F is 111.
bool near(const QColor &a, QRgb b, int tolerance = 14)
{
    const QColor c(b);
    return std::abs(a.red() - c.red()) <= tolerance && std::abs(a.green() - c.green()) <= tolerance
        && std::abs(a.blue() - c.blue()) <= tolerance;
}

// How many colours a row of the image has between two columns.
int coloursInRow(const QImage &image, int y, int from, int to)
{
    // The column `to` is left out. A plain row gives exactly 1, and a hatched row gives more.
    QSet<QRgb> colours;
    for (int x = from; x < to; ++x)
        colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// A day that is not today, so no orange marks it.
QDate someOtherDay()
{
    return QDate::currentDate().addDays(40);
}

// Paints one day over the whole image, whose height follows from the hours shown, so row 0 is the
// first visible hour.
QImage dayCell(const DesktopCalendar &calendar, const DesktopDay &day)
{
    QImage image = paper(100, static_cast<int>(calendar.visibleHours() * HOUR));
    QPainter painter(&image);
    calendar.dayCellRenderer().draw(painter, QRectF(image.rect()), day, calendar);
    return image;
}
} // namespace

class tst_DesktopRenderers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. Qt Test forgets these patterns when a test
    // function ends, so setting one once for the whole class would not be enough.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void itemColourTellsVisitsAndActivitiesApart_data();
    void itemColourTellsVisitsAndActivitiesApart();
    void shortItemsKeepTheirFloorOnlyInTimeViews();
    void itemWithoutTitleRepeatsItsText();
    void blockedTimeIsHatchedOnceWithinTheVisibleHours();
    void noHatchInMonthViewOrWithoutTheHook();
    void todayIsMarkedInOrange();
    void dayNumberKeepsItsPlace_data();
    void dayNumberKeepsItsPlace();
    void hoursGridLabelsAndLines();
    void themeHandleIsInvisible();
    void columnHeaderFadesWithoutAColour();
};

void tst_DesktopRenderers::itemColourTellsVisitsAndActivitiesApart_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("activity");
    // The type of a value must match its column exactly. A plain hex literal of this size is an
    // int, which is why the rows below wrap theirs in uint().
    QTest::addColumn<uint>("bottom");
    QTest::newRow("live visit") << true << false << uint(0x6F9AD3);
    QTest::newRow("visit no longer live") << false << false << uint(0xF4EA73);
    QTest::newRow("activity") << true << true << uint(0x666666);
    // Grey wins over yellow.
    QTest::newRow("activity marked not live") << false << true << uint(0x666666);
}

void tst_DesktopRenderers::itemColourTellsVisitsAndActivitiesApart()
{
    QFETCH(bool, live);
    QFETCH(bool, activity);
    QFETCH(uint, bottom);
    ThemedCalendar themed;
    QtxCalendarObject item;
    item.title = u"[FOODSAFE]"_s;
    item.auditIsLive = live;
    item.isActivity = activity;
    QImage image = paper(120, 80);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        DesktopItemState state;
        state.timeView = true;
        themed.calendar.itemRenderer().draw(painter, QRectF(0, 0, 120, 80), item, state, themed.calendar);
    }
    // Near the bottom the fill is its bottom colour; near the top white.
    QVERIFY2(near(image.pixelColor(100, 77), bottom), qPrintable(image.pixelColor(100, 77).name()));
    QVERIFY2(near(image.pixelColor(100, 3), 0xFFFFFF, 20), qPrintable(image.pixelColor(100, 3).name()));
}

// Draws an item whose true height is 5 / 60 * 20, about 1.7 pixels, in four states and counts the
// painted rows. Only a time view raises it to a minimum height, and the all-day flag switches that
// off again even there.
void tst_DesktopRenderers::shortItemsKeepTheirFloorOnlyInTimeViews()
{
    ThemedCalendar themed;
    QtxCalendarObject item;
    item.title = u"[SANITATION]"_s;
    const auto paintedRows = [&](const DesktopItemState &state) {
        QImage image = paper(120, 60);
        {
            QPainter painter(&image);
            // A five-minute visit at twenty pixels an hour: under two pixels tall.
            themed.calendar.itemRenderer().draw(
                painter, QRectF(0, 10, 120, 5.0 / 60 * HOUR), item, state, themed.calendar);
        }
        int rows = 0;
        // Looks down the middle column, away from the rounded corners. Every shade other than pure
        // white counts, so a faintly smoothed edge adds a row.
        for (int y = 0; y < image.height(); ++y)
            rows += QColor(image.pixel(60, y)) != QColor(PAPER) ? 1 : 0;
        return rows;
    };
    DesktopItemState dayView;
    dayView.timeView = true;
    // The rounded outline is smoothed over at most one more row.
    const auto tall = [](int rows, int floor) { return rows >= floor && rows <= floor + 1; };
    QVERIFY(tall(paintedRows(dayView), 17));
    // Copied from dayView, so timeView stays set and the resize flag is the one difference.
    DesktopItemState resizable = dayView;
    resizable.resizable = true;
    // The handle's height is read from the theme, so the expected floor moves along when the theme
    // changes it.
    QVERIFY(tall(paintedRows(resizable), 15 + themed.calendar.theme().resizeHandleHeight));
    // With timeView left unset the item keeps its true height: under two pixels, touching two rows
    // or three with smoothing.
    DesktopItemState month;
    QVERIFY(paintedRows(month) <= 3);
    DesktopItemState allDay = dayView;
    allDay.allDay = true;
    QVERIFY(paintedRows(allDay) <= 3);
}

void tst_DesktopRenderers::itemWithoutTitleRepeatsItsText()
{
    OutlookItemRenderer renderer;
    QtxCalendarObject untitled;
    untitled.label = u"Vehicle service"_s;
    const DesktopItemRenderer::Text text = renderer.text(untitled);
    // Without a title the first line is the label followed by the literal " TITLE ", both blanks
    // included, and the second line is the label alone.
    QCOMPARE(text.first, u"Vehicle service TITLE "_s);
    QCOMPARE(text.second, u"Vehicle service"_s);
    QVERIFY(text.firstFont.bold());
    QVERIFY(!text.secondFont.bold());
    QtxCalendarObject titled;
    titled.title = u"[FOODSAFE,SANITATION]"_s;
    titled.label = u"12 Harbour Road"_s;
    QCOMPARE(renderer.text(titled).first, titled.title);
    QCOMPARE(renderer.text(titled).second, titled.label);
}

void tst_DesktopRenderers::blockedTimeIsHatchedOnceWithinTheVisibleHours()
{
    ThemedCalendar themed;
    const QDate day = someOtherDay();
    const auto at = [day](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    int calls = 0;
    // The calendar puts a moment to this function and gets back the blocked ranges of that day, or
    // nullopt for a day it knows nothing about. It captures `calls` by reference, so both must
    // live as long as the drawing goes on.
    themed.calendar.setBlockedTimeFunction([&](const QDateTime &asked) -> std::optional<CalendarRanges> {
        ++calls;
        if (asked.date() != day)
            return std::nullopt;
        // Two that overlap, and one wholly before the first hour shown.
        return CalendarRanges{{at(9, 0), at(10, 0)}, {at(9, 30), at(11, 0)}, {at(6, 0), at(7, 30)}};
    });
    // In DesktopDay the second value marks today and the third the month view, as the tests below
    // use them. Neither is set here.
    const QImage image = dayCell(themed.calendar, DesktopDay{day, false, false, true});
    // Shows that the renderer really asked. The rows below then cover each part of the band: 23
    // lies in the first range alone, 34 in the overlap from row 30 to 40, and 45 and 57 in the
    // second range alone.
    QVERIFY(calls > 0);
    // 9:00 to 11:00 is one hatched band, twenty to sixty pixels down.
    for (int y : {23, 34, 45, 57})
        QVERIFY2(coloursInRow(image, y, 5, 95) > 1, qPrintable(QString::number(y)));
    // Before 9:00 (the 6:00 range lies before 8:00 and paints nothing) and after 11:00 the cell is plain,
    // but for its hour lines.
    for (int y : {5, 15, 65, 75, 155})
        QCOMPARE(coloursInRow(image, y, 5, 95), 1);
    // The pattern repeats unsmoothed across the cell.
    QCOMPARE(image.pixel(20, 35), image.pixel(28, 35));
}

// The same day is drawn three times: without the function, in month view with it, and in a time
// view with it. The last drawing is the counter-check, which shows that the function does cause a
// hatch where one is wanted.
void tst_DesktopRenderers::noHatchInMonthViewOrWithoutTheHook()
{
    ThemedCalendar themed;
    const QDate day = someOtherDay();
    // Must be drawn before the function is set on the same calendar.
    const QImage unhooked = dayCell(themed.calendar, DesktopDay{day, false, false, true});
    themed.calendar.setBlockedTimeFunction([day](const QDateTime &) -> std::optional<CalendarRanges> {
        // Blocks all the visible hours, so a hatch in month view would show at whichever rows are
        // sampled.
        return CalendarRanges{{QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(18, 0))}};
    });
    const QImage month = dayCell(themed.calendar, DesktopDay{day, false, true, true});
    for (const QImage &image : {unhooked, month}) {
        for (int y : {5, 35, 95, 155})
            QCOMPARE(coloursInRow(image, y, 5, 95), 1);
    }
    const QImage hooked = dayCell(themed.calendar, DesktopDay{day, false, false, true});
    QVERIFY(coloursInRow(hooked, 35, 5, 95) > 1);
}

void tst_DesktopRenderers::todayIsMarkedInOrange()
{
    ThemedCalendar themed;
    const DesktopCalendar &calendar = themed.calendar;
    const QImage today = dayCell(calendar, DesktopDay{QDate::currentDate(), true, false, true});
    const QImage other = dayCell(calendar, DesktopDay{someOtherDay(), false, false, true});
    // Columns 1 and 98 lie just inside the left and right edges of a cell 100 pixels wide.
    QVERIFY(near(today.pixelColor(1, 100), 0xEE9311, 4));
    QVERIFY(near(today.pixelColor(98, 100), 0xEE9311, 4));
    // The tolerance is wide on purpose: with 40 instead of 4, a colour merely close to the orange
    // fails as well.
    QVERIFY(!near(other.pixelColor(1, 100), 0xEE9311, 40));
    QVERIFY(!near(other.pixelColor(98, 100), 0xEE9311, 40));

    // Draws a header alone on its own paper. The calendar is shared, so two headers differ only
    // through the day passed in.
    const auto header = [&](const DesktopDay &day) {
        QImage image = paper(140, 40);
        QPainter painter(&image);
        calendar.dayHeaderRenderer().draw(painter, QRectF(image.rect()), day, calendar);
        return image;
    };
    const QImage todayHeader = header(DesktopDay{QDate::currentDate(), true, false, true});
    const QImage otherHeader = header(DesktopDay{someOtherDay(), false, false, true});
    // The band's foot, right of the day number: orange today, blue other days.
    QVERIFY2(near(todayHeader.pixelColor(120, 14), 0xEE9311, 30),
        qPrintable(todayHeader.pixelColor(120, 14).name()));
    QVERIFY2(near(otherHeader.pixelColor(120, 14), 0x0967BF, 40),
        qPrintable(otherHeader.pixelColor(120, 14).name()));
    QVERIFY(near(todayHeader.pixelColor(1, 30), 0xEE9311, 4));
    QVERIFY(!near(otherHeader.pixelColor(1, 30), 0xEE9311, 40));
    // Below the band the header keeps its colour.
    QVERIFY(near(otherHeader.pixelColor(5, 36), 0xA5BFE1, 4));
}

// A single digit gets a leading blank, so that 7 takes two characters just as 17 does. An invalid
// date gives an empty text.
void tst_DesktopRenderers::dayNumberKeepsItsPlace_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("7th") << QDate(2026, 3, 7) << u" 7"_s;
    QTest::newRow("17th") << QDate(2026, 3, 17) << u"17"_s;
    QTest::newRow("no date") << QDate() << QString();
}

void tst_DesktopRenderers::dayNumberKeepsItsPlace()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DesktopDayHeaderRenderer::dayNumberText(date), text);
}

void tst_DesktopRenderers::hoursGridLabelsAndLines()
{
    ThemedCalendar themed;
    const DesktopCalendar &calendar = themed.calendar;
    const QList<DesktopHoursGridRenderer::Label> labels = calendar.hoursGridRenderer().labels(calendar, 60);
    QStringList hours;
    QStringList zeros;
    for (const DesktopHoursGridRenderer::Label &label : labels) {
        // Hours and minutes arrive in one list and are told apart by font size: 18 pixels for the
        // hour, 12 for its "00". Other labels are passed over.
        if (label.font.pixelSize() == 18)
            hours.append(label.text);
        else if (label.text == u"00"_s && label.font.pixelSize() == 12)
            zeros.append(label.text);
    }
    // The range 8 to 18 gives ten labels. 18 is where the last hour ends, so it has none of its
    // own.
    QCOMPARE(hours,
        (QStringList{
            u"08"_s, u"09"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s, u"16"_s, u"17"_s}));
    QCOMPARE(zeros.size(), 10);
    QCOMPARE(labels.first().font.families().first(), u"Segoe UI"_s);

    QImage image = paper(60, 200);
    {
        QPainter painter(&image);
        calendar.hoursGridRenderer().draw(painter, QRectF(0, 0, 60, 200), calendar);
    }
    // Column 5 lies in a darker strip at the left edge, column 15 in the lighter ground beside it.
    QCOMPARE(QColor(image.pixel(5, 30)), QColor(0x93B4DE));
    QCOMPARE(QColor(image.pixel(15, 30)), QColor(0xE3EFFF));
    // For i = 3 the full hour is row 60, which shows a line, and the half hour is row 70, which
    // shows the plain ground colour. Row 0 is left out, so the top edge is not tested.
    for (int i = 1; i < 10; ++i) {
        QCOMPARE(QColor(image.pixel(18, int(i * HOUR))), QColor(0x6F9AD3));
        QCOMPARE(QColor(image.pixel(18, int(i * HOUR + HOUR / 2))), QColor(0xE3EFFF));
    }
    // The lines stop six pixels short of the grid's edge.
    QCOMPARE(QColor(image.pixel(56, 60)), QColor(0xE3EFFF));
}

void tst_DesktopRenderers::themeHandleIsInvisible()
{
    QImage base = paper(40, 10);
    QImage themed = paper(40, 10);
    {
        QPainter painter(&base);
        DesktopResizeHandleRenderer().draw(painter, QRectF(0, 0, 40, 10));
    }
    {
        QPainter painter(&themed);
        OutlookCalendarResizeButton().draw(painter, QRectF(0, 0, 40, 10));
    }
    // The untouched paper below proves something only because the base renderer does paint in the
    // same rectangle.
    QVERIFY(base != paper(40, 10));
    QCOMPARE(themed, paper(40, 10));
}

void tst_DesktopRenderers::columnHeaderFadesWithoutAColour()
{
    ThemedCalendar themed;
    // An invalid QColor, which is what QColor() makes, stands for a column without a colour.
    const auto header = [&](const QColor &colour) {
        QImage image = paper(80, 40);
        QPainter painter(&image);
        themed.calendar.columnHeaderRenderer().draw(
            painter, QRectF(image.rect()), {}, colour, themed.calendar);
        return image;
    };
    const QImage red = header(QColor(0xFF0000));
    const QImage none = header(QColor());
    // Samples lie close to the ends of the gradient, not on them, hence the tolerances. A straight
    // blend would still leave about 12 of the top's green (0xBF) at row 37 of 40, which is within
    // 24.
    QVERIFY(near(red.pixelColor(40, 2), 0xA5BFE1, 16));
    QVERIFY(near(red.pixelColor(40, 37), 0xFF0000, 24));
    // Without a colour the gradient fades to nothing over the paper.
    QVERIFY(near(none.pixelColor(40, 37), PAPER, 24));
}

} // namespace qtx::test

// Provides main() with an application object, which fonts and widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(qtx::test::tst_DesktopRenderers)
#include "tst_DesktopRenderers.moc"
