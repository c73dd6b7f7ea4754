#include "platform/core/AuditConstants.h"
#include "shell/widgets/QTXKeyCover.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXKeyCover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void keyCoverOutlineFollowsScale();
    void sheetIsOneEvenTintOverTheWholeApplication();
};

void tst_QTXKeyCover::keyCoverOutlineFollowsScale()
{
    AuditConstants::setAppScaleFactor(3);
    QCOMPARE(QTXKeyCover::outlineWidth(), 1.2 * 3);
    AuditConstants::setAppScaleFactor(1);
}

namespace {
int threadsOfThisProcess()
{
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
} // namespace

// The cover is laid over the whole first screen at start-up; it must tint
// every row alike and cost no more than one blend on the painting thread.
void tst_QTXKeyCover::sheetIsOneEvenTintOverTheWholeApplication()
{
    if (!QFileInfo::exists(u"/proc/self/task"_s))
        QSKIP("counts threads through /proc");
    AuditConstants::setAppScaleFactor(1);
    QWidget application;
    application.setAutoFillBackground(true);
    QPalette white = application.palette();
    white.setColor(QPalette::Window, Qt::white);
    application.setPalette(white);
    application.resize(800, 600);
    // Whatever a first paint of its own starts is up before counting.
    (void)application.grab();
    const int threadsBefore = threadsOfThisProcess();

    auto *cover = new QTXKeyCover(&application);
    cover->setGeometry(application.rect());
    const QImage shot = application.grab().toImage();

    QCOMPARE(threadsOfThisProcess(), threadsBefore);
    // 0x8C8C8C at 30 % over white.
    const int expected = qRound(0x8C * 0.3 + 0xFF * 0.7);
    const QRgb tint = shot.pixel(400, 300);
    QVERIFY2(qAbs(qRed(tint) - expected) <= 1, qPrintable(QString::number(qRed(tint))));
    const int outline = qCeil(QTXKeyCover::outlineWidth()) + 1;
    for (int y = outline; y < shot.height() - outline; ++y) {
        for (int x : {outline, 400, shot.width() - 1 - outline}) {
            if (shot.pixel(x, y) != tint)
                QFAIL(qPrintable(u"pixel (%1, %2) is %3, not %4"_s.arg(x)
                                     .arg(y)
                                     .arg(shot.pixel(x, y), 0, 16)
                                     .arg(tint, 0, 16)));
        }
    }
}

QTEST_MAIN(tst_QTXKeyCover)
#include "tst_QTXKeyCover.moc"
