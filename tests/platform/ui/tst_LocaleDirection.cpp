/*
 * Checks how a locale name maps to a layout direction, how hand placement mirrors in a
 * right-to-left parent, and how following a locale switches widgets already on screen. Hand-placed
 * and laid-out children are tested side by side because they catch up at different moments: the
 * first within the call, the second once events are processed. The direction belongs to the whole
 * application, so it is put back after each case.
 */
#include "platform/ui/LocaleDirection.h"
#include "platform/ui/Placement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A parent that places its one child by hand whenever it is resized, as the
// screens do: 10 from the start edge, 40 wide.
class HandPlaced : public QWidget
{
public:
    HandPlaced()
        : child(new QWidget(this))
    { }
    QWidget *child;

protected:
    // Only a resize event places the child. A change of direction sends none by itself, so the
    // child stays where it was unless something makes this handler run again.
    void resizeEvent(QResizeEvent *) override { Placement::setGeometry(child, 10, 5, 40, 20); }
};
} // namespace

class tst_LocaleDirection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    // Runs after a failed case too, so a right-to-left direction left behind cannot mirror the
    // widgets of the next one.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    void directionOfLocale_data();
    void directionOfLocale();
    void placementMirrorsInRightToLeftParent();
    void followingALocaleReplacesWhatIsShown();
};

void tst_LocaleDirection::directionOfLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("he_IL") << u"he_IL"_s << Qt::RightToLeft;
    for (const char *ltr : {"en_US", "ja_JP", "th_TH", "zh_CN", "cz_CZ", "hu_HU", ""})
        QTest::newRow(ltr) << QString::fromLatin1(ltr) << Qt::LeftToRight;
}

void tst_LocaleDirection::directionOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);
    QCOMPARE(LocaleDirection::of(locale), direction);
}

void tst_LocaleDirection::placementMirrorsInRightToLeftParent()
{
    QWidget parent;
    parent.resize(300, 100);
    auto *child = new QWidget(&parent);
    Placement::setGeometry(child, 10, 5, 40, 20);
    QCOMPARE(child->geometry(), QRect(10, 5, 40, 20));

    parent.setLayoutDirection(Qt::RightToLeft);
    Placement::setGeometry(child, 10, 5, 40, 20);
    // Mirrored x is parent width minus start offset minus child width: 300 - 10 - 40 = 250. The y
    // coordinate is untouched.
    QCOMPARE(child->geometry(), QRect(250, 5, 40, 20));
    // A move keeps the size and mirrors the start edge.
    child->resize(60, 20);
    Placement::move(child, 0, 30);
    // The width now comes from the resize, so x is 300 - 0 - 60 = 240.
    QCOMPARE(child->geometry(), QRect(240, 30, 60, 20));
    // Full-width and centred placements are their own mirror image.
    Placement::setGeometry(child, 0, 0, 300, 10);
    QCOMPARE(child->geometry(), QRect(0, 0, 300, 10));
    Placement::setGeometry(child, 100, 0, 100, 10);
    QCOMPARE(child->geometry(), QRect(100, 0, 100, 10));
}

void tst_LocaleDirection::followingALocaleReplacesWhatIsShown()
{
    HandPlaced screen;
    screen.resize(300, 100);
    auto *row = new QHBoxLayout;
    auto *first = new QLabel(u"first"_s);
    row->addWidget(first);
    row->addStretch();
    auto *laidOut = new QWidget(&screen);
    laidOut->setLayout(row);
    laidOut->setGeometry(0, 50, 300, 40);
    screen.show();
    // Waiting for exposure lets the first resize event through, which puts the child at its
    // left-to-right place before the direction changes.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCOMPARE(screen.child->x(), 10);

    QVERIFY(LocaleDirection::follow(u"he_IL"_s));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    // At once: the hand placement is mirrored without a resize of the screen.
    QCOMPARE(screen.child->x(), 250);
    // The box layout rearranges its items through posted events, so the label is checked only
    // after they have run. It then lies in the right half of the 300 wide row, with the stretch to
    // its left.
    QCoreApplication::processEvents();
    QVERIFY(first->x() > 150);
    // The same direction again changes nothing.
    QVERIFY(!LocaleDirection::follow(u"he_IL"_s));

    QVERIFY(LocaleDirection::follow(u"ja_JP"_s));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(screen.child->x(), 10);
    QCoreApplication::processEvents();
    QVERIFY(first->x() < 150);
}

QTEST_MAIN(tst_LocaleDirection)
#include "tst_LocaleDirection.moc"
