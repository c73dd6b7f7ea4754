/*
 * Checks that AmfDecoder turns AMF3 and AMF0 bytes into the right QVariant values and refuses bad
 * input with an error instead of crashing. Fixed byte strings cover the value kinds, references,
 * wrapper classes and malformed cases; two fuzz tests then feed in random bytes and damaged
 * encodings. decodeAmf3 takes a complete input and fails on leftover bytes, while a decoder object
 * reads one value at a time and leaves the check for the end to its caller. Decoded values also go
 * through AmfMessage::fromVariant in the fuzz tests, as received data would.
 */
#include "platform/amf/AmfArray.h"
#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfMessage.h"
#include "platform/amf/AmfObject.h"
#include "platform/amf/AmfPacket.h"
#include "support/HexBytes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::hex;

// A value that touches every kind the encoder writes, for mutation fuzzing.
QByteArray sampleEncoding()
{
    // The same column goes in twice and the text NOTES comes back in the mixed array, so the
    // encoding holds traits and string references too. That gives the mutations reference indexes
    // to break, not just lengths and markers.
    AmfObject column(u"org.qtx.norvan.sync.remoteobjects.Column"_s);
    column.insert(u"name"_s, u"NOTES"_s);
    column.insert(u"values"_s, QVariantList{u"a"_s, QVariant(), 1.5, 7, QByteArray("xyz")});
    AmfObject dyn;
    dyn.insertDynamic(u"when"_s, QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC));
    AmfArray mixed;
    mixed.associative.append({u"k"_s, true});
    mixed.dense.append(u"NOTES"_s);
    AmfMessage message = AmfMessage::remoting(u"Destination"_s, u"op"_s, {});
    message.timestamp = 1700000000123;
    message.timeToLive = 1;
    return AmfEncoder::encodeAmf3(QVariantList{column.toVariant(), column.toVariant(), dyn.toVariant(),
        QVariant::fromValue(mixed), message.toAmfObject().toVariant()});
}
} // namespace

class tst_AmfDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A decoder that reports bad input through qWarning fails here; errors have to come back
    // through the return value and the error text.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void goldenValues_data();
    void goldenValues();
    void referencesResolve();
    void externalizableWrappers();
    void malformedInputFailsCleanly_data();
    void malformedInputFailsCleanly();
    void deepNestingIsRefused();
    void amf0Values_data();
    void amf0Values();
    void fuzzRandomBytes();
    void fuzzMutatedEncodings();
};

void tst_AmfDecoder::goldenValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("undefined reads as null") << hex("00") << QVariant();
    QTest::newRow("null") << hex("01") << QVariant();
    QTest::newRow("false") << hex("02") << QVariant(false);
    QTest::newRow("true") << hex("03") << QVariant(true);
    QTest::newRow("int two bytes") << hex("04 81 00") << QVariant(128);
    // The first three bytes carry 7 bits each and the fourth a full 8: 0, 64 and 0 make 8192, and
    // 8192 * 256 + 0 is 2097152.
    QTest::newRow("int four bytes") << hex("04 80 C0 80 00") << QVariant(2097152);
    QTest::newRow("int negative") << hex("04 FF FF FF FF") << QVariant(-1);
    // Integers have 29 bits with the top one as sign. These bytes give 268435456, and taking off
    // 536870912 leaves -268435456.
    QTest::newRow("int min") << hex("04 C0 80 80 00") << QVariant(-268435456);
    QTest::newRow("double") << hex("05 3F F8 00 00 00 00 00 00") << QVariant(1.5);
    // The low bit of a length marks an inline value and the rest is the size: 0B is 11, so 5 bytes
    // follow.
    QTest::newRow("string") << hex("06 0B 68 65 6C 6C 6F") << QVariant(u"hello"_s);
    QTest::newRow("xml document as text") << hex("07 07 3C 61 3E") << QVariant(u"<a>"_s);
    QTest::newRow("xml as text") << hex("0B 07 3C 61 3E") << QVariant(u"<a>"_s);
    QTest::newRow("date") << hex("08 01 40 8F 40 00 00 00 00 00")
                          << QVariant(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    QTest::newRow("byte array") << hex("0C 07 01 02 03") << QVariant(QByteArray("\x01\x02\x03", 3));
    QTest::newRow("dense array") << hex("09 05 01 04 01 04 02") << QVariant(QVariantList{1, 2});
    AmfArray mixed;
    mixed.associative.append({u"a"_s, 1});
    mixed.dense.append(true);
    // The count 03 means one dense item. The key "a" and its value come first, the empty key 01
    // ends the keyed part, and then the dense item follows.
    QTest::newRow("array with keys") << hex("09 03 03 61 04 01 01 03") << QVariant::fromValue(mixed);
    AmfObject anonymous;
    anonymous.insertDynamic(u"a"_s, 1);
    // 0B is binary 1011: inline object, inline traits, not externalizable, dynamic, no sealed
    // members. The closing 01 is the empty name that ends the dynamic members.
    QTest::newRow("anonymous dynamic object") << hex("0A 0B 01 03 61 04 01 01") << anonymous.toVariant();
    AmfObject typedObject(u"T"_s);
    typedObject.insert(u"x"_s, 1);
    // 13 is binary 10011, so the count in the upper bits is one sealed member and the dynamic bit
    // is clear. No end mark follows the value.
    QTest::newRow("typed sealed object") << hex("0A 13 03 54 03 78 04 01") << typedObject.toVariant();
    // After the count comes the fixed-length byte 00, then plain four-byte integers instead of the
    // variable-length form. The result is an ordinary list.
    QTest::newRow("vector of int") << hex("0D 05 00 FF FF FF FF 00 00 00 02")
                                   << QVariant(QVariantList{-1, 2});
    QTest::newRow("vector of double")
        << hex("0F 03 00 3F F8 00 00 00 00 00 00") << QVariant(QVariantList{1.5});
    QTest::newRow("vector of object") << hex("10 03 00 01 06 03 61") << QVariant(QVariantList{u"a"_s});
}

void tst_AmfDecoder::goldenValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    QString error;
    // A decoded null is an optional that holds an invalid QVariant, so success must be tested on
    // the optional and not on the value.
    const std::optional<QVariant> decoded = AmfDecoder::decodeAmf3(bytes, &error);
    QVERIFY2(decoded, qPrintable(error));
    QCOMPARE(*decoded, value);
}

void tst_AmfDecoder::referencesResolve()
{
    // String reference: the second "ab" is index 0 of the string table.
    QCOMPARE(AmfDecoder::decodeAmf3(hex("09 05 01 06 05 61 62 06 00")).value(),
        QVariant(QVariantList{u"ab"_s, u"ab"_s}));

    // Object reference: the list is object 0, the anonymous object 1.
    const QVariantList objects = AmfDecoder::decodeAmf3(hex("09 05 01 0A 0B 01 01 0A 02")).value().toList();
    QCOMPARE(objects.size(), 2);
    QCOMPARE(objects.at(0), objects.at(1));
    QCOMPARE(AmfObject::fromVariant(objects.at(1)).isDynamic(), true);

    // Traits reference: the second object reuses class "T" and member "x".
    const QVariantList typed
        = AmfDecoder::decodeAmf3(hex("09 05 01 0A 13 03 54 03 78 04 01 0A 01 04 02")).value().toList();
    QCOMPARE(typed.size(), 2);
    // In the second object's header 01, the low bit says inline object and the clear next bit says
    // traits by reference; the remaining bits give index 0.
    const AmfObject second = AmfObject::fromVariant(typed.at(1));
    QCOMPARE(second.className(), u"T"_s);
    QCOMPARE(second.value(u"x"_s), QVariant(2));

    // Dates and byte arrays count in the object table too.
    const QVariantList dates
        = AmfDecoder::decodeAmf3(hex("09 07 01 08 01 40 8F 40 00 00 00 00 00 0C 03 41 08 02"))
              .value()
              .toList();
    // The list is object 0, the date 1 and the byte array 2, so the final 02 (index 1) means the
    // date.
    QCOMPARE(dates.size(), 3);
    QCOMPARE(dates.at(2), dates.at(0));

    // A class name given by string reference.
    const QVariant viaStringRef
        = AmfDecoder::decodeAmf3(hex("09 05 01 06 03 54 0A 13 00 03 78 04 07")).value();
    QCOMPARE(AmfObject::fromVariant(viaStringRef.toList().at(1)).className(), u"T"_s);

    // A reference to an object still being read yields it as far as it is known.
    const QVariant cyclic = AmfDecoder::decodeAmf3(hex("0A 1B 01 03 78 0A 00 01")).value();
    // The object must enter the table before its members are read, or index 0 would be out of
    // range here.
    QCOMPARE(AmfObject::fromVariant(cyclic).contains(u"x"_s), true);
}

void tst_AmfDecoder::externalizableWrappers()
{
    // Header 07 sets the externalizable bit. 43 is 67, a name of 33 bytes, and what follows it is
    // a single AMF3 value that replaces the wrapper.
    const QByteArray collection
        = hex("0A 07 43") + "flex.messaging.io.ArrayCollection" + hex("09 05 01 04 01 04 02");
    QCOMPARE(AmfDecoder::decodeAmf3(collection).value(), QVariant(QVariantList{1, 2}));

    const QByteArray proxy
        = hex("0A 07 3B") + "flex.messaging.io.ObjectProxy" + hex("0A 0B 01 03 61 04 01 01");
    QCOMPARE(AmfObject::fromVariant(AmfDecoder::decodeAmf3(proxy).value()).value(u"a"_s), QVariant(1));

    // A compact acknowledge with a message id given as 16 raw bytes, an
    // unknown reserved field (skipped) and an extra flags byte of its own.
    const QByteArray dsk = hex("0A 07 07") + "DSK"
        + hex("81 02") // body present, next flags byte: message id bytes
        + hex("06 05 6F 6B") // body "ok"
        + hex("0C 21 00112233445566778899AABBCCDDEEFF") // message id bytes
        + hex("04 06 05 7A 7A") // async part: a reserved field at bit 2 ("zz")
        + hex("00"); // acknowledge part
    // The compact class comes back under its full name, and the 16 bytes as upper-case UUID text.
    // The skipped "zz" must not end up as the correlation id.
    const AmfObject ack = AmfObject::fromVariant(AmfDecoder::decodeAmf3(dsk).value());
    QCOMPARE(ack.className(), u"flex.messaging.messages.AcknowledgeMessage"_s);
    QCOMPARE(ack.text(u"body"_s), u"ok"_s);
    QCOMPARE(ack.text(u"messageId"_s), u"00112233-4455-6677-8899-AABBCCDDEEFF"_s);
    QVERIFY(ack.text(u"correlationId"_s).isEmpty());
}

void tst_AmfDecoder::malformedInputFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown marker") << hex("12");
    QTest::newRow("truncated int") << hex("04 81");
    QTest::newRow("truncated double") << hex("05 3F F8");
    QTest::newRow("truncated string") << hex("06 0B 68");
    QTest::newRow("string reference out of range") << hex("06 02");
    QTest::newRow("object reference out of range") << hex("0A 00");
    QTest::newRow("traits reference out of range") << hex("0A 05");
    // The count is 268435455 with one byte left. Sizes like this have to be checked against the
    // remaining input before memory is set aside for them.
    QTest::newRow("dense count beyond input") << hex("09 FF FF FF FF 01");
    // The header gives 16777215 sealed members, again with one byte left.
    QTest::newRow("member count beyond input") << hex("0A BF FF FF F3 01");
    QTest::newRow("byte array beyond input") << hex("0C 81 00 01");
    QTest::newRow("vector beyond input") << hex("0F BF FF FF FF 00");
    QTest::newRow("date not a number") << hex("08 01 7F F8 00 00 00 00 00 00");
    // This is the largest finite double, so a check for NaN or infinity does not catch it; the
    // range must be checked before converting to whole milliseconds.
    QTest::newRow("date out of range") << hex("08 01 7F EF FF FF FF FF FF FF");
    // An externalizable body has no general layout, so that of an unknown class can't be skipped
    // and the read has to fail.
    QTest::newRow("unknown externalizable class") << hex("0A 07 03 58 01");
    QTest::newRow("unterminated dynamic members") << hex("0A 0B 01 03 61 04 01");
    QTest::newRow("trailing bytes") << hex("01 01");
    QTest::newRow("compact message cut short") << hex("0A 07 07") + "DSK" + hex("81");
}

void tst_AmfDecoder::malformedInputFailsCleanly()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!AmfDecoder::decodeAmf3(bytes, &error));
    QVERIFY(!error.isEmpty());

    // The decoder stays failed: no later read pretends to succeed.
    AmfDecoder decoder(bytes);
    // The first read succeeds for the "trailing bytes" row, since a single value is complete
    // there; the repeat is tested just for decoders that have failed.
    if (!decoder.readAmf3())
        QVERIFY(!decoder.readAmf3());
}

// Each 09 03 01 opens an array with one item, so 100000 of them would mean as many levels of
// recursion. The depth limit has to stop this before the stack runs out.
void tst_AmfDecoder::deepNestingIsRefused()
{
    QByteArray nested;
    for (int i = 0; i < 100000; ++i)
        nested += hex("09 03 01");
    nested += hex("01");
    QString error;
    QVERIFY(!AmfDecoder::decodeAmf3(nested, &error));
    QVERIFY2(error.contains(u"nested"_s), qPrintable(error));

    QByteArray amf0;
    for (int i = 0; i < 100000; ++i)
        amf0 += hex("0A 00 00 00 01");
    AmfDecoder decoder(amf0);
    QVERIFY(!decoder.readAmf0());

    // Within the limit nesting is fine.
    QByteArray shallow;
    // MAX_DEPTH - 1 arrays and the null inside them make MAX_DEPTH levels.
    for (int i = 0; i < AmfDecoder::MAX_DEPTH - 1; ++i)
        shallow += hex("09 03 01");
    shallow += hex("01");
    QVERIFY(AmfDecoder::decodeAmf3(shallow));
}

void tst_AmfDecoder::amf0Values_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("number") << hex("00 3F F8 00 00 00 00 00 00") << QVariant(1.5);
    QTest::newRow("boolean") << hex("01 01") << QVariant(true);
    QTest::newRow("string") << hex("02 00 02 68 69") << QVariant(u"hi"_s);
    QTest::newRow("long string") << hex("0C 00 00 00 02 68 69") << QVariant(u"hi"_s);
    QTest::newRow("null") << hex("05") << QVariant();
    QTest::newRow("undefined") << hex("06") << QVariant();
    QTest::newRow("strict array") << hex("0A 00 00 00 02 05 01 00")
                                  << QVariant(QVariantList{QVariant(), false});
    // The eight bytes of the double are followed by a two-byte time zone, which must be read to
    // reach the end of the value.
    QTest::newRow("date") << hex("0B 40 8F 40 00 00 00 00 00 00 00")
                          << QVariant(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    AmfObject object;
    object.insertDynamic(u"a"_s, true);
    QTest::newRow("object") << hex("03 00 01 61 01 01 00 00 09") << object.toVariant();
    AmfObject typedObject(u"T"_s);
    typedObject.insertDynamic(u"a"_s, true);
    // AMF0 has no sealed members, so those of a typed object are expected as dynamic ones, unlike
    // in the AMF3 row above.
    QTest::newRow("typed object") << hex("10 00 01 54 00 01 61 01 01 00 00 09") << typedObject.toVariant();
    AmfArray ecma;
    ecma.associative.append({u"a"_s, true});
    QTest::newRow("ecma array") << hex("08 00 00 00 01 00 01 61 01 01 00 00 09") << QVariant::fromValue(ecma);
    // The outer array is object 0 and the empty object 1, so 07 00 01 repeats the empty object.
    QTest::newRow("reference") << hex("0A 00 00 00 02 03 00 00 09 07 00 01")
                               << QVariant(QVariantList{AmfObject::fromVariantMap({}).toVariant(),
                                      AmfObject::fromVariantMap({}).toVariant()});
    QTest::newRow("switch to amf3") << hex("11 09 03 01 04 05") << QVariant(QVariantList{5});
}

void tst_AmfDecoder::amf0Values()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    AmfDecoder decoder(bytes);
    const std::optional<QVariant> decoded = decoder.readAmf0();
    QVERIFY2(decoded, qPrintable(decoder.errorString()));
    QVERIFY(decoder.atEnd());
    QCOMPARE(*decoded, value);
}

void tst_AmfDecoder::fuzzRandomBytes()
{
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    QElapsedTimer timer;
    timer.start();
    int decodedCount = 0;
    for (int i = 0; i < 50000; ++i) {
        QByteArray bytes(random.bounded(1, 96), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // Bias towards markers so deeper paths get exercised too.
        bytes[0] = char(random.bounded(0x12));
        if (const std::optional<QVariant> decoded = AmfDecoder::decodeAmf3(bytes)) {
            ++decodedCount;
            (void)AmfMessage::fromVariant(*decoded);
        }
        // The same bytes go to the AMF0 and packet readers. Their results don't matter; they just
        // have to return.
        AmfDecoder amf0(bytes);
        (void)amf0.readAmf0();
        (void)AmfPacket::decode(bytes);
    }
    // Without a single success the message reader would never have been tried.
    QVERIFY(decodedCount > 0);
}

void tst_AmfDecoder::fuzzMutatedEncodings()
{
    const QByteArray sample = sampleEncoding();
    // The unedited sample must decode, or the failures counted below would say nothing about the
    // edits.
    QVERIFY(AmfDecoder::decodeAmf3(sample));
    QRandomGenerator random(777);
    int failures = 0;
    for (int i = 0; i < 50000; ++i) {
        QByteArray bytes = sample;
        const int edits = random.bounded(1, 4);
        for (int e = 0; e < edits; ++e) {
            switch (random.bounded(3)) {
            case 0:
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                break;
            case 1:
                // The new length is at most size - 1, so this cuts at least one byte and may leave
                // none. The + 1 in the insert case lets a byte go at the very end.
                bytes.truncate(random.bounded(int(bytes.size())));
                break;
            default:
                bytes.insert(random.bounded(int(bytes.size()) + 1), char(random.bounded(256)));
                break;
            }
            // bounded() needs a range above zero, so editing stops once the input is empty. The
            // empty input still goes to the decoder and must fail with an error.
            if (bytes.isEmpty())
                break;
        }
        QString error;
        const std::optional<QVariant> decoded = AmfDecoder::decodeAmf3(bytes, &error);
        if (!decoded) {
            ++failures;
            QVERIFY(!error.isEmpty());
        } else {
            // What the network sends goes on to the message reader, whose
            // times must take any double the bytes hold.
            for (const QVariant &element : decoded->toList())
                (void)AmfMessage::fromVariant(element);
        }
    }
    // Truncations alone guarantee that many mutations are caught.
    QVERIFY(failures > 1000);
}

QTEST_GUILESS_MAIN(tst_AmfDecoder)
#include "tst_AmfDecoder.moc"
