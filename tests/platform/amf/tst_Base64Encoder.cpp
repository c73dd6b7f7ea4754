/*
 * Compares the Base64 encoder and decoder with known pairs, with rows that pin down how irregular
 * text is read, and with Qt's own encoder. Encoding is strict and padded, while decoding is
 * lenient: it skips foreign characters and reports no error. The decoding rows therefore state
 * what bytes remain, not whether the text was valid.
 */
#include "platform/amf/Base64Encoder.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_Base64Encoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rfc4648Vectors_data();
    void rfc4648Vectors();
    void decodingRules_data();
    void decodingRules();
    void agreesWithQtOnEveryLength();
};

void tst_Base64Encoder::rfc4648Vectors_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QByteArray() << QString();
    // The byte 0x66 is 01100110: the first six bits, 25, give Z, the last two padded with zeros,
    // 32, give g, and two padding signs fill the group.
    QTest::newRow("f") << QByteArray("f") << u"Zg=="_s;
    QTest::newRow("fo") << QByteArray("fo") << u"Zm8="_s;
    QTest::newRow("foo") << QByteArray("foo") << u"Zm9v"_s;
    QTest::newRow("foob") << QByteArray("foob") << u"Zm9vYg=="_s;
    QTest::newRow("fooba") << QByteArray("fooba") << u"Zm9vYmE="_s;
    QTest::newRow("foobar") << QByteArray("foobar") << u"Zm9vYmFy"_s;
    // These bytes split into the six-bit values 62, 63, 62, 63, so both signs of the standard
    // alphabet are used.
    QTest::newRow("high bytes") << QByteArray("\xfb\xff\xbf", 3) << u"+/+/"_s;
}

void tst_Base64Encoder::rfc4648Vectors()
{
    QFETCH(QByteArray, plain);
    QFETCH(QString, encoded);
    QCOMPARE(Base64Encoder::encode(plain), encoded);
    QCOMPARE(Base64Encoder::decode(encoded), plain);
    // The overload for bytes must agree with the one for QString.
    QCOMPARE(Base64Encoder::decode(encoded.toLatin1()), plain);
}

void tst_Base64Encoder::decodingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("line breaks are skipped") << u"Zm9v\r\nYmFy\n"_s << QByteArray("foobar");
    // The - and _ of the URL alphabet are skipped like blanks, not read as 62 and 63, which leaves
    // Zm9v.
    QTest::newRow("foreign characters anywhere") << u" Z-m_9\tv "_s << QByteArray("foo");
    // Places count within a group of four. After QQ the padding stands third, so A is complete and
    // the second QQ== is not read.
    QTest::newRow("padding in third place ends decoding") << u"QQ==QQ=="_s << QByteArray("A");
    QTest::newRow("padding in fourth place ends decoding") << u"QUI=QUI="_s << QByteArray("AB");
    // Here no byte can be pending yet, so the sign is passed over like a foreign character.
    QTest::newRow("padding in first place is skipped") << u"=Zm9v"_s << QByteArray("foo");
    QTest::newRow("padding in second place is skipped") << u"Z=m9v"_s << QByteArray("foo");
    QTest::newRow("two characters give one byte") << u"QQ"_s << QByteArray("A");
    QTest::newRow("three characters give two bytes") << u"QUI"_s << QByteArray("AB");
    // A lone character holds six bits, too few for a byte, so Y is dropped.
    QTest::newRow("a single last character gives nothing") << u"Zm9vY"_s << QByteArray("foo");
    // The escape takes exactly four hex digits, so the 9 after it is a character of its own.
    QTest::newRow("beyond ascii is skipped") << u"Zm\u00e99v"_s << QByteArray("foo");
    QTest::newRow("empty") << QString() << QByteArray();
}

void tst_Base64Encoder::decodingRules()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Base64Encoder::decode(text), bytes);
    QCOMPARE(Base64Encoder::decodeToString(text), QString::fromUtf8(bytes));
}

void tst_Base64Encoder::agreesWithQtOnEveryLength()
{
    QRandomGenerator random(99);
    // Lengths 0 to 199 cover each remainder by 3, and so each amount of padding, many times over.
    for (int length = 0; length < 200; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        const QString encoded = Base64Encoder::encode(bytes);
        QCOMPARE(encoded.toLatin1(), bytes.toBase64());
        QCOMPARE(Base64Encoder::decode(encoded), bytes);
    }
    // Five characters but seven bytes in UTF-8, so the text must be decoded as UTF-8 after the
    // Base64 step.
    QCOMPARE(Base64Encoder::decodeToString(Base64Encoder::encode(u"Grüße"_s.toUtf8())), u"Grüße"_s);
}

QTEST_GUILESS_MAIN(tst_Base64Encoder)
#include "tst_Base64Encoder.moc"
