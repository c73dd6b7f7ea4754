#include "platform/core/AuditConstants.h"
#include "shell/widgets/QTXKeyCover.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXKeyCover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void keyCoverOutlineFollowsScale();
};

void tst_QTXKeyCover::keyCoverOutlineFollowsScale()
{
    AuditConstants::setAppScaleFactor(3);
    QCOMPARE(QTXKeyCover::outlineWidth(), 1.2 * 3);
    AuditConstants::setAppScaleFactor(1);
}

QTEST_MAIN(tst_QTXKeyCover)
#include "tst_QTXKeyCover.moc"
