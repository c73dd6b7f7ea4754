/*
 * Checks synchronisation events on their own, with no server or database involved. A fresh event
 * of each listed type must hold nothing but defaults, and a responder must hand a dispatched event
 * only to listeners registered for its type. The second test writes what its listeners hear into
 * one list, so a single comparison covers content, order and silence.
 */
#include "sync/SyncResponder.h"
#include "sync/SynchronizationEvent.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_SynchronizationEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and data row; the pattern matches any text, so
    // any warning fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void freshEventsCarryNothing_data();
    void freshEventsCarryNothing();
    void responderDeliversByType();
};

void tst_SynchronizationEvent::freshEventsCarryNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("complete") << u"SyncComplete"_s;
    QTest::newRow("failed") << u"SyncFailed"_s;
    QTest::newRow("progress") << u"SyncProgressEvent"_s;
}

void tst_SynchronizationEvent::freshEventsCarryNothing()
{
    QFETCH(QString, type);
    const SynchronizationEvent e(type);
    QCOMPARE(e.type(), type);
    QVERIFY(!e.bubbles());
    QVERIFY(!e.cancelable());
    QCOMPARE(e.code, 0);
    QCOMPARE(e.progressLevel, 0.0);
    QCOMPARE(e.progressMax, 0.0);
    QVERIFY(!e.syncRequestErrors);
    QVERIFY(!e.data.isValid());
    QVERIFY(e.retryPath.isNull());
    QVERIFY(!e.retryPosition.isValid());
    QVERIFY(!e.updateFound);
}

void tst_SynchronizationEvent::responderDeliversByType()
{
    SyncResponder responder;
    QObject listener;
    QStringList heard;
    responder.addEventListener(SynchronizationEvent::SYNC_PROGRESS, &listener, [&](SynchronizationEvent &e) {
        heard << u"progress %1 %2/%3"_s.arg(e.code).arg(e.progressLevel).arg(e.progressMax);
    });
    const auto completeId = responder.addEventListener(SynchronizationEvent::SYNC_COMPLETE, &listener,
        [&](SynchronizationEvent &e) { heard << u"complete "_s + e.data.toString(); });

    // The listener turns this into "progress 1 3/10", which also fixes the data-sent code at 1.
    responder.dispatchEvent(
        SynchronizationEvent::progress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT, 3, 10));
    // No listener exists for this type, so the dispatch must leave the list unchanged.
    responder.dispatchEvent(SynchronizationEvent::failed(u"nobody listens"_s));
    responder.dispatchEvent(SynchronizationEvent::complete(u"COMPLETE"_s));
    // Once its id is removed the listener must stay silent, so "again" may not appear in the list.
    responder.removeEventListener(completeId);
    responder.dispatchEvent(SynchronizationEvent::complete(u"again"_s));

    QCOMPARE(heard, (QStringList{u"progress 1 3/10"_s, u"complete COMPLETE"_s}));
}

QTEST_GUILESS_MAIN(tst_SynchronizationEvent)
#include "tst_SynchronizationEvent.moc"
