/*
 * Pins down the text form of the keys that AuditKeys builds for sections, questions, contacts,
 * attachments and signatures. Table-driven tests cover padding, parsing and the next copy number
 * with plain inputs. The last test is different: the key makers that take a clock remember the
 * last instant they used, so its steps depend on each other and on their order, and a call moved
 * or added there can change the keys expected after it.
 */
#include "database/AuditKeys.h"
#include "platform/core/Clock.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx {

class tst_AuditKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pattern matches every text, so any Qt warning logged during a test makes it fail.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void copyNumbers_data();
    void copyNumbers();
    void sectionAndQuestionKeys();
    void templateKeysStandAsDigits();
    void parsesSectionKeysFromTheRight_data();
    void parsesSectionKeysFromTheRight();
    void nextCopyNumber_data();
    void nextCopyNumber();
    void contactKeyFormat_data();
    void contactKeyFormat();
    void keysFromOneInstantNeverRepeat();
};

// The padded form has at least two digits and is never cut: 9 gives 09, 10 stays 10, and 100 keeps
// its three digits.
void tst_AuditKeys::copyNumbers_data()
{
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("padded");
    QTest::addColumn<QString>("plain");
    QTest::newRow("first") << 1 << u"01"_s << u"1"_s;
    QTest::newRow("second") << 2 << u"02"_s << u"2"_s;
    QTest::newRow("ninth") << 9 << u"09"_s << u"9"_s;
    QTest::newRow("tenth") << 10 << u"10"_s << u"10"_s;
    QTest::newRow("eleventh") << 11 << u"11"_s << u"11"_s;
    QTest::newRow("hundredth") << 100 << u"100"_s << u"100"_s;
}

void tst_AuditKeys::copyNumbers()
{
    QFETCH(int, copy);
    QFETCH(QString, padded);
    QFETCH(QString, plain);
    QCOMPARE(AuditKeys::paddedCopyNumber(copy), padded);
    QCOMPARE(AuditKeys::plainCopyNumber(copy), plain);
}

void tst_AuditKeys::sectionAndQuestionKeys()
{
    // A section copy carries the padded number, its questions the plain one.
    QCOMPARE(AuditKeys::sectionKey(u"A100"_s, 12, 1), u"A100-12-01"_s);
    QCOMPARE(AuditKeys::questionKey(u"A100"_s, 12, 345, 1), u"A100-12-345-1"_s);
    QCOMPARE(AuditKeys::sectionKey(u"A100"_s, 12, 2), u"A100-12-02"_s);
    QCOMPARE(AuditKeys::questionKey(u"A100"_s, 12, 345, 2), u"A100-12-345-2"_s);
    QCOMPARE(AuditKeys::sectionKey(u"A100"_s, 12, 10), u"A100-12-10"_s);
    QCOMPARE(AuditKeys::questionKey(u"A100"_s, 12, 345, 10), u"A100-12-345-10"_s);
}

void tst_AuditKeys::templateKeysStandAsDigits()
{
    // Keys read back from NUMBER columns may arrive as doubles.
    QCOMPARE(AuditKeys::templateKeyText(QVariant(12.0)), u"12"_s);
    QCOMPARE(AuditKeys::templateKeyText(QVariant(qint64(9007199254))), u"9007199254"_s);
    QCOMPARE(AuditKeys::templateKeyText(QVariant(u"12"_s)), u"12"_s);
    // Only a whole number loses its fraction part: 12.0 gives 12, while 12.5 stays as it is. 1e20
    // is beyond the range of a signed 64-bit integer, about 9.2e18, so it is expected in the
    // variant's own text form.
    QCOMPARE(AuditKeys::templateKeyText(QVariant(12.5)), u"12.5"_s);
    QCOMPARE(AuditKeys::templateKeyText(QVariant(1e20)), QVariant(1e20).toString());
    QCOMPARE(AuditKeys::sectionKey(u"A1"_s, QVariant(7.0), 3), u"A1-7-03"_s);
}

// Audit numbers may hold dashes, so only the last two parts are section and copy: 2026-03-77-12-10
// splits into 2026-03-77, 12 and 10. A key with fewer than two dashes, or with nothing before
// them, yields empty parts.
void tst_AuditKeys::parsesSectionKeysFromTheRight_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("auditNumber");
    QTest::addColumn<QString>("templateSection");
    QTest::addColumn<QString>("copy");
    QTest::newRow("plain audit number") << u"A100-12-01"_s << u"A100"_s << u"12"_s << u"01"_s;
    QTest::newRow("audit number with dash") << u"AUD-1-12-03"_s << u"AUD-1"_s << u"12"_s << u"03"_s;
    QTest::newRow("audit number with two dashes")
        << u"2026-03-77-12-10"_s << u"2026-03-77"_s << u"12"_s << u"10"_s;
    QTest::newRow("no copy number") << u"A100-12"_s << QString() << QString() << QString();
    QTest::newRow("no dash") << u"A100"_s << QString() << QString() << QString();
    QTest::newRow("empty audit number") << u"-12-01"_s << QString() << QString() << QString();
}

void tst_AuditKeys::parsesSectionKeysFromTheRight()
{
    QFETCH(QString, key);
    QFETCH(QString, auditNumber);
    QFETCH(QString, templateSection);
    QFETCH(QString, copy);
    const AuditKeys::SectionKeyParts parts = AuditKeys::parseSectionKey(key);
    QCOMPARE(parts.isValid(), !auditNumber.isEmpty());
    QCOMPARE(parts.auditNumber, auditNumber);
    QCOMPARE(parts.templateSection, templateSection);
    QCOMPARE(parts.copy, copy);
    if (parts.isValid()) {
        // A valid key must survive the way back: its parts put together again give the same text,
        // and a sibling differs in the copy part only.
        QCOMPARE(AuditKeys::siblingSectionKey(key, 4), auditNumber + u'-' + templateSection + u"-04"_s);
        QCOMPARE(AuditKeys::sectionKey(auditNumber, templateSection, copy.toInt()), key);
    } else {
        QVERIFY(AuditKeys::siblingSectionKey(key, 4).isEmpty());
    }
}

void tst_AuditKeys::nextCopyNumber_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("next");
    QTest::newRow("copies 01 and 02") << QStringList{u"AUD-1-12-01"_s, u"AUD-1-12-02"_s} << 3;
    // The next number is the highest plus one, not the count plus one or the first gap: 05 listed
    // before 01 gives 6.
    QTest::newRow("copies 01 and 05") << QStringList{u"AUD-1-12-05"_s, u"AUD-1-12-01"_s} << 6;
    QStringList nine;
    for (int copy = 1; copy <= 9; ++copy)
        nine.append(AuditKeys::sectionKey(u"AUD-1"_s, 12, copy));
    QTest::newRow("after the ninth") << nine << 10;
    QTest::newRow("after the tenth") << QStringList{u"AUD-1-12-10"_s, u"AUD-1-12-09"_s} << 11;
    QTest::newRow("none") << QStringList{} << 1;
}

void tst_AuditKeys::nextCopyNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(int, next);
    QCOMPARE(AuditKeys::nextCopyNumber(keys), next);
}

// The key is cut to 16 characters: jsm- and 1700000000123 make 17, so the final 3 goes. A name
// shorter than four characters is replaced by DEF.
void tst_AuditKeys::contactKeyFormat_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("key");
    // 13 digits after four characters: the last digit is cut away.
    QTest::newRow("long name") << u"jsmith"_s << u"jsm-170000000012"_s;
    QTest::newRow("four characters") << u"abcd"_s << u"abc-170000000012"_s;
    QTest::newRow("three characters") << u"bob"_s << u"DEF-170000000012"_s;
    QTest::newRow("empty") << QString() << u"DEF-170000000012"_s;
}

void tst_AuditKeys::contactKeyFormat()
{
    QFETCH(QString, user);
    QFETCH(QString, key);
    QCOMPARE(AuditKeys::formatContactKey(user, 1700000000123), key);
}

void tst_AuditKeys::keysFromOneInstantNeverRepeat()
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    ManualClock clock(instant);

    // Contact keys lose the last digit, so the time has to move on by up to
    // ten milliseconds before the key changes.
    const QString firstContact = AuditKeys::contactKey(u"jsmith"_s, clock);
    // The clock still stands at 1700000000123, whose key is taken, so the time used moves on by 7
    // ms to 1700000000130 and the key ends in 13.
    const QString secondContact = AuditKeys::contactKey(u"jsmith"_s, clock);
    QCOMPARE(firstContact, u"jsm-170000000012"_s);
    QCOMPARE(secondContact, u"jsm-170000000013"_s);
    QCOMPARE(secondContact.size(), AuditKeys::CONTACT_KEY_LENGTH);

    // Attachment keys hold the whole millisecond and have a last instant of their own: the first
    // still gets 1700000000123, although contact keys have moved past it.
    const QString firstAttachment = AuditKeys::attachmentKey(u"jsmith"_s, clock);
    const QString secondAttachment = AuditKeys::attachmentKey(u"jsmith"_s, clock);
    QCOMPARE(firstAttachment, u"jsmith1700000000123"_s);
    QCOMPARE(secondAttachment, u"jsmith1700000000124"_s);

    // The clock catching up later must not hand out a key twice either.
    clock.advanceMs(1);
    // The clock now reads 1700000000124, which the second attachment key used already, so
    // 1700000000125 is next.
    QCOMPARE(AuditKeys::attachmentKey(u"jsmith"_s, clock), u"jsmith1700000000125"_s);

    // Signatures of one save share the instant and differ by position.
    const QString signature0 = AuditKeys::signatureKey(u"jsmith"_s, clock, 0);
    // Position 1 follows position 0 of the same save and keeps the instant 1700000000124; the
    // position is the last character.
    const QString signature1 = AuditKeys::signatureKey(u"jsmith"_s, clock, 1);
    QCOMPARE(signature0, u"jsmith17000000001240"_s);
    QCOMPARE(signature1, u"jsmith17000000001241"_s);
    // Position 0 again begins a new save, so the instant moves from 1700000000124 to
    // 1700000000125.
    QCOMPARE(AuditKeys::signatureKey(u"jsmith"_s, clock, 0), u"jsmith17000000001250"_s);

    // Another user at the same instant has keys of their own.
    QCOMPARE(AuditKeys::contactKey(u"mjones"_s, clock), u"mjo-170000000012"_s);
}

} // namespace qtx

QTEST_GUILESS_MAIN(qtx::tst_AuditKeys)
#include "tst_AuditKeys.moc"
