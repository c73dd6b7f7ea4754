/*
 * These tests check the limits on an attached file, the type given to a suffix, the transactions
 * that store and delete attachments, and the mapping of query rows to AttachmentVO. The limit,
 * type and mapping tests need no database. The others create their own PerformDatabase, seed it
 * through builder() before open(), run transactions with run(), and read the tables back with
 * plain SQL. No rows are shared between tests, so they can run alone or in another order.
 */
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "perform/AttachmentRows.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/PerformUtil.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
// Built with the fixture's own key helper, so it equals the key that preparing the first audit
// gives its Storage question. The photo, file and ordering tests all hang their attachments on it.
const QString question
    = FixtureBuilder::questionKey(QString::fromLatin1(S::AUDIT_1), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
} // namespace

class tst_AttachmentRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before every test function and data row. It has to be repeated there
    // because the expectation lasts for one test run only; the pattern matches any text, so a
    // single Qt warning fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void fileChecks_data();
    void fileChecks();
    void attachmentType_data();
    void attachmentType();
    void fileAndPhotoRows();
    void deletionIsRecorded();
    void attachmentsAsPanesShowThem_data();
    void attachmentsAsPanesShowThem();
    void storedRowsKeepTheirOrder();
};

void tst_AttachmentRows::fileChecks_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("check");
    using C = AttachmentRows::FileCheck;
    // The limit is inclusive: 200 * 1024 = 204800 bytes pass, and 204801 in the next row are
    // TooLarge. The short name keeps the name limit out of play.
    QTest::newRow("exactly 200 KiB") << 200 * 1024 << 10 << int(C::Ok);
    QTest::newRow("one byte more") << 200 * 1024 + 1 << 10 << int(C::TooLarge);
    QTest::newRow("63 characters") << 10 << 63 << int(C::Ok);
    // 63 characters is the longest accepted name and 64 the first refused one. With just 10 bytes
    // of data, the size limit cannot decide the result.
    QTest::newRow("64 characters") << 10 << 64 << int(C::NameTooLong);
    // An empty name passes this check, so a caller that needs a name has to ask for one
    // separately.
    QTest::newRow("empty name") << 10 << 0 << int(C::Ok);
}

void tst_AttachmentRows::fileChecks()
{
    QFETCH(int, bytes);
    QFETCH(int, nameLength);
    QFETCH(int, check);
    // The buffers are really filled to the requested lengths, because the check measures the data
    // and the name themselves. Suffix and comments stay at their defaults.
    AttachmentRows::FileAttachment file{
        .data = QByteArray(bytes, 'x'), .fileName = QString(nameLength, u'n')};
    QCOMPARE(int(AttachmentRows::checkFile(file)), check);
}

void tst_AttachmentRows::attachmentType_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("type");
    // Suffixes are matched regardless of case: "JPG" and "jpeg" both give PHOTO.
    QTest::newRow("jpg in capitals") << u"JPG"_s << u"PHOTO"_s;
    QTest::newRow("jpeg") << u"jpeg"_s << u"PHOTO"_s;
    QTest::newRow("pdf") << u"pdf"_s << u"OTHER"_s;
    // A file without a suffix gets a type too; a null string falls through to OTHER.
    QTest::newRow("none") << QString() << u"OTHER"_s;
}

void tst_AttachmentRows::attachmentType()
{
    QFETCH(QString, suffix);
    QFETCH(QString, type);
    QCOMPARE(AttachmentRows::attachmentType(suffix), type);
}

void tst_AttachmentRows::fileAndPhotoRows()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    PerformAuditPrepper prepper(fixture.db(), fixture.clock(), PerformDatabase::user());
    // Preparing the audit first creates the question row that the attachments below refer to.
    QVERIFY(fixture.run(prepper.getPrepperTransaction(PerformDatabase::audit1())));
    AttachmentRows rows(fixture.db(), fixture.clock(), PerformDatabase::user());
    // 1536 bytes are 1.5 KiB, a size that shows whether the fraction survives in NVAT_ATTRIBUTE1.
    const QByteArray pdf(1536, 'p');
    QVERIFY(fixture.run(rows.fileTransaction(question,
        {.data = pdf, .fileName = u"invoice.pdf"_s, .suffix = u"pdf"_s, .comments = u"Delivery"_s})));
    // Moves the clock so that the two rows get different creation times. The query below sorts by
    // CREATE_DATE, and with equal times the file would not be certain to come first.
    fixture.clock().advanceMs(5);
    QVERIFY(fixture.run(rows.photoTransaction(question, QString(), QByteArray("jpeg-bytes"))));

    const QList<QVariantMap> stored
        = fixture.rows(u"SELECT ID, FACILITY_CODE, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, "
                       "ATTACHMENT_NAME, DESCRIPTION, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2, "
                       "NVAT_ATTRIBUTE3, CREATE_USER, ATTACHMENT_CATG FROM nv_attachments "
                       "ORDER BY CREATE_DATE"_s);
    QCOMPARE(stored.size(), 2);
    const QVariantMap file = stored.at(0);
    QCOMPARE(file.value(u"FACILITY_CODE"_s).toString(), QString::fromLatin1(S::FACILITY));
    QCOMPARE(file.value(u"OBJECT_TYPE"_s).toString(), u"AUDIT"_s);
    // The transaction was given the question key alone, so the audit it belongs to, like the
    // facility above, has to be found from that key.
    QCOMPARE(file.value(u"OBJECT_REF"_s).toString(), PerformDatabase::audit1());
    QCOMPARE(file.value(u"ATTACHMENT_TYPE"_s).toString(), u"OTHER"_s);
    QCOMPARE(file.value(u"DESCRIPTION"_s).toString(), u"Delivery"_s);
    // 1536 / 1024 = 1.5: the size is stored in KiB, with its fraction.
    QCOMPARE(file.value(u"NVAT_ATTRIBUTE1"_s).toString(), u"1.5"_s);
    QCOMPARE(file.value(u"NVAT_ATTRIBUTE2"_s).toString(), u"QUESTION"_s);
    QCOMPARE(file.value(u"NVAT_ATTRIBUTE3"_s).toString(), question);
    QCOMPARE(file.value(u"ATTACHMENT_CATG"_s).toString(), u"NONE"_s);
    QVERIFY(file.value(u"ID"_s).toString().startsWith(PerformDatabase::user()));
    const QVariantMap photo = stored.at(1);
    QCOMPARE(photo.value(u"ATTACHMENT_TYPE"_s).toString(), u"PHOTO"_s);
    // The photo was passed without a name, so one is generated from the clock in milliseconds. The
    // clock has not moved since, which is why reading it again here gives the same number.
    QCOMPARE(photo.value(u"ATTACHMENT_NAME"_s).toString(),
        u"zorvikcap_%1.png"_s.arg(fixture.clock().now().toMSecsSinceEpoch()));
    // Both rows keep the user name within the server's 30 characters.
    for (const QVariantMap &row : stored)
        QCOMPARE(row.value(u"CREATE_USER"_s).toString(), PerformDatabase::user().left(30));
}

void tst_AttachmentRows::deletionIsRecorded()
{
    PerformDatabase fixture;
    // The apostrophe in the ID tests quoting in both places where the ID is used: the deletion
    // itself and the SQL text recorded for it.
    fixture.builder().insert(
        u"nv_attachments"_s, {{u"ID"_s, u"it's-1"_s}, {u"NVAT_ATTRIBUTE2"_s, u"QUESTION"_s}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    AttachmentRows rows(fixture.db(), fixture.clock(), PerformDatabase::user());
    QVERIFY(fixture.run(rows.deleteTransaction(u"it's-1"_s)));
    QCOMPARE(fixture.value(u"SELECT COUNT(*) FROM nv_attachments"_s).toInt(), 0);
    // The recorded deletion is complete SQL with the value written in, not a bound parameter, so
    // the apostrophe must be doubled to keep the literal whole.
    QCOMPARE(
        fixture.recordedDeletions(), QStringList({u"DELETE FROM nv_attachments WHERE ID = 'it''s-1'"_s}));
}

void tst_AttachmentRows::attachmentsAsPanesShowThem_data()
{
    // Each row: the query row, then the fields as "name|data|desc|type|label|size|id|bytes",
    // with "<null>" for an absent label or bytes.
    QTest::addColumn<QVariantMap>("row");
    // Eight fields are joined by seven bars, so an empty field still takes up its place.
    QTest::addColumn<QString>("fields");
    // The image bytes show up twice, as text in the second field and as raw bytes in the last.
    QTest::newRow("all columns") << QVariantMap{{u"ID"_s, u"u1"_s}, {u"ATTACHMENT_NAME"_s, u"a.jpg"_s},
        {u"DESCRIPTION"_s, u"Dock"_s}, {u"ATTACHMENT_TYPE"_s, u"PHOTO"_s},
        {u"ATTACHMENT"_s, QByteArray("img")}, {u"RV_MEANING"_s, u"Photo"_s}, {u"NVAT_ATTRIBUTE1"_s, 0.5}}
                                 << u"a.jpg|img|Dock|PHOTO|Photo|0.5|u1|img"_s;
    // A size of 0.0 becomes an empty text, not "0". Columns missing from the row give empty texts,
    // or "<null>" for the two optional fields.
    QTest::newRow("size zero reads as empty")
        << QVariantMap{{u"ID"_s, u"u2"_s}, {u"NVAT_ATTRIBUTE1"_s, 0.0}} << u"||||<null>||u2|<null>"_s;
    // The number 12 is shown without decimals. A description that is just "0" comes out empty, in
    // the same way as a zero size.
    QTest::newRow("whole size, text size")
        << QVariantMap{{u"NVAT_ATTRIBUTE1"_s, 12}, {u"DESCRIPTION"_s, u"0"_s}} << u"||||<null>|12||<null>"_s;
    // An invalid QVariant, which is how a NULL column arrives, counts the same as a column that is
    // not there.
    QTest::newRow("null bytes and label") << QVariantMap{{u"ATTACHMENT"_s, QVariant()},
        {u"RV_MEANING"_s, QVariant()}, {u"ATTACHMENT_NAME"_s, u""_s}}
                                          << u"||||<null>|||<null>"_s;
    // Here both optional fields hold a value, though an empty one, so neither reads "<null>".
    // Together with the row above, this fixes the difference between NULL and empty.
    QTest::newRow("empty label is a label")
        << QVariantMap{{u"RV_MEANING"_s, u""_s}, {u"ATTACHMENT"_s, QByteArray()}} << u"|||||||"_s;
    // The literal is split after \xB1 because a hex escape takes in every hex digit that follows,
    // and the "a" of "al" would become part of it. The bytes C3 B1 are the UTF-8 form of U+00F1.
    QTest::newRow("bytes as UTF-8 text") << QVariantMap{{u"ATTACHMENT"_s,
        QByteArray("Se\xC3\xB1"
                   "al")}} << u"|Se\u00F1al|||<null>|||Se\u00F1al"_s;
}

void tst_AttachmentRows::attachmentsAsPanesShowThem()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, fields);
    const QList<AttachmentVO> vos = PerformUtil::getAttachmentVOFromObject({row});
    QCOMPARE(vos.size(), 1);
    const AttachmentVO &vo = vos.first();
    // Turns either optional type into text for the comparison. Bytes need decoding while a QString
    // can be returned as it is, so the branch is chosen at compile time.
    const auto shown = [](const auto &value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::optional<QByteArray>>)
            return value ? QString::fromUtf8(*value) : u"<null>"_s;
        else
            return value ? *value : u"<null>"_s;
    };
    // The order must match the field order described in the data function, since the comparison is
    // made on one joined string.
    const QStringList seen{vo.attachmentName, vo.attachmentData, vo.attachmentDesc, vo.attachmentType,
        shown(vo.attachmentTypeLbl), vo.attachmentSize, vo.attachmentID, shown(vo.attachmentBytes)};
    QCOMPARE(seen.join(u'|'), fields);
    QVERIFY(PerformUtil::getAttachmentVOFromObject({}).isEmpty());
}

void tst_AttachmentRows::storedRowsKeepTheirOrder()
{
    PerformDatabase fixture;
    // The IDs go in as b, a, c, so sorting by ID would give a different result from keeping the
    // stored order.
    for (const char *id : {"b-2", "a-1", "c-3"})
        fixture.builder().insert(u"nv_attachments"_s,
            {{u"ID"_s, QString::fromLatin1(id)}, {u"NVAT_ATTRIBUTE2"_s, u"QUESTION"_s},
                {u"NVAT_ATTRIBUTE3"_s, question}, {u"NVAT_ATTRIBUTE1"_s, 1.25},
                {u"ATTACHMENT"_s, QByteArray(id)}});
    QVERIFY2(fixture.open(), qPrintable(fixture.errorText()));
    QList<QVariantMap> rows;
    // Names and values are paired by position: ":seq" takes the question key and ":mode" takes
    // "QUESTION", which the seeded rows carry in NVAT_ATTRIBUTE3 and NVAT_ATTRIBUTE2.
    for (const auto &row : fixture.db().executeQuery(
             AuditMasterSql::GET_ATTACHMENT, {u":seq"_s, u":mode"_s}, {question, u"QUESTION"_s}))
        rows.append(row.toMap());
    const QList<AttachmentVO> vos = PerformUtil::getAttachmentVOFromObject(rows);
    QStringList ids;
    for (const AttachmentVO &vo : vos)
        ids << vo.attachmentID + u'=' + vo.attachmentSize + u'=' + vo.attachmentData;
    // Neither the query nor the mapping may reorder rows. Size and data are joined to each ID so
    // that a value landing on the wrong row would show as well.
    QCOMPARE(ids, QStringList({u"b-2=1.25=b-2"_s, u"a-1=1.25=a-1"_s, u"c-3=1.25=c-3"_s}));
}

} // namespace qtx::test

// The test needs an application object but no display. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(qtx::test::tst_AttachmentRows)
#include "tst_AttachmentRows.moc"
