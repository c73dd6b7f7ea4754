/*
 * Checks a trail of arrow-shaped crumbs built from a list of entries, the outline and click of a
 * single crumb, and a labelled Yes/No switch. Changes are given through setters and read back once
 * events have run or validateNow() has applied them. Clicks and flips are listened for on the host
 * widget, so these tests also need the events to reach the parent.
 */
#include "controls/widgets/QTXBreadCrumb.h"
#include "controls/widgets/QTXBreadCrumbItem.h"
#include "controls/widgets/QTXDetailToggleSwitch.h"
#include "controls/widgets/QTXToggleSwitch.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXBreadCrumb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void rebuildsFromItsList();
    void crumbOutlineAndText();
    void switchReportsOnlyTheUsersFlip();
};

void tst_QTXBreadCrumb::rebuildsFromItsList()
{
    QWidget host;
    auto *crumbs = new QTXBreadCrumb(&host);
    host.show();
    const QList<QTXBreadCrumbVO> three{{u"Audit"_s}, {u"Hygiene"_s}, {u"Storage"_s}};
    crumbs->setItems(three);
    // Pending events run after each change of the list and before the crumbs are read, so a
    // rebuild that waits for the event loop has finished by then.
    QCoreApplication::processEvents();
    const QList<QTXBreadCrumbItem *> built = crumbs->crumbs();
    QCOMPARE(built.size(), 3);
    QCOMPARE(built.at(0)->itemLable(), u"Audit"_s);
    QCOMPARE(built.at(2)->labelPart()->text(), u"Storage"_s);
    QCOMPARE(built.at(0)->isFirstCrumb(), true);
    QCOMPARE(built.at(1)->isFirstCrumb(), false);
    QCOMPARE(built.at(2)->isFirstCrumb(), false);
    // The same list again changes nothing: the very same crumbs stay.
    crumbs->setItems(three);
    QCoreApplication::processEvents();
    // Compares pointers, so crumbs rebuilt with equal text would fail.
    QCOMPARE(crumbs->crumbs(), built);
    crumbs->setItems({});
    QCoreApplication::processEvents();
    QVERIFY(crumbs->crumbs().isEmpty());
    // A missing crumb is no crumb.
    crumbs->addItem(nullptr);
    QVERIFY(crumbs->crumbs().isEmpty());
}

void tst_QTXBreadCrumb::crumbOutlineAndText()
{
    QWidget host;
    auto *first = new QTXBreadCrumbItem(&host);
    auto *second = new QTXBreadCrumbItem(&host);
    first->setItemLable(u"Audit"_s);
    second->setItemLable(u"Section"_s);
    second->setFirstCrumb(false);
    // An empty text does not replace the one already set: after validateNow() the label still
    // reads "Section".
    second->setItemLable(QString());
    first->validateNow();
    second->validateNow();
    QCOMPARE(second->labelPart()->text(), u"Section"_s);
    const int m = first->arrowMargin();
    QCOMPARE(m, 16);
    // The margin is added on both sides of the text: a label 50 wide gives 16 + 50 + 16 = 82.
    QCOMPARE(first->sizeHint().width(), m + first->labelPart()->sizeHint().width() + m);
    first->resize(100, 40);
    // Both crumbs get the same size, so the outline checks differ only by the first-crumb flag.
    // Height 40 puts the tip and the notch at y = 20, while the points at y = 2 test the corners.
    second->resize(100, 40);
    // The point on the right; the notch only on a crumb that is not the first.
    QVERIFY(first->outline().contains(QPointF(95, 20)));
    QVERIFY(!first->outline().contains(QPointF(99, 2)));
    QVERIFY(first->outline().contains(QPointF(2, 20)));
    QVERIFY(!second->outline().contains(QPointF(2, 20)));
    QVERIFY(second->outline().contains(QPointF(2, 2)));
    QStringList heard;
    EventTarget::addEventListener(
        &host, QTXBreadCrumbItem::ITEM_CLICK, this, [&](Event &e) { heard << e.type(); });
    host.show();
    // The two crumbs overlap at the host's origin, but the click is sent directly to the second
    // one, so stacking does not matter.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(heard, QStringList{u"itemClick"_s});
}

void tst_QTXBreadCrumb::switchReportsOnlyTheUsersFlip()
{
    QWidget host;
    auto *toggle = new QTXDetailToggleSwitch(&host);
    toggle->setSwitchLbl(u"View Detail Questions"_s);
    QList<bool> heard;
    // The handler reads selected() while the event is being delivered, so the new value must be
    // stored before the event is sent.
    EventTarget::addEventListener(
        &host, QTXDetailToggleSwitch::SELECTION_CHANGE, this, [&](Event &) { heard << toggle->selected(); });
    toggle->setSelected(true);
    QVERIFY(toggle->ts()->isSelected());
    QCOMPARE(toggle->ts()->currentText(), u"Yes"_s);
    // Setting the value from code moves the inner switch and its text but must stay silent;
    // otherwise the exact lists below would hold an extra entry.
    QVERIFY(heard.isEmpty());
    host.show();
    QTest::mouseClick(toggle->ts(), Qt::LeftButton);
    // The switch stood at Yes, so the first click reports false and the second true.
    QCOMPARE(heard, QList<bool>{false});
    QCOMPARE(toggle->ts()->currentText(), u"No"_s);
    QTest::mouseClick(toggle->ts(), Qt::LeftButton);
    QCOMPARE(heard, (QList<bool>{false, true}));
    QCOMPARE(toggle->switchLabel()->text(), u"View Detail Questions"_s);
}

QTEST_MAIN(tst_QTXBreadCrumb)
#include "tst_QTXBreadCrumb.moc"
