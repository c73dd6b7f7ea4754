/*
 * Checks the packet layer, which wraps values in headers and bodies, against fixed bytes, by round
 * trip, and with damaged input. Tests build an AmfPacket, append to its lists, encode it, and
 * decode the bytes to an optional packet. Messages travel inside a body's value, so getting one
 * back takes two steps: AmfPacket::decode, then AmfMessage::fromVariant. Damaged input must yield
 * an empty optional and an error text.
 */
#include "platform/amf/AmfMessage.h"
#include "platform/amf/AmfObject.h"
#include "platform/amf/AmfPacket.h"
#include "support/HexBytes.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

using test::hex;

class tst_AmfPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For the fuzz test this also means that a warning logged while reading damaged bytes counts
    // as a failure.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void goldenPacket();
    void requestRoundTrip();
    void truncatedPacketsFail();
    void fuzzMutatedRequests();
};

void tst_AmfPacket::goldenPacket()
{
    AmfPacket packet;
    packet.headers.append({u"h"_s, true, true});
    packet.bodies.append({u"null"_s, u"/1"_s, QVariantList{QVariantMap{}}});
    // Names carry a two-byte length and values a four-byte one. The body's length is 0x0A, or 10:
    // five bytes for the array marker and its count of 1, one for the switch to AMF3, and four for
    // the empty object.
    const QByteArray expected
        = hex("00 03" // version
              " 00 01 00 01 68 01 00 00 00 02 01 01" // header "h", must understand, true
              " 00 01" // one body
              " 00 04 6E 75 6C 6C 00 02 2F 31" // "null", "/1"
              " 00 00 00 0A" // length
              " 0A 00 00 00 01 11 0A 0B 01 01"); // [ {} ] through AMF3
    // Compared as hex text so that a mismatch prints readable bytes.
    QCOMPARE(packet.encode().toHex(' '), expected.toHex(' '));

    // Decodes the written-out bytes rather than encode's result, so a mistake shared by both
    // directions cannot hide.
    const std::optional<AmfPacket> back = AmfPacket::decode(expected);
    QVERIFY(back);
    QCOMPARE(back->headers.size(), 1);
    QCOMPARE(back->headers.at(0).name, u"h"_s);
    QVERIFY(back->headers.at(0).mustUnderstand);
    QCOMPARE(back->bodies.at(0).responseUri, u"/1"_s);
    QCOMPARE(back->bodies.at(0).value.toList().size(), 1);
}

void tst_AmfPacket::requestRoundTrip()
{
    AmfPacket packet;
    AmfMessage ping = AmfMessage::command(AmfMessage::COMMAND_CLIENT_PING);
    AmfMessage call = AmfMessage::remoting(u"FileCall"_s, u"acknowledge"_s, {u"f.db"_s, u"42"_s, u"CODE"_s});
    packet.bodies.append({u"null"_s, u"/1"_s, QVariantList{ping.toAmfObject().toVariant()}});
    packet.bodies.append({u"null"_s, u"/2"_s, QVariantList{call.toAmfObject().toVariant()}});

    const std::optional<AmfPacket> back = AmfPacket::decode(packet.encode());
    QVERIFY(back);
    QCOMPARE(back->bodies.size(), 2);
    // value(0) gives a null QVariant when the list is empty, which fromVariant refuses, so a lost
    // body ends in the check below instead of an out-of-range access.
    const std::optional<AmfMessage> m = AmfMessage::fromVariant(back->bodies.at(1).value.toList().value(0));
    QVERIFY(m);
    QCOMPARE(m->kind, AmfMessage::Kind::Remoting);
    QCOMPARE(m->destination, u"FileCall"_s);
    QCOMPARE(m->operation, u"acknowledge"_s);
    QCOMPARE(m->messageId, call.messageId);
    // The arguments keep their order, and "42" must still be text rather than a number.
    QCOMPARE(m->body.toList(), (QVariantList{u"f.db"_s, u"42"_s, u"CODE"_s}));
    const std::optional<AmfMessage> p = AmfMessage::fromVariant(back->bodies.at(0).value.toList().value(0));
    QVERIFY(p);
    QCOMPARE(p->commandOperation, AmfMessage::COMMAND_CLIENT_PING);
}

void tst_AmfPacket::truncatedPacketsFail()
{
    AmfPacket packet;
    packet.bodies.append(
        {u"/1/onResult"_s, u""_s, AmfMessage::acknowledge({}, u"x"_s).toAmfObject().toVariant()});
    const QByteArray bytes = packet.encode();
    // Tries each proper prefix, from no bytes at all to one byte short of the whole.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QString error;
        // The message on failure is the length at which the cut packet was wrongly accepted.
        QVERIFY2(!AmfPacket::decode(bytes.left(n), &error), qPrintable(QString::number(n)));
        QVERIFY(!error.isEmpty());
    }
    QVERIFY(AmfPacket::decode(bytes));
    // One byte left over after the last body is an error too, so decode must account for the whole
    // input.
    QVERIFY(!AmfPacket::decode(bytes + QByteArray(1, 0)));
    // Version 7 with no headers and no bodies: the packet is complete, which leaves the version as
    // the reason to refuse it.
    QVERIFY(!AmfPacket::decode(hex("00 07 00 00 00 00")));
}

void tst_AmfPacket::fuzzMutatedRequests()
{
    AmfPacket packet;
    AmfMessage login = AmfMessage::command(AmfMessage::COMMAND_LOGIN, u"amRvZTpzZWNyZXQ="_s);
    AmfMessage call = AmfMessage::remoting(
        u"FileCallSupport"_s, u"fileSync"_s, {QVariantList{QVariantMap{{u"name"_s, u"jdoe"_s}}}, u"0"_s});
    packet.headers.append({u"DSId"_s, false, u"abc"_s});
    packet.bodies.append({u"null"_s, u"/1"_s, QVariantList{login.toAmfObject().toVariant()}});
    packet.bodies.append({u"null"_s, u"/2"_s, QVariantList{call.toAmfObject().toVariant()}});
    const QByteArray sample = packet.encode();

    // The fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    QRandomGenerator random(4242);
    int refused = 0;
    for (int i = 0; i < 30000; ++i) {
        // Starts from the intact sample each round, so damage does not pile up; bounded(1, 4) then
        // gives one to three changed bytes.
        QByteArray bytes = sample;
        for (int e = random.bounded(1, 4); e > 0 && !bytes.isEmpty(); --e)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        QString error;
        const std::optional<AmfPacket> decoded = AmfPacket::decode(bytes, &error);
        if (!decoded) {
            ++refused;
            QVERIFY(!error.isEmpty());
        } else {
            // Some mutations still decode, for example when a byte is replaced by its own value or
            // a letter in a text changes. The result is ignored here: the point is that
            // fromVariant copes with whatever was decoded.
            for (const AmfPacket::Body &b : decoded->bodies)
                (void)AmfMessage::fromVariant(b.value.toList().value(0));
        }
    }
    // Without this, a decoder that accepted everything would pass the loop.
    QVERIFY(refused > 0);
}

QTEST_GUILESS_MAIN(tst_AmfPacket)
#include "tst_AmfPacket.moc"
