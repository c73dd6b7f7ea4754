/*
 * Checks an icon button's count badge and the image, name, count and destination a caller gives
 * it. Both tests fill the icon in first, then show it and wait until its window is exposed,
 * because visibility and geometry mean little before that. The badge test runs once for each data
 * row.
 */
#include "legacy/widgets/QtxIcon.h"
#include "platform/ui/EmbeddedIcons.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QtxIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badgeShowsOnlyAboveZero_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -3 << false;
        QTest::newRow("seven") << 7 << true;
    }
    void badgeShowsOnlyAboveZero()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QtxIcon icon;
        // Starting from 4 makes the zero and -3 rows take back a badge that was already due, not
        // just keep the initial state.
        icon.setCount(4);
        icon.setCount(count);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QCOMPARE(icon.counterGroup()->isVisible(), shown);
        if (shown)
            QCOMPARE(icon.counter()->text(), u"7"_s);
    }

    // Image, name and count given before it is shown all appear, and a tap is a click.
    void showsWhatItWasGiven()
    {
        const QString image = EmbeddedIcons::names().value(0);
        QVERIFY(!image.isEmpty());
        QtxIcon icon;
        icon.setImageClass(image);
        icon.setIconText(u"Calendar"_s);
        icon.setCount(2);
        icon.setDestination(u"QTXCalendarView"_s);
        QSignalSpy clicked(&icon, &QPushButton::clicked);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        QVERIFY(icon.iconImage()->isVisible());
        QVERIFY(!icon.iconImage()->pixmap().isNull());
        QCOMPARE(icon.nameLabel()->text(), u"Calendar"_s);
        QCOMPARE(icon.counter()->text(), u"2"_s);
        // QRect::right() is left + width - 1, so a badge flush with the edge of an icon 80 wide
        // reports 79.
        QCOMPARE(icon.counterGroup()->geometry().right(), icon.width() - 1);
        QCOMPARE(icon.destination(), u"QTXCalendarView"_s);
        QCOMPARE(icon.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(&icon, Qt::LeftButton, {}, icon.nameLabel()->geometry().center());
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(tst_QtxIcon)
#include "tst_QtxIcon.moc"
