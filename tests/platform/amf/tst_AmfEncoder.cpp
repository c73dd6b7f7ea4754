/*
 * Checks the exact bytes AmfEncoder writes for AMF3 and AMF0 and that AmfDecoder reads them back
 * as equal values. The fixed byte rows pin the format itself; the round trips cover larger values
 * and long reference tables, where a mistake shared by both sides could go unseen. Further tests
 * measure the saving from references and follow the externalizable classes and the switch from
 * AMF0 to AMF3. The encoder numbers strings and traits as it writes them, so the order of values
 * decides the expected bytes.
 */
#include "platform/amf/AmfArray.h"
#include "platform/amf/AmfClassNames.h"
#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfObject.h"
#include "support/HexBytes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::hex;

// insert() makes sealed members, whose names go into the traits. Their order here is the order in
// the bytes, so it matters for the expected values.
AmfObject typed(const QString &name, std::initializer_list<std::pair<QString, QVariant>> members)
{
    AmfObject o(name);
    for (const auto &[k, v] : members)
        o.insert(k, v);
    return o;
}
} // namespace

class tst_AmfEncoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void goldenBytes_data();
    void goldenBytes();
    void roundTrip_data();
    void roundTrip();
    void repeatedStringsAndTraitsGoByReference();
    void arrayCollectionIsWrittenExternally();
    void amf0SwitchesToAmf3ForObjects();
    void compactAcknowledgeReadsBack();
};

// The integer rows sit on both sides of each change in length: 127 and 128, 16383 and 16384,
// 2097151 and 2097152. Past the 29-bit range, -268435456 to 268435455, a number must become a
// double instead of losing bits.
void tst_AmfEncoder::goldenBytes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << QVariant() << hex("01");
    QTest::newRow("false") << QVariant(false) << hex("02");
    QTest::newRow("true") << QVariant(true) << hex("03");
    QTest::newRow("int 0") << QVariant(0) << hex("04 00");
    QTest::newRow("int 127") << QVariant(127) << hex("04 7F");
    QTest::newRow("int 128") << QVariant(128) << hex("04 81 00");
    QTest::newRow("int 16383") << QVariant(16383) << hex("04 FF 7F");
    QTest::newRow("int 16384") << QVariant(16384) << hex("04 81 80 00");
    QTest::newRow("int 2097151") << QVariant(2097151) << hex("04 FF FF 7F");
    QTest::newRow("int 2097152") << QVariant(2097152) << hex("04 80 C0 80 00");
    QTest::newRow("int max") << QVariant(268435455) << hex("04 BF FF FF FF");
    QTest::newRow("int -1") << QVariant(-1) << hex("04 FF FF FF FF");
    // Negative numbers are written as value + 536870912, here 268435456, of which just the top bit
    // is set.
    QTest::newRow("int min") << QVariant(-268435456) << hex("04 C0 80 80 00");
    QTest::newRow("int beyond 29 bits is a double")
        << QVariant(268435456) << hex("05 41 B0 00 00 00 00 00 00");
    QTest::newRow("int64 beyond is a double")
        << QVariant(qint64(-268435457)) << hex("05 C1 B0 00 00 01 00 00 00");
    QTest::newRow("double 1.5") << QVariant(1.5) << hex("05 3F F8 00 00 00 00 00 00");
    // A null QString is still a string, so it is written as one of length zero and not as the null
    // marker.
    QTest::newRow("empty string") << QVariant(QString()) << hex("06 01");
    QTest::newRow("string") << QVariant(u"hello"_s) << hex("06 0B 68 65 6C 6C 6F");
    // The length counts UTF-8 bytes, not characters: one character gives 2 bytes, and 2 * 2 + 1 is
    // 05.
    QTest::newRow("utf-8 string") << QVariant(u"\u00e9"_s) << hex("06 05 C3 A9");
    QTest::newRow("date at the epoch")
        << QVariant(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)) << hex("08 01 00 00 00 00 00 00 00 00");
    QTest::newRow("date ms") << QVariant(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC))
                             << hex("08 01 40 8F 40 00 00 00 00 00");
    QTest::newRow("byte array") << QVariant(QByteArray("\x01\x02\x03", 3)) << hex("0C 07 01 02 03");
    QTest::newRow("dense array") << QVariant(QVariantList{1, 2}) << hex("09 05 01 04 01 04 02");
    QTest::newRow("string list") << QVariant(QStringList{u"a"_s}) << hex("09 03 01 06 03 61");
    AmfArray mixed;
    mixed.associative.append({u"a"_s, 1});
    mixed.dense.append(true);
    QTest::newRow("array with keys") << QVariant::fromValue(mixed) << hex("09 03 03 61 04 01 01 03");
    QTest::newRow("anonymous object from map")
        << QVariant(QVariantMap{{u"a"_s, 1}}) << hex("0A 0B 01 03 61 04 01 01");
    QTest::newRow("typed sealed object")
        << typed(u"T"_s, {{u"x"_s, 1}}).toVariant() << hex("0A 13 03 54 03 78 04 01");
    AmfObject dynamicTyped = typed(u"T"_s, {{u"x"_s, 1}});
    dynamicTyped.insertDynamic(u"y"_s, 2);
    // 1B is binary 11011: one sealed member plus the dynamic bit. The sealed value 04 01 comes
    // first, then the pair y = 2, then the empty name 01 as end mark.
    QTest::newRow("typed dynamic object")
        << dynamicTyped.toVariant() << hex("0A 1B 03 54 03 78 04 01 03 79 04 02 01");
    QTest::newRow("traits by reference") << QVariant(
        QVariantList{typed(u"T"_s, {{u"x"_s, 1}}).toVariant(), typed(u"T"_s, {{u"x"_s, 2}}).toVariant()})
                                         << hex("09 05 01 0A 13 03 54 03 78 04 01 0A 01 04 02");
    // The second "ab" becomes reference 00, but the empty string is written as 01 both times,
    // since it never enters the string table.
    QTest::newRow("strings by reference") << QVariant(QVariantList{u"ab"_s, u"ab"_s, u""_s, u""_s})
                                          << hex("09 09 01 06 05 61 62 06 00 06 01 06 01");
}

void tst_AmfEncoder::goldenBytes()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);
    // Compared as spaced hex text, so that a failure shows readable bytes.
    QCOMPARE(AmfEncoder::encodeAmf3(value).toHex(' '), bytes.toHex(' '));
}

void tst_AmfEncoder::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("int") << QVariant(-123456);
    QTest::newRow("double") << QVariant(-0.125);
    QTest::newRow("string") << QVariant(u"Grüße, 東京"_s);
    // 70000 characters make the length header 140001, which takes three bytes.
    QTest::newRow("long string") << QVariant(QString(70000, u'x'));
    QTest::newRow("bytes") << QVariant(QByteArray(300, '\xff'));
    QTest::newRow("date") << QVariant(QDateTime::fromMSecsSinceEpoch(1717171717123, Qt::UTC));
    QTest::newRow("nested lists") << QVariant(
        QVariantList{QVariantList{1, QVariantList{u"x"_s}}, QVariant()});

    AmfObject column(u"org.qtx.norvan.sync.remoteobjects.Column"_s);
    column.insert(u"name"_s, u"AUDIT_NO"_s);
    column.insert(u"type"_s, u"TEXT"_s);
    column.insert(u"values"_s, QVariantList{u"A-1"_s, QVariant(), 3});
    AmfObject table(u"org.qtx.norvan.sync.remoteobjects.Table"_s);
    table.insert(u"name"_s, u"audits"_s);
    table.insert(u"columns"_s, QVariantList{column.toVariant(), column.toVariant()});
    QTest::newRow("typed objects sharing traits") << table.toVariant();

    AmfObject anonymous;
    anonymous.insertDynamic(u"k"_s, u"v"_s);
    QTest::newRow("anonymous object") << anonymous.toVariant();

    // Enough distinct texts to grow the reference table several times, then
    // each again by reference (indexes beyond one byte included).
    QVariantList texts;
    for (int i = 0; i < 5000; ++i)
        texts.append(u"text %1"_s.arg(i));
    // "text i" stands at index i of the string table and its reference is i * 2: 4999 gives 9998
    // in two bytes, while the last one, i = 1, gives 2 in one byte.
    for (int i = 4999; i >= 0; i -= 7)
        texts.append(u"text %1"_s.arg(i));
    QTest::newRow("many texts by reference") << QVariant(texts);
}

void tst_AmfEncoder::roundTrip()
{
    QFETCH(QVariant, value);
    QString error;
    const std::optional<QVariant> decoded = AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(value), &error);
    QVERIFY2(decoded, qPrintable(error));
    QCOMPARE(*decoded, value);
}

void tst_AmfEncoder::repeatedStringsAndTraitsGoByReference()
{
    AmfObject row(u"org.qtx.norvan.sync.remoteobjects.Column"_s);
    row.insert(u"name"_s, u"QUESTION_TEXT"_s);
    row.insert(u"type"_s, u"TEXT"_s);
    row.insert(u"values"_s, QVariantList{});
    QVariantList many;
    for (int i = 0; i < 1000; ++i)
        many.append(row.toVariant());
    // The nine bytes are 0A 01 for object and traits, 06 with a one-byte index for each of the two
    // texts, and 09 01 01 for the empty list. A list of 1000 needs the header 2001, two bytes
    // instead of one. The sum holds because equal objects are written out again and not as object
    // references.
    const QByteArray once = AmfEncoder::encodeAmf3(QVariantList{row.toVariant()});
    const QByteArray all = AmfEncoder::encodeAmf3(many);
    // After the first, each object costs its marker, a traits reference, two
    // string references and an empty array: nine bytes (and the longer list
    // header one more).
    QCOMPARE(all.size(), once.size() + 1 + 999 * 9);
}

void tst_AmfEncoder::arrayCollectionIsWrittenExternally()
{
    AmfObject collection(AmfClassNames::ARRAY_COLLECTION);
    // This sets the externalizable bit in the header 07. The list then follows the class name
    // directly, and the member name "source" does not appear in the bytes.
    collection.setExternalizable(true);
    collection.insert(u"source"_s, QVariantList{5});
    const QByteArray bytes = AmfEncoder::encodeAmf3(collection.toVariant());
    QCOMPARE(bytes.toHex(' '),
        (hex("0A 07 43") + "flex.messaging.io.ArrayCollection" + hex("09 03 01 04 05")).toHex(' '));
    // Readers want the list, not the wrapper.
    QCOMPARE(AmfDecoder::decodeAmf3(bytes).value(), QVariant(QVariantList{5}));
}

void tst_AmfEncoder::amf0SwitchesToAmf3ForObjects()
{
    AmfEncoder encoder;
    // The marker 11 covers one value: the map is written as an AMF3 object, and the null after it
    // is the AMF0 marker 05 again.
    encoder.writeAmf0(QVariantList{u"s"_s, 2.0, QVariantMap{{u"a"_s, true}}, QVariant()});
    QCOMPARE(encoder.data().toHex(' '),
        hex("0A 00 00 00 04"
            " 02 00 01 73"
            " 00 40 00 00 00 00 00 00 00"
            " 11 0A 0B 01 03 61 03 01"
            " 05")
            .toHex(' '));
}

void tst_AmfEncoder::compactAcknowledgeReadsBack()
{
    AmfObject ack(u"DSK"_s);
    ack.setExternalizable(true);
    ack.insert(u"body"_s, u"result"_s);
    ack.insert(u"clientId"_s, u"6C6F7665-0000-4000-8000-00000000CAFE"_s);
    ack.insert(u"destination"_s, u"FileCall"_s);
    ack.insert(u"headers"_s, QVariantMap{{u"DSId"_s, u"abc"_s}});
    // An id that is no UUID has to travel as text, since it can't be packed into 16 bytes. The
    // test mixes both kinds, and each must come back unchanged, including the upper-case hex
    // digits.
    ack.insert(u"messageId"_s, u"not-a-uuid"_s);
    ack.insert(u"correlationId"_s, u"11111111-2222-3333-4444-555555555555"_s);
    ack.insert(u"timestamp"_s, 1700000000000.0);

    const QVariant decoded = AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(ack.toVariant())).value();
    const AmfObject o = AmfObject::fromVariant(decoded);
    // Reading gives the full class name in place of the short one, so callers need to know just
    // one acknowledge class.
    QCOMPARE(o.className(), QString(AmfClassNames::ACKNOWLEDGE_MESSAGE));
    QCOMPARE(o.text(u"body"_s), u"result"_s);
    QCOMPARE(o.text(u"clientId"_s), u"6C6F7665-0000-4000-8000-00000000CAFE"_s);
    QCOMPARE(o.text(u"destination"_s), u"FileCall"_s);
    QCOMPARE(o.text(u"messageId"_s), u"not-a-uuid"_s);
    QCOMPARE(o.text(u"correlationId"_s), u"11111111-2222-3333-4444-555555555555"_s);
    QCOMPARE(o.value(u"timestamp"_s).toDouble(), 1700000000000.0);
    QCOMPARE(o.value(u"headers"_s).toMap().value(u"DSId"_s), QVariant(u"abc"_s));
}

QTEST_GUILESS_MAIN(tst_AmfEncoder)
#include "tst_AmfEncoder.moc"
