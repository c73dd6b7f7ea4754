/*
 * Sets the earliest and latest time on a calendar item and checks the sentence VisitBoundsMessage
 * makes of them. No database is involved, since the text depends only on the item and the resource
 * strings.
 */
#include "calendar/QtxCalendarObject.h"
#include "calendar/VisitBoundsMessage.h"
#include "platform/i18n/ResourceManager.h"
#include "support/LocalZone.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_VisitBoundsMessage : public QObject
{
    Q_OBJECT

    const LocalZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void text_data();
    void text();
};

// An invalid QDateTime stands for a missing bound. Each combination has its own sentence, and with
// neither bound the text is empty.
void tst_VisitBoundsMessage::text_data()
{
    QTest::addColumn<QDateTime>("min");
    QTest::addColumn<QDateTime>("max");
    QTest::addColumn<QString>("message");
    const QDateTime min(QDate(2026, 3, 9), QTime(0, 0));
    const QDateTime max(QDate(2026, 3, 20), QTime(23, 59));
    QTest::newRow("both") << min << max << u"Schedule between 03/09/2026 00:00 and 03/20/2026 23:59."_s;
    // The same two times swapped, so the earliest start, 20 March, falls after the deadline, 9
    // March. This gets its own sentence instead of a range that runs backwards.
    QTest::newRow("deadline before the earliest start")
        << max << min << u"The deadline of this visit lies before its earliest start."_s;
    QTest::newRow("deadline only") << QDateTime() << max << u"Schedule before 03/20/2026 23:59."_s;
    QTest::newRow("earliest start only") << min << QDateTime() << u"Schedule after 03/09/2026 00:00."_s;
    QTest::newRow("neither") << QDateTime() << QDateTime() << QString();
}

void tst_VisitBoundsMessage::text()
{
    QFETCH(QDateTime, min);
    QFETCH(QDateTime, max);
    QFETCH(QString, message);
    QtxCalendarObject item;
    item.minSchedule = min;
    item.maxSchedule = max;
    QCOMPARE(VisitBoundsMessage::text(item, ResourceManager::instance()), message);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_VisitBoundsMessage)
#include "tst_VisitBoundsMessage.moc"
