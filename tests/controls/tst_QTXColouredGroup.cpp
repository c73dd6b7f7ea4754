/*
 * Checks groups that fill their background with a colour and an opacity, either set directly or
 * taken from a named style. Each colour is judged by painting the group over a page of known
 * colour and reading the middle pixel, so transparency shows as a blend.
 */
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXColouredHGroup.h"
#include "controls/widgets/QTXColouredVGroup.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXColouredGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void newGroupIsBlackAndHalfAlphaDims();
    void zeroColourIgnoredEqualColourAnnouncedAgain();
    void horizontalGroupTakesStyleColourAtRedraw();
};

namespace {
// Renders the page and not the group alone, so that whatever the group lets through is mixed with
// the colour under it.
QImage paintOver(QWidget *group, const QColor &under)
{
    QWidget page;
    QPalette p = page.palette();
    p.setColor(QPalette::Window, under);
    page.setPalette(p);
    page.setAutoFillBackground(true);
    page.resize(40, 40);
    group->setParent(&page);
    group->setGeometry(page.rect());
    page.show();
    const QImage image = test::rendered(&page);
    // The group must leave the page before the function ends: the page deletes its children, and
    // the callers' groups live on the stack.
    group->setParent(nullptr);
    return image;
}
} // namespace

void tst_QTXColouredGroup::newGroupIsBlackAndHalfAlphaDims()
{
    QTXColouredGroup group;
    QCOMPARE(paintOver(&group, Qt::white).pixel(20, 20), qRgb(0, 0, 0));
    group.setBgAlpha(0.5);
    // Black at half opacity over white gives 255 * 0.5 = 127.5, so 128 with a tolerance of 2 for
    // rounding.
    QVERIFY(test::near(paintOver(&group, Qt::white).pixel(20, 20), qRgb(128, 128, 128), 2));
    QTXColouredVGroup rounded;
    rounded.setBgColor(0x2E89C2);
    QVERIFY(test::near(paintOver(&rounded, Qt::white).pixel(20, 20), qRgb(0x2E, 0x89, 0xC2)));
}

void tst_QTXColouredGroup::zeroColourIgnoredEqualColourAnnouncedAgain()
{
    QTXColouredGroup group;
    int changes = 0;
    EventTarget::addEventListener(&group, u"bgColorChange"_s, this, [&](Event &) { ++changes; });
    group.setBgColor(0xEFEFF0);
    group.setBgColor(0xEFEFF0);
    // Two equal calls count as two changes: the setter does not compare with the old value.
    QCOMPARE(changes, 2);
    // Zero is passed over altogether: the colour stays and no event is sent, so the count remains
    // 2.
    group.setBgColor(0);
    QCOMPARE(group.bgColor(), QRgb(0xEFEFF0));
    QCOMPARE(changes, 2);
}

void tst_QTXColouredGroup::horizontalGroupTakesStyleColourAtRedraw()
{
    QTXColouredHGroup strip;
    strip.setStyleName(u"contactStrip"_s);
    QVERIFY(test::near(paintOver(&strip, Qt::black).pixel(20, 20), qRgb(0xB1, 0xB2, 0xB1), 0));
    // The style changes after the strip has been painted once, and no setter of the strip is
    // called. The next painting must therefore look the colour up again.
    StyleRegistry::instance().setValue(u"contactStrip"_s, u"bgColor"_s, 0xFFFFFF);
    QVERIFY(test::near(paintOver(&strip, Qt::black).pixel(20, 20), qRgb(255, 255, 255), 0));
}

QTEST_MAIN(tst_QTXColouredGroup)
#include "tst_QTXColouredGroup.moc"
