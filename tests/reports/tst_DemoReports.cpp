#include "ReportLines.h"
#include "database/Database.h"
#include "database/SqlResult.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "reports/CustomReportUtil.h"
#include "reports/ReportBase.h"
#include "state/NorvanHolder.h"
#include "support/EnrolmentDevice.h"
#include "support/PdfReadBack.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Runs of blanks as one, so texts compare whatever the columns' widths.
QString flat(const QString &text)
{
    return text.simplified();
}

} // namespace

// Every audit of the stand-in server's demo data, on a device enrolled and
// synchronised against it: its report and its non-conformity form are made
// from the device's database, read back, and drawn for a person to look at.
class tst_DemoReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void everyAuditHasItsReportAndForm();
    void reportsShowWhatTheDemoDataHolds_data();
    void reportsShowWhatTheDemoDataHolds();
    void longFormCountsItsPages();
    void toolWritesTheReportFileFromTheDeviceFile();

private:
    [[nodiscard]] QStringList audits() const;
    [[nodiscard]] QByteArray report(const QString &audit) const;
    [[nodiscard]] QByteArray form(const QString &audit) const;

    test::DemoDevice m_demo;
};

void tst_DemoReports::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error, {360, 640}), qPrintable(error));
    m_demo.enrol();
}

void tst_DemoReports::cleanupTestCase()
{
    m_demo.stop();
}

QStringList tst_DemoReports::audits() const
{
    QStringList numbers;
    for (const SqlRow &row :
        m_demo.device->db.executeQuery(u"SELECT AUDIT_NO FROM nv_audits ORDER BY AUDIT_NO"_s))
        numbers.append(row.text(u"AUDIT_NO"_s));
    return numbers;
}

QByteArray tst_DemoReports::report(const QString &audit) const
{
    const std::unique_ptr<ReportBase> maker
        = CustomReportUtil::getCustomReportInstance(m_demo.device->db, audit);
    const QByteArray pdf = maker->generateReport(audit);
    if (pdf.isEmpty())
        qWarning("no report of %s: %s", qPrintable(audit), qPrintable(maker->errorString()));
    return pdf;
}

QByteArray tst_DemoReports::form(const QString &audit) const
{
    const SqlResult visit = m_demo.device->db.executeQuery(
        u"SELECT VISIT_NO FROM nv_audits WHERE AUDIT_NO = :a"_s, {u":a"_s}, {audit});
    const std::unique_ptr<ReportBase> maker = CustomReportUtil::getNCFormInstance(m_demo.device->db, audit);
    if (!maker)
        return {};
    const QByteArray pdf = maker->generateNCReport(audit, visit.first().text(u"VISIT_NO"_s));
    if (pdf.isEmpty())
        qWarning("no form of %s: %s", qPrintable(audit), qPrintable(maker->errorString()));
    return pdf;
}

void tst_DemoReports::everyAuditHasItsReportAndForm()
{
    const QStringList numbers = audits();
    // The planned visits' audits and the reported ones of the weeks before.
    QVERIFY2(numbers.size() >= 13, qPrintable(numbers.join(u' ')));
    for (const QString &audit : numbers) {
        const test::PdfReadBack document(report(audit));
        QVERIFY2(document.isValid(), qPrintable(audit + u": "_s + document.error()));
        QVERIFY(document.pageCount() >= 1);
        // Every face a report uses travels with it.
        const QStringList faces = test::embeddedFaces(document);
        QVERIFY2(!faces.isEmpty() && !faces.join(u' ').contains(u"(not embedded)"_s),
            qPrintable(audit + u": "_s + faces.join(u", "_s)));
        for (int page = 1; page <= document.pageCount(); ++page)
            document.saveSample(page, u"demo-report-%1-p%2"_s.arg(audit).arg(page), 60);

        const test::PdfReadBack nc(form(audit));
        QVERIFY2(nc.isValid(), qPrintable(audit + u": "_s + nc.error()));
        const QString text = flat(nc.text());
        QVERIFY2(text.contains(u"Non Conformity Form"_s), qPrintable(audit + u": "_s + text));
        QVERIFY(text.contains(u"Page 1 of %1"_s.arg(nc.pageCount())));
        for (int page = 1; page <= nc.pageCount(); ++page)
            nc.saveSample(page, u"demo-ncform-%1-p%2"_s.arg(audit).arg(page), 60);
    }
}

void tst_DemoReports::reportsShowWhatTheDemoDataHolds_data()
{
    QTest::addColumn<QString>("audit");
    QTest::addColumn<bool>("ncForm");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("images");
    // Texts that stand exactly once.
    QTest::addColumn<QStringList>("once");

    // The category summary: the maxima in hundredths, a section scored 0 and one
    // without a score leave their points empty; the repeated section twice, in order.
    QTest::newRow("category summary, Thai facility")
        << u"A2001"_s << false
        << QStringList{u"KWTRIRE - Kitchen category review"_s, u"Food handling 18 25.5 71% Meets Standard"_s,
               u"Cleaning 12.5"_s, u"Storage 5 5 100% Exceeds Standard"_s,
               u"Storage-02 2.5 5 50% Underperforming"_s, u"Overall Score 74.5 100 75% Meets Standard"_s,
               u"ครัวสกปรก มีคราบน้ำมัน"_s, u"Cleaned during the visit. ทำความสะอาดทันที"_s,
               u"Staff retrained on the spot."_s}
        << QStringList{u"Cleaning contractor to be called. ทำความสะอาดทันที"_s} << 1 << QStringList{};
    // The code two units use prints each question's own unit's text, once.
    QTest::newRow("category summary, a code of two units")
        << u"A2001"_s << false << QStringList{u"Cleaning contractor to be called."_s} << QStringList{} << 1
        << QStringList{u"Cleaned during the visit."_s, u"Cleaning contractor to be called."_s};
    QTest::newRow("category summary, Hebrew note, scored 0")
        << u"A2006"_s << false << QStringList{u"בקירור"_s, u"פתוח"_s, u"Overall Score -"_s}
        << QStringList{u"Overall Score 0"_s} << 1 << QStringList{};
    // The programme report in Thai: every label translated, the brand's logo and the photos.
    QTest::newRow("programme, Thai, Zentro")
        << u"A2002"_s << false
        << QStringList{u"การตรวจสอบ WDRX"_s, u"ร้านอาหารบ้านสวน"_s, u"สมชาย ใจดี"_s, u"สมหญิง รักงาน"_s,
               u"บริการดีมาก พนักงานยิ้มแย้ม"_s, u"Pinnacle Field Services"_s, u"ต่ำกว่ามาตรฐาน"_s,
               u"เปลี่ยนน้ำมันก่อนให้บริการ"_s, u"สรุปตามหมวด"_s, u"ครัว"_s}
        << QStringList{u"Summary by Section"_s, u"Restaurant Name"_s} << 5 << QStringList{};
    QTest::newRow("programme, Chinese, Orvella")
        << u"A2003"_s << false
        << QStringList{u"金龙餐厅"_s, u"灶台有油污"_s, u"王伟"_s, u"Summary by Section"_s} << QStringList{}
        << 3 << QStringList{};
    QTest::newRow("programme, Hebrew, other brand")
        << u"A2005"_s << false << QStringList{u"הכרמל"_s, u"מצוין"_s, u"Exceeds Standard"_s} << QStringList{}
        << 3 << QStringList{};
    // The facility without a first address line still shows the other lines.
    QTest::newRow("default, no first address line")
        << u"A2007"_s << false
        << QStringList{u"Riverside Grill"_s, u"Unit 4, Riverside Park"_s, u"Dock Road"_s} << QStringList{}
        << 1 << QStringList{};
    // The planned visits' audits name their company, whose heading the report
    // and the form take; the facility's own lines stand beside it.
    QTest::newRow("default, planned visit")
        << u"A1001"_s << false << QStringList{u"Harbour Street Deli"_s, u"14 Harbour Street"_s, u"A1001"_s}
        << QStringList{} << -1 << QStringList{};
    QTest::newRow("form, planned visit")
        << u"A1006"_s << true << QStringList{u"Northgate Bakery"_s, u"on behalf of Coastal Foods Group"_s}
        << QStringList{} << -1 << QStringList{};
    QTest::newRow("default, Chinese answers")
        << u"A2004"_s << false << QStringList{u"干货直接放在地上"_s, u"员工没有洗手"_s, u"通知经理"_s}
        << QStringList{} << 1 << QStringList{};
    // The form lists option non-conformances with their triggered children, not
    // a child under a conforming parent nor a finding without a chosen option.
    QTest::newRow("form, triggered child")
        << u"A2001"_s << true
        << QStringList{u"ครัวสกปรก มีคราบน้ำมัน"_s, u"Grease left on the prep table."_s,
               u"on behalf of Zentro Hospitality Group"_s}
        << QStringList{} << -1 << QStringList{};
    QTest::newRow("form, conforming parent and no option")
        << u"A2007"_s << true << QStringList{u"Point 1: "_s}
        << QStringList{u"Labels missing on every shelf"_s} << -1 << QStringList{};
    QTest::newRow("form, child under a conforming parent")
        << u"A2002"_s << true << QStringList{u"ไลน์ทำอาหารมีเศษอาหาร"_s, u"เก็บไว้ข้างเตา"_s}
        << QStringList{u"ไม่มีบันทึก"_s} << -1 << QStringList{};
}

void tst_DemoReports::reportsShowWhatTheDemoDataHolds()
{
    QFETCH(QString, audit);
    QFETCH(bool, ncForm);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    QFETCH(int, images);
    QFETCH(QStringList, once);
    const test::PdfReadBack document(ncForm ? form(audit) : report(audit));
    QVERIFY2(document.isValid(), qPrintable(document.error()));
    // Line by line as a reader sees them, so a row's cells stand together;
    // and in reading order, which right-to-left words keep only there.
    const QString text = test::reportLines(document).join(u'\n') + u'\n' + flat(document.text());
    for (const QString &expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + u"\n in \n"_s + text));
    for (const QString &unexpected : absent)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + u"\n in \n"_s + text));
    if (images >= 0)
        QCOMPARE(document.images().size(), images);
    const QString lines = test::reportLines(document).join(u'\n');
    for (const QString &single : once)
        QCOMPARE(lines.count(single), 1);
}

void tst_DemoReports::longFormCountsItsPages()
{
    const test::PdfReadBack nc(form(u"A2007"_s));
    QVERIFY2(nc.isValid(), qPrintable(nc.error()));
    QCOMPARE(nc.pageCount(), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(flat(nc.pageText(page)).contains(u"Page %1 of 3"_s.arg(page)));
    // The findings in one running sequence over the pages, the last one last.
    const QString text = flat(nc.text());
    QVERIFY(text.indexOf(u"Point 1: "_s) < text.indexOf(u"Point 130: "_s));
    QVERIFY(!text.contains(u"Point 4: "_s));
}

void tst_DemoReports::toolWritesTheReportFileFromTheDeviceFile()
{
    QTemporaryDir output;
    const QString databaseFile = m_demo.device->db.liveFilePath();
    const QByteArray before = test::TestStorage::fileBytes(databaseFile);
    for (const QStringList &arguments : {QStringList{databaseFile, u"A2002"_s, output.path()},
             QStringList{u"--nc"_s, u"--visit"_s, u"V2004"_s, databaseFile, u"A2007"_s, output.path()}}) {
        QProcess tool;
        tool.start(QStringLiteral(ZORVIK_REPORT_TOOL), arguments);
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        const QString path = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
        QVERIFY2(path.startsWith(output.filePath(u"reports/report"_s)), qPrintable(path));
        const test::PdfReadBack written(test::TestStorage::fileBytes(path));
        QVERIFY2(written.isValid(), qPrintable(written.error()));
        QVERIFY(flat(written.text())
                    .contains(arguments.contains(u"--nc"_s) ? u"Riverside Grill"_s : u"สมชาย ใจดี"_s));
    }
    // The device's own file is only read.
    QCOMPARE(test::TestStorage::fileBytes(databaseFile), before);

    // An audit without a row and a missing file say so and write nothing.
    for (const QStringList &arguments : {QStringList{databaseFile, u"NO-SUCH"_s, output.path()},
             QStringList{output.filePath(u"missing.db"_s), u"A2002"_s, output.path()},
             QStringList{u"--visit"_s, u"V1"_s, databaseFile, u"A2002"_s, output.path()}}) {
        QProcess tool;
        tool.start(QStringLiteral(ZORVIK_REPORT_TOOL), arguments);
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(QString::fromLocal8Bit(tool.readAllStandardError()).contains(u"zorvik-report: "_s));
    }
    QCOMPARE(QDir(output.filePath(u"reports"_s)).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(tst_DemoReports)
#include "tst_DemoReports.moc"
