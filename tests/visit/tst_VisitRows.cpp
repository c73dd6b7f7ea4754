/*
 * Checks how a visit's audits, their attachments, notes and attempts are read and stored. Each
 * test that needs the database opens its own VisitDemoDevice. The classes under test build
 * Transaction values, device.run() executes them, and plain SQL queries then compare the stored
 * rows with literal expectations. The remaining tests call static checks on hand-made values,
 * driven by data rows. One clock is shared by the whole test object.
 */
#include "platform/core/Clock.h"
#include "visit/AuditAttachments.h"
#include "visit/AuditAttempt.h"
#include "visit/AuditNotes.h"
#include "visit/VisitAudits.h"
#include "visit/VisitDemoDevice.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// What the perform-visit screen reads and writes for a visit's audits, on the
// stand-in server's demo visit.
class tst_VisitRows : public QObject
{
    Q_OBJECT

private:
    // Read once at construction and const, because the attachment test rebuilds an ID from now()
    // after the transaction was made. With a running clock the two could differ by a millisecond.
    const ManualClock m_clock{QDateTime::currentDateTime()};

private Q_SLOTS:
    // Qt Test calls this before every test function and data row. The pattern matches any text,
    // and it has to be set again each time because Qt drops it when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void preparingInstantiatesNewAuditsAndRecomputesStartedOnes()
    {
        VisitDemoDevice device;
        QVERIFY(device.open());
        // Marked complete on the other device, though questions are unanswered, and
        // with client data from there, so it is recomputed instead of instantiated.
        QVERIFY(device.write({u"UPDATE nv_audit_perform SET COMPLETED_FLG = 'Y' WHERE AUDIT_NO = 'A1001'"_s,
            u"INSERT INTO nv_audit_clientdata (SEQ, AUDIT_NO) VALUES (1, 'A1001')"_s}));
        const VisitAudits audits(*device.db, m_clock, u"jdoe"_s);
        // Counted before preparing, so that the later comparison shows whether sections were added
        // to the started audit.
        const QString started
            = device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s);
        // A1002 starts without sections, which makes it the audit still to be instantiated. The
        // two sections found further down must therefore come from the transactions.
        QCOMPARE(device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1002'"_s), u"0"_s);

        const QList<Transaction> transactions = audits.preparingTransactions(u"V1001"_s);
        QCOMPARE(transactions.size(), 2);
        for (const Transaction &transaction : transactions)
            QVERIFY(device.run(transaction));
        // Recomputing takes back the 'Y' written above, as there are still unanswered questions.
        QCOMPARE(
            device.value(u"SELECT COMPLETED_FLG FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s), u"N"_s);
        // The started audit got no sections twice.
        QCOMPARE(device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s), started);
        QCOMPARE(device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1002'"_s), u"2"_s);

        QList<QVariantMap> rows = audits.auditRows(u"V1001"_s);
        // Sorted here so that the checks don't depend on the order of auditRows(): index 0 is
        // A1001 and index 1 is A1002.
        std::sort(rows.begin(), rows.end(), [](const QVariantMap &a, const QVariantMap &b) {
            return a.value(u"AUDIT_NO"_s).toString() < b.value(u"AUDIT_NO"_s).toString();
        });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).value(u"NVT_FLG2"_s).toString(), u"Y"_s);
        QCOMPARE(rows.at(0).value(u"DURATION_COMBINED"_s).toString(), u"2 HRS"_s);
        // A1001 is back to not completed, so it has no report, while A1002 gets one through its
        // NVT_FLG2 of 'Y'.
        QVERIFY(!VisitAudits::reportAvailable(rows.at(0)));
        QVERIFY(VisitAudits::reportAvailable(rows.at(1)));
        // A visit without audits prepares nothing.
        QVERIFY(audits.preparingTransactions(u"V9999"_s).isEmpty());
    }

    // Either flag is enough on its own, and case doesn't matter. A null flag counts as not set.
    void reportNeedsCompletionOrTheTemplatesLeave_data()
    {
        QTest::addColumn<QString>("templateFlag");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<bool>("available");
        QTest::newRow("completed lower case") << QString() << u"y"_s << true;
        QTest::newRow("template allows") << u"y"_s << u"N"_s << true;
        QTest::newRow("neither") << u"N"_s << u"N"_s << false;
        QTest::newRow("nothing stored") << QString() << QString() << false;
    }

    void reportNeedsCompletionOrTheTemplatesLeave()
    {
        QFETCH(QString, templateFlag);
        QFETCH(QString, completed);
        QFETCH(bool, available);
        QCOMPARE(
            VisitAudits::reportAvailable({{u"NVT_FLG2"_s, templateFlag}, {u"COMPLETED_FLG"_s, completed}}),
            available);
    }

    void attachmentChecks_data()
    {
        QTest::addColumn<int>("typeIndex");
        // Qt Test needs the column, the row values and QFETCH to agree on the exact type, hence
        // the qsizetype and QString conversions in the rows.
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("size");
        // Ten bytes are present, so only the index of -1 can cause the error. Index 0 in the next
        // rows is a valid choice.
        QTest::newRow("no type to pick")
            << -1 << qsizetype(10) << QString(AuditAttachments::NO_TYPE_ERROR) << QString();
        QTest::newRow("no file") << 0 << qsizetype(0) << QString(AuditAttachments::NO_FILE_ERROR)
                                 << QString();
        // The limit is 15 * 1024 * 1024 = 15728640 bytes and is itself still accepted. The size
        // text divides by 1000 instead of 1024, which gives 15728.64.
        QTest::newRow("exactly the limit") << 0 << qsizetype(15728640) << QString() << u"15728.64"_s;
        QTest::newRow("one byte more")
            << 2 << qsizetype(15728641) << QString(AuditAttachments::TOO_LARGE_ERROR) << QString();
        QTest::newRow("small") << 1 << qsizetype(2500) << QString() << u"2.5"_s;
    }

    void attachmentChecks()
    {
        QFETCH(int, typeIndex);
        QFETCH(qsizetype, bytes);
        QFETCH(QString, error);
        QFETCH(QString, size);
        const AuditAttachments::File file{.typeIndex = typeIndex, .data = QByteArray(bytes, 'x')};
        QCOMPARE(AuditAttachments::check(file), error);
        // A size text is expected only for files that pass; the refused rows leave that column
        // empty.
        if (error.isEmpty())
            QCOMPARE(AuditAttachments::sizeText(bytes), size);
    }

    void attachmentRowIsStoredWithItsOwner()
    {
        VisitDemoDevice device;
        QVERIFY(device.open());
        // 38 characters long, to show that the ID keeps the full name while CREATE_USER is cut to
        // 30.
        const QString user = u"auditor.with.a.name.longer.than.thirty"_s;
        const AuditAttachments attachments(m_clock, user);
        const Transaction insert = attachments.insertTransaction(
            {.auditNumber = u"A1001"_s, .facilityCode = u"F-301"_s, .employeeNumber = u"E100"_s},
            {.typeIndex = 1,
                .typeValue = u"AUDITREPORT"_s,
                .data = QByteArray(2500, 'r'),
                .fileName = u"report.pdf"_s,
                .comments = u"Signed copy"_s});
        QVERIFY(device.run(insert));
        // The valueAt() indexes below follow this column order. Indexes 2 and 5 aren't compared
        // because the WHERE clause already fixes them.
        const auto rows = device.db->executeQuery(
            u"SELECT ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2, "
            "NVAT_ATTRIBUTE3, NVAT_ATTRIBUTE4, CREATE_USER, ATTACHMENT_CATG, FACILITY_CODE, "
            "LENGTH(ATTACHMENT) "
            "FROM nv_attachments WHERE OBJECT_REF = 'A1001' AND NVAT_ATTRIBUTE2 = 'AUDIT'"_s);
        // Must come before begin() is dereferenced, since an empty result has no first row.
        QCOMPARE(rows.size(), 1);
        const auto row = *rows.begin();
        QCOMPARE(row.valueAt(0).toString(), user + QString::number(m_clock.now().toMSecsSinceEpoch()));
        QCOMPARE(row.valueAt(1).toString(), u"AUDIT"_s);
        QCOMPARE(row.valueAt(3).toString(), u"AUDITREPORT"_s);
        // The size text of the 2500 bytes: 2500 / 1000 = 2.5.
        QCOMPARE(row.valueAt(4).toString(), u"2.5"_s);
        QCOMPARE(row.valueAt(6).toString(), u"A1001"_s);
        QCOMPARE(row.valueAt(7).toString(), u"E100"_s);
        QCOMPARE(row.valueAt(8).toString(), user.left(30));
        QCOMPARE(row.valueAt(9).toString(), u"NONE"_s);
        QCOMPARE(row.valueAt(10).toString(), u"F-301"_s);
        QCOMPARE(row.valueAt(11).toInt(), 2500);
    }

    void noteIsReadAndStoredAsTyped()
    {
        VisitDemoDevice device;
        QVERIFY(device.open());
        const AuditNotes notes(*device.db, m_clock, u"jdoe"_s);
        QCOMPARE(notes.note(u"A1001"_s), u"Manager on leave; ask for the deputy."_s);
        // An audit without a note gives an empty text, whereas an unknown audit number gives no
        // value at all. Callers can tell the two apart.
        QCOMPARE(notes.note(u"A1002"_s), QString());
        QVERIFY(!notes.note(u"NOPE"_s).has_value());
        // A null QString is passed on purpose. In SQL a NULL never equals '', so the count below
        // would be 0 if null reached the column.
        QVERIFY(device.run(notes.saveTransaction(u"A1002"_s, QString())));
        // Stored as an empty text, not as null.
        QCOMPARE(device.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE AUDIT_NO = 'A1002' "
                              "AND AUDIT_NOTE = ''"_s),
            u"1"_s);
    }

    void attemptRefusesBlankReasons_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("given");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("three blanks") << u"   "_s << false;
        QTest::newRow("line breaks and tabs") << u"\n\t "_s << false;
        // Blanks in front don't make a reason blank, and the next test shows that they are stored
        // untrimmed.
        QTest::newRow("leading blanks") << u"  Closed"_s << true;
    }

    void attemptRefusesBlankReasons()
    {
        QFETCH(QString, reason);
        QFETCH(bool, given);
        QCOMPARE(AuditAttempt::isReasonGiven(reason), given);
    }

    void attemptWithAndWithoutAnAttemptedType()
    {
        VisitDemoDevice device;
        QVERIFY(device.open());
        const VisitAudits audits(*device.db, m_clock, u"jdoe"_s);
        // Preparing gives A1002 its sections, so finding none at the end proves that the attempt
        // removed them.
        for (const Transaction &transaction : audits.preparingTransactions(u"V1001"_s))
            QVERIFY(device.run(transaction));
        // Two agreements naming a type still give one re-instantiation.
        QVERIFY(device.write({u"INSERT INTO nv_agreements (AUDIT_TYPE, ATTEMPTED_AUDIT_TYPE, ACTIVE_FLG) "
                              "VALUES ('FOODSAFE', 'FOODSAFE_ATT', 'Y')"_s}));
        const AuditAttempt attempt(*device.db, m_clock, u"jdoe"_s);
        QVERIFY(attempt.hasAttemptedType(u"A1001"_s));
        QVERIFY(!attempt.hasAttemptedType(u"A1002"_s));

        // With an attempted type the audit stays open: attempted 'Y', completed 'N', AT_SEQ 300,
        // then the reason with its two leading blanks.
        QVERIFY(device.run(attempt.transaction(u"A1001"_s, u"  Shop closed"_s)));
        QCOMPARE(device.column(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG || AT_SEQ || '|' || ATTEMPTED_REASON "
                               "FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s),
            QStringList{u"YN300|  Shop closed"_s});
        // column() returns one entry per row, so a section inserted once per agreement would show
        // up as a second entry.
        QCOMPARE(device.column(u"SELECT SEQ FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s),
            QStringList{u"A1001-3001-01"_s});
        QCOMPARE(
            device.value(u"SELECT COUNT(*) FROM nv_audit_sec_questions WHERE AUDIT_NO = 'A1001'"_s), u"0"_s);

        // Without an attempted type there is nothing left to fill in, so the audit is completed at
        // once and its sections are deleted.
        QVERIFY(device.run(attempt.transaction(u"A1002"_s, u"No access"_s)));
        QCOMPARE(device.value(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG FROM nv_audit_perform "
                              "WHERE AUDIT_NO = 'A1002'"_s),
            u"YY"_s);
        QCOMPARE(device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1002'"_s), u"0"_s);
    }

    void failedReinstantiationLeavesTheAuditAsItWas()
    {
        VisitDemoDevice device;
        QVERIFY(device.open());
        // Refuses the very section that the attempt inserts for A1001 in the test above.
        // RAISE(ABORT) undoes just the failing statement in SQLite, so earlier changes disappear
        // only if the whole transaction is rolled back.
        QVERIFY(device.write({u"CREATE TRIGGER refuse_attempt BEFORE INSERT ON nv_audit_sections "
                              "WHEN NEW.SEQ = 'A1001-3001-01' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
        const AuditAttempt attempt(*device.db, m_clock, u"jdoe"_s);
        const QString sections
            = device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s);
        QVERIFY(!device.run(attempt.transaction(u"A1001"_s, u"Shop closed"_s)));
        // Attempted 'N', completed 'N' and AT_SEQ 100, in place of the "YN300" that a successful
        // attempt leaves.
        QCOMPARE(device.value(u"SELECT ATTEMPTED_FLG || COMPLETED_FLG || AT_SEQ FROM nv_audit_perform "
                              "WHERE AUDIT_NO = 'A1001'"_s),
            u"NN100"_s);
        QCOMPARE(
            device.value(u"SELECT COUNT(*) FROM nv_audit_sections WHERE AUDIT_NO = 'A1001'"_s), sections);
        // An answer given earlier must survive too, as a successful attempt deletes the audit's
        // questions.
        QCOMPARE(
            device.value(u"SELECT ANSWER FROM nv_audit_sec_questions WHERE SEQ = 'A1001-1001-10001-1'"_s),
            u"Yes"_s);
    }
};

} // namespace qtx::test

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(qtx::test::tst_VisitRows)
#include "tst_VisitRows.moc"
