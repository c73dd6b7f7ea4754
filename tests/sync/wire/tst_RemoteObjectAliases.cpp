/*
 * Sends the sync records through the AMF3 encoder and decoder and checks that names, field order
 * and values survive. Each record becomes a variant with toVariant() and passes through
 * overTheWire(). The result is then read either as a bare AmfObject, to see the class name and
 * sealed fields, or with the record's own fromAmf(), to compare values. A renamed or reordered
 * field fails the first kind of test, a field lost in conversion the second.
 */
#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfObject.h"
#include "sync/wire/AcknowledgeResponse.h"
#include "sync/wire/DeleteStatementPackage.h"
#include "sync/wire/RemoteObjectAliases.h"
#include "sync/wire/SyncResponse.h"
#include "sync/wire/Table.h"
#include "sync/wire/UpdatePackage.h"
#include "sync/wire/User.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// What the other side sees: the record through the wire and back.
QVariant overTheWire(const QVariant &value)
{
    // A failed decode ends the whole run with qFatal, since QVERIFY returns without a value and so
    // does not fit a function that returns one.
    QString error;
    const std::optional<QVariant> back = AmfDecoder::decodeAmf3(AmfEncoder::encodeAmf3(value), &error);
    if (!back)
        qFatal("decode failed: %s", qPrintable(error));
    return *back;
}
} // namespace

class tst_RemoteObjectAliases : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. It has to be repeated because failOnWarning lasts
    // only for the current test function; with it, a Qt warning from the encoder or decoder
    // becomes a failure.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void recordsTravelUnderTheirAliases_data();
    void recordsTravelUnderTheirAliases();
    void userReadsBackFieldByField();
    void tablesReadBackWithTheirColumns();
    void responsesReadBack();
};

void tst_RemoteObjectAliases::recordsTravelUnderTheirAliases_data()
{
    // The fields are listed in their expected wire order, and the list comparison is sensitive to
    // it. Default-constructed records are enough, because an unset field still has to appear among
    // the sealed names.
    QTest::addColumn<QVariant>("record");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("User") << User().toVariant() << u"org.qtx.norvan.sync.remoteobjects.User"_s
                          << QStringList{u"name"_s, u"lastSyncDate"_s, u"systemPlatform"_s, u"versionNo"_s,
                                 u"activationCode"_s, u"previousUser"_s, u"syncProfile"_s, u"syncLanguage"_s};
    QTest::newRow("DeleteStatementPackage")
        << DeleteStatementPackage().toVariant()
        << u"org.qtx.norvan.sync.remoteobjects.DeleteStatementPackage"_s << QStringList{u"statements"_s};
    QTest::newRow("Table") << Table().toVariant() << u"org.qtx.norvan.sync.remoteobjects.Table"_s
                           << QStringList{u"name"_s, u"columns"_s};
    QTest::newRow("Column") << Column().toVariant() << u"org.qtx.norvan.sync.remoteobjects.Column"_s
                            << QStringList{u"name"_s, u"type"_s, u"values"_s};
    QTest::newRow("SyncResponse") << SyncResponse().toVariant()
                                  << u"org.qtx.norvan.sync.remoteobjects.SyncResponse"_s
                                  << QStringList{
                                         u"fileUrl"_s, u"fileName"_s, u"logSequence"_s, u"requestErrors"_s};
    QTest::newRow("AcknowledgeResponse")
        << AcknowledgeResponse().toVariant() << u"org.qtx.norvan.sync.remoteobjects.AcknowledgeResponse"_s
        << QStringList{u"message"_s, u"activationUrl"_s};
    QTest::newRow("UpdatePackage") << UpdatePackage().toVariant()
                                   << u"org.qtx.norvan.sync.remoteobjects.UpdatePackage"_s
                                   << QStringList{u"name"_s, u"data"_s, u"version"_s};
}

void tst_RemoteObjectAliases::recordsTravelUnderTheirAliases()
{
    QFETCH(QVariant, record);
    QFETCH(QString, alias);
    QFETCH(QStringList, fields);
    const AmfObject wire = AmfObject::fromVariant(overTheWire(record));
    QCOMPARE(wire.className(), alias);
    // The alias on the wire must also be known to the shared list, so a new record has to be added
    // in both places.
    QVERIFY(RemoteObjectAliases::all().contains(alias));
    QCOMPARE(wire.sealedNames(), fields);
    // A dynamic object could carry further names besides the sealed ones, which the comparison
    // above would not show.
    QVERIFY(!wire.isDynamic());
}

void tst_RemoteObjectAliases::userReadsBackFieldByField()
{
    User user;
    // A new user starts with the current time as its last sync date; the five seconds allow for
    // the time that passes between the two clock readings.
    QVERIFY(qAbs(user.lastSyncDate.secsTo(QDateTime::currentDateTime())) < 5);
    user.name = u"jdoe"_s;
    user.lastSyncDate = User::initialSyncDate();
    user.systemPlatform = u"Linux 6.1"_s;
    user.versionNo = u"1.0.0"_s;
    user.activationCode = u"ZRV-DEMO-2024"_s;
    user.syncProfile = u"TWOWEEKS"_s;
    user.syncLanguage = u"en_US"_s;

    const QVariant wire = overTheWire(user.toVariant());
    // The previous user is null on the wire unless a switch sets it.
    QVERIFY(!AmfObject::fromVariant(wire).value(u"previousUser"_s).isValid());
    const User back = User::fromAmf(wire);
    QCOMPARE(back.name, user.name);
    // Compared with a literal date instead of user.lastSyncDate, so the value of initialSyncDate()
    // is checked as well as its trip over the wire.
    QCOMPARE(back.lastSyncDate, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime));
    // Two QDateTime values are equal when they name the same instant, even if one is in UTC, so
    // the check above would not notice a wrong time specification.
    QCOMPARE(back.lastSyncDate.timeSpec(), Qt::LocalTime);
    QCOMPARE(back.systemPlatform, user.systemPlatform);
    QCOMPARE(back.versionNo, user.versionNo);
    QCOMPARE(back.activationCode, user.activationCode);
    // The null seen on the wire has to read back as an empty string.
    QVERIFY(back.previousUser.isEmpty());
    QCOMPARE(back.syncProfile, user.syncProfile);
    QCOMPARE(back.syncLanguage, user.syncLanguage);

    user.previousUser = u"asmith"_s;
    QCOMPARE(User::fromAmf(overTheWire(user.toVariant())).previousUser, u"asmith"_s);
}

void tst_RemoteObjectAliases::tablesReadBackWithTheirColumns()
{
    Table table;
    table.name = u"nv_audit_questions"_s;
    Column key{u"AQ_KEY"_s, u"TEXT"_s, {u"A1-1"_s, u"A1-2"_s}};
    // Dates travel inside columns as text, here without padding. The null entry must keep its
    // place in the list, because a cell's position is what ties it to its row.
    Column when{u"ANSWER_DATE"_s, u"DATE"_s, {u"3/7/2024 9:5:3 AM"_s, QVariant()}};
    Column blob{u"PHOTO"_s, u"BLOB"_s, {u"AAEC"_s, QVariant()}};
    // A whole and a fractional number share one column; AMF3 has separate types for them, so both
    // have to come back with their own value.
    Column score{u"SCORE"_s, u"INTEGER"_s, {3, 4.5}};
    table.columns = {key, when, blob, score};

    // The list mixes three kinds of record. All of it is handed to listFromAmf() below, which must
    // return the one table and not count the user or the deletions.
    const QVariantList request{User().toVariant(), DeleteStatementPackage().toVariant(), table.toVariant()};
    const QVariantList wire = overTheWire(request).toList();
    QCOMPARE(wire.size(), 3);
    QVERIFY(DeleteStatementPackage::fromAmf(wire.at(1)).statements.isEmpty());

    const QList<Table> tables = Table::listFromAmf(wire);
    QCOMPARE(tables.size(), 1);
    const Table &back = tables.at(0);
    QCOMPARE(back.name, table.name);
    QCOMPARE(back.columns.size(), 4);
    // The size check above guards the at(i) calls. Comparing part by part makes a failure name the
    // name, type or values that differ.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(back.columns.at(i).name, table.columns.at(i).name);
        QCOMPARE(back.columns.at(i).type, table.columns.at(i).type);
        QCOMPARE(back.columns.at(i).values, table.columns.at(i).values);
    }

    DeleteStatementPackage deletions;
    // The doubled quote is SQL's way to write a quote inside a string; the text must arrive
    // unchanged, with both characters.
    deletions.statements = {u"DELETE FROM nv_notes WHERE NOTE_KEY = 'n''1'"_s};
    QCOMPARE(
        DeleteStatementPackage::fromAmf(overTheWire(deletions.toVariant())).statements, deletions.statements);
}

void tst_RemoteObjectAliases::responsesReadBack()
{
    SyncResponse response{u"http://127.0.0.1:1/zorvik/download/jdoe.db"_s, u"jdoe.db"_s, u"42"_s, true};
    const SyncResponse r = SyncResponse::fromAmf(overTheWire(response.toVariant()));
    QCOMPARE(r.fileUrl, response.fileUrl);
    QCOMPARE(r.fileName, response.fileName);
    QCOMPARE(r.logSequence, response.logSequence);
    QVERIFY(r.requestErrors);
    // The flag is tested as true above and as its default here, so a reader that returned a fixed
    // value would fail one of the two.
    QVERIFY(!SyncResponse::fromAmf(overTheWire(SyncResponse().toVariant())).requestErrors);

    AcknowledgeResponse ack;
    QVERIFY(AcknowledgeResponse::fromAmf(overTheWire(ack.toVariant())).activationUrl.isEmpty());
    ack.activationUrl = u"https://sync.example/amf"_s;
    QCOMPARE(AcknowledgeResponse::fromAmf(overTheWire(ack.toVariant())).activationUrl, ack.activationUrl);

    // AMF3 stores the length of a byte array as (1000 << 1) | 1 = 2001. That is more than the 127
    // one byte can hold, so the data also exercises a length of two bytes.
    UpdatePackage update{u"Zorvik-2.0.dmg"_s, QByteArray(1000, '\x7f'), u"2.0"_s};
    const std::optional<UpdatePackage> u = UpdatePackage::fromAmf(overTheWire(update.toVariant()));
    QVERIFY(u);
    QCOMPARE(u->name, update.name);
    QCOMPARE(u->data, update.data);
    // An invalid variant gives no package at all instead of an empty one, so callers have to test
    // the optional before using it.
    QVERIFY(!UpdatePackage::fromAmf(QVariant()));
}

QTEST_GUILESS_MAIN(tst_RemoteObjectAliases)
#include "tst_RemoteObjectAliases.moc"
