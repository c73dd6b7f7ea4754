/*
 * Sends messages through the AMF3 encoder and decoder and checks what fromVariant rebuilds from
 * the result. A message becomes an AmfObject, then a QVariant, then bytes, and is read back
 * through the same stages in reverse. Each _data function supplies the rows for the test whose
 * name it extends. Values that are no messages, and times that a 64-bit integer cannot hold, are
 * covered too.
 */
#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfMessage.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_AmfMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before each test function and each data row; a warning logged after it
    // fails that run.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void messagesSurviveTheWire_data();
    void messagesSurviveTheWire();
    void plainValuesAreNoMessages();
    void timesOutsideTheIntegersAreClamped_data();
    void timesOutsideTheIntegersAreClamped();
};

void tst_AmfMessage::messagesSurviveTheWire_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("full form") << false;
    QTest::newRow("compact form") << true;
}

void tst_AmfMessage::messagesSurviveTheWire()
{
    QFETCH(bool, compact);
    AmfMessage request = AmfMessage::remoting(u"ResetCredentials"_s, u"reset"_s, {});
    // Set before acknowledge is called, because the acknowledgement is expected to take over this
    // id.
    request.clientId = AmfMessage::newMessageId();
    AmfMessage ack = AmfMessage::acknowledge(request, QVariantList{1, u"two"_s});
    ack.headers.insert(u"DSId"_s, u"server-id"_s);
    // Too large for AMF3's 29-bit integer but below 2^53, so a double carries it without losing a
    // digit.
    ack.timestamp = 1700000000123;

    const AmfObject object = compact ? ack.toCompactAmfObject() : ack.toAmfObject();
    // Makes sure the row really produced the form it names before the shared checks below run on
    // it.
    QCOMPARE(object.isExternalizable(), compact);
    const std::optional<QVariant> wire = AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(object.toVariant()));
    QVERIFY(wire);
    const std::optional<AmfMessage> back = AmfMessage::fromVariant(*wire);
    QVERIFY(back);
    QCOMPARE(back->kind, AmfMessage::Kind::Acknowledge);
    QCOMPARE(back->correlationId, request.messageId);
    QCOMPARE(back->clientId, request.clientId);
    QCOMPARE(back->messageId, ack.messageId);
    QCOMPARE(back->body, ack.body);
    QCOMPARE(back->headers.value(u"DSId"_s), QVariant(u"server-id"_s));
    QCOMPARE(back->timestamp, ack.timestamp);

    // Errors have no compact form: they keep theirs and their fault fields.
    AmfMessage error = AmfMessage::error(
        request, u"Channel.Authentication.Error"_s, u"Authentication failed"_s, u" Invalid Username "_s);
    const std::optional<AmfMessage> fault = AmfMessage::fromVariant(
        AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(error.toCompactAmfObject().toVariant())).value());
    QVERIFY(fault);
    QCOMPARE(fault->kind, AmfMessage::Kind::Error);
    QCOMPARE(fault->faultCode, u"Channel.Authentication.Error"_s);
    QCOMPARE(fault->faultString, u"Authentication failed"_s);
    // The blanks at both ends must come back as well: the detail is not trimmed.
    QCOMPARE(fault->faultDetail, u" Invalid Username "_s);
}

void tst_AmfMessage::plainValuesAreNoMessages()
{
    QVERIFY(!AmfMessage::fromVariant(QVariant(u"text"_s)));
    // Being an object is not enough; the class name must also be one that fromVariant accepts.
    QVERIFY(!AmfMessage::fromVariant(AmfObject(u"some.Other"_s).toVariant()));
    QVERIFY(!AmfMessage::fromVariant(QVariant()));
}

void tst_AmfMessage::timesOutsideTheIntegersAreClamped_data()
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::addColumn<double>("wire");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("plain") << 1700000000123.0 << qint64(1700000000123);
    // The fraction is cut off, not rounded: rounding would give 1501.
    QTest::newRow("fraction") << 1500.75 << qint64(1500);
    QTest::newRow("not a number") << std::nan("") << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << max;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << min;
    // The largest qint64 is 2^63 - 1, which no double can hold, so 2^63 is the first double past
    // the range. Converting it with a plain cast would be undefined in C++.
    QTest::newRow("2^63") << 9223372036854775808.0 << max;
    QTest::newRow("1e300") << 1e300 << max;
    // Exactly the smallest qint64, so this one still fits; -1e300 below is truly out of range.
    QTest::newRow("-2^63") << -9223372036854775808.0 << min;
    QTest::newRow("-1e300") << -1e300 << min;
}

void tst_AmfMessage::timesOutsideTheIntegersAreClamped()
{
    QFETCH(double, wire);
    QFETCH(qint64, expected);
    AmfObject object = AmfMessage::remoting(u"Destination"_s, u"op"_s, {}).toAmfObject();
    // The raw double goes into the object because the message's own field is a qint64 and could
    // not hold a fraction, NaN or infinity.
    object.insert(u"timestamp"_s, wire);
    object.insert(u"timeToLive"_s, wire);
    const std::optional<QVariant> decoded
        = AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(object.toVariant()));
    QVERIFY(decoded);
    const std::optional<AmfMessage> message = AmfMessage::fromVariant(*decoded);
    QVERIFY(message);
    QCOMPARE(message->timestamp, expected);
    QCOMPARE(message->timeToLive, expected);
}

QTEST_GUILESS_MAIN(tst_AmfMessage)
#include "tst_AmfMessage.moc"
