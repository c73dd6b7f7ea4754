#include "controls/QTXAlertVO.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "platform/core/AuditConstants.h"
#include "search/widgets/QTXSearchAuditPopOver.h"
#include "support/WidgetTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A result row as the home search makes one: fourteen pairs and a flag.
QTXAlertVO resultRow(const QString &visit)
{
    QTXAlertVO row{.alertView = u"VisitMainView"_s,
        .alertViewData = visit,
        .iconType = u"FLG_LOCKED"_s,
        .alertData = {}};
    for (int pair = 0; pair < 14; ++pair)
        row.alertData.append(
            {.lblTxt = u"Caption %1"_s.arg(pair), .fieldTxt = u"%1 value %2"_s.arg(visit).arg(pair)});
    return row;
}

QList<QTXAlertVO> resultRows(const QString &prefix, int count)
{
    QList<QTXAlertVO> rows;
    for (int i = 0; i < count; ++i)
        rows.append(resultRow(prefix + QString::number(i)));
    return rows;
}

QList<QTXAlertVO> shown(QTXSearchAuditPopOver &panel)
{
    QList<QTXAlertVO> rows;
    for (ZVAlertDetailRenderer *row : panel.rows())
        rows.append(row->data());
    return rows;
}
} // namespace

// The result panel of the home search with lists longer than a screen.
class tst_QTXSearchAuditPopOver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        AuditConstants::resetDeviceState();
        AuditConstants::setAppWidth(1024);
        AuditConstants::setAppHeight(768);
    }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanupTestCase() { AuditConstants::resetDeviceState(); }

    void firstRowsFillTheViewAndTheRestFollowInOrder();
    void aNewListWhileFillingReplacesTheOld();
};

void tst_QTXSearchAuditPopOver::firstRowsFillTheViewAndTheRestFollowInOrder()
{
    QWidget screen;
    screen.resize(1024, 768);
    auto &panel = *new QTXSearchAuditPopOver(u"Audits"_s, &screen);
    panel.setGeometry(screen.rect());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const QList<QTXAlertVO> rows = resultRows(u"V"_s, 60);
    panel.setListData(rows);
    // At once: as many rows as cover the list's view, in order, and no more than a few screens.
    const QList<QTXAlertVO> first = shown(panel);
    QVERIFY(panel.isFilling());
    QVERIFY(!first.isEmpty() && first.size() < rows.size());
    QCOMPARE(first, rows.mid(0, first.size()));
    int covered = 0;
    for (ZVAlertDetailRenderer *row : panel.rows())
        covered += row->minimumHeight();
    QVERIFY(covered >= panel.auditsList()->viewport()->height());
    QTRY_VERIFY(!panel.isFilling());
    QCOMPARE(shown(panel), rows);
    // The rows keep their alternating backgrounds by their place in the list.
    QCOMPARE(panel.rows().at(0)->backgroundColor(), QColor(0xF1F1F1));
    QCOMPARE(panel.rows().at(41)->backgroundColor(), QColor(0xFFFFFF));
}

void tst_QTXSearchAuditPopOver::aNewListWhileFillingReplacesTheOld()
{
    QWidget screen;
    screen.resize(1024, 768);
    auto &panel = *new QTXSearchAuditPopOver(u"Audits"_s, &screen);
    panel.setGeometry(screen.rect());
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    panel.setListData(resultRows(u"A"_s, 60));
    QVERIFY(panel.isFilling());
    const QList<QTXAlertVO> second = resultRows(u"B"_s, 25);
    panel.setListData(second);
    QTRY_VERIFY(!panel.isFilling());
    // Let any turn of the first run that was still due come and go.
    QTest::qWait(20);
    QCOMPARE(shown(panel), second);
    // A narrower panel builds its rows again at the new width, all of them.
    panel.resize(600, 768);
    QTRY_VERIFY(!panel.isFilling());
    QCOMPARE(shown(panel), second);
    for (ZVAlertDetailRenderer *row : panel.rows())
        QVERIFY(row->width() <= panel.auditsList()->viewport()->width());
}

QTEST_MAIN(tst_QTXSearchAuditPopOver)
#include "tst_QTXSearchAuditPopOver.moc"
