#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfMessage.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_AmfMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void messagesSurviveTheWire_data();
    void messagesSurviveTheWire();
    void plainValuesAreNoMessages();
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
    request.clientId = AmfMessage::newMessageId();
    AmfMessage ack = AmfMessage::acknowledge(request, QVariantList{1, u"two"_s});
    ack.headers.insert(u"DSId"_s, u"server-id"_s);
    ack.timestamp = 1700000000123;

    const AmfObject object = compact ? ack.toCompactAmfObject() : ack.toAmfObject();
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
    QCOMPARE(fault->faultDetail, u" Invalid Username "_s);
}

void tst_AmfMessage::plainValuesAreNoMessages()
{
    QVERIFY(!AmfMessage::fromVariant(QVariant(u"text"_s)));
    QVERIFY(!AmfMessage::fromVariant(AmfObject(u"some.Other"_s).toVariant()));
    QVERIFY(!AmfMessage::fromVariant(QVariant()));
}

QTEST_GUILESS_MAIN(tst_AmfMessage)
#include "tst_AmfMessage.moc"
