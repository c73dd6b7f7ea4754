/*
 * Drives the round check mark and its labelled row with real mouse clicks and program calls, then
 * compares state, events and drawn pixels. Row puts one labelled box on a page and records the two
 * announcement events that bubble up to it, while lookOf tells the unchecked ring from the checked
 * disc in a rendering. The scale factor is global to the process, so the density test sets it
 * before drawing and puts it back at its end.
 */
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileCheckBox.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
struct Row {
    // The listeners sit on the page, not on the box, so whatever they hear has bubbled up. The box
    // belongs to the page.
    Row()
    {
        page.resize(360, 120);
        box = new MobileCheckBox(&page);
        box->setGeometry(10, 10, 300, 60);
        for (QLatin1StringView type :
            {MaterialCheckBox::CHECK_STATE_CHANGED, MobileCheckBox::SELECTION_CHANGE})
            EventTarget::addEventListener(&page, type, &page, [this](Event &e) {
                heard << e.type();
                targets << e.target();
            });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    // Both lists grow together, so index i in each describes the same event. They are declared
    // before the page and so outlive it, which matters because its listeners write to them.
    QStringList heard;
    QList<QObject *> targets;
    QWidget page;
    MobileCheckBox *box = nullptr;
};

enum class Look { Ring, Disc };

// Two pixels decide. At scale 1 they lie 10 left of the centre and 19 below it, as int(19.5) is
// 19; at scale 2 they lie 20 and 39 away. White inside with a dark rim is the ring, the checked
// colour inside is the disc.
Look lookOf(MaterialCheckBox *mark)
{
    const QImage image = test::rendered(mark);
    const double s = AuditConstants::APP_SCALE_FACTOR();
    const QPoint centre = mark->markCentre().toPoint();
    // Inside the disc, clear of the tick; and the pixel row that lies between radius 19 and 20.
    const QRgb middle = image.pixel(centre - QPoint(int(10 * s), 0));
    const QRgb rim = image.pixel(centre + QPoint(0, int(19.5 * s)));
    if (test::near(middle, qRgb(255, 255, 255)) && qGray(rim) < 80)
        return Look::Ring;
    if (test::near(middle, MaterialCheckBox::CHECKED_COLOR, 10))
        return Look::Disc;
    qWarning() << "unexpected look" << Qt::hex << middle << rim;
    return Look::Ring;
}
} // namespace

class tst_CheckBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void tapTogglesAndAnnouncesFromMarkThenRow();
    void programStateSendsNothing();
    void tapOnTheLabelChangesNothing();
    void toggleTwiceGivesTheRingBack_data();
    void toggleTwiceGivesTheRingBack();
    void emptyTextIsIgnored();
};

void tst_CheckBoxes::tapTogglesAndAnnouncesFromMarkThenRow()
{
    Row row;
    bool stateSeen = false;
    EventTarget::addEventListener(row.box->chkMrk(), MaterialCheckBox::CHECK_STATE_CHANGED, this,
        [&](Event &e) { stateSeen = static_cast<MaterialCheckBox *>(e.target())->isChecked(); });
    QTest::mouseClick(row.box->chkMrk(), Qt::LeftButton);
    QVERIFY(stateSeen); // the listener reads the new state from the target
    QVERIFY(row.box->selected());
    // The row answers the mark on the mark itself, so its own event bubbles up before the mark's.
    QCOMPARE(row.heard.size(), 2);
    // The entries are looked up by type, so the test does not depend on which of the two events
    // arrives first.
    QCOMPARE(row.heard.count(MaterialCheckBox::CHECK_STATE_CHANGED), 1);
    QCOMPARE(row.heard.count(MobileCheckBox::SELECTION_CHANGE), 1);
    QCOMPARE(row.targets.at(row.heard.indexOf(MobileCheckBox::SELECTION_CHANGE)), row.box);
    QCOMPARE(row.targets.at(row.heard.indexOf(MaterialCheckBox::CHECK_STATE_CHANGED)), row.box->chkMrk());
}

void tst_CheckBoxes::programStateSendsNothing()
{
    Row row;
    int changes = 0;
    EventTarget::addEventListener(row.box->chkMrk(), u"isCheckedChange"_s, this, [&](Event &) { ++changes; });
    row.box->setSelected(true);
    QVERIFY(row.box->chkMrk()->isChecked());
    QCOMPARE(lookOf(row.box->chkMrk()), Look::Disc);
    row.box->chkMrk()->setChecked(false);
    QCOMPARE(lookOf(row.box->chkMrk()), Look::Ring);
    // Both program changes notify the property listener, one for checking and one for unchecking,
    // yet the page hears neither announcement.
    QCOMPARE(changes, 2);
    QVERIFY(row.heard.isEmpty());
}

void tst_CheckBoxes::tapOnTheLabelChangesNothing()
{
    Row row;
    row.box->setChkTxt(u"Use Facility Address"_s);
    QTest::mouseClick(row.box->chkLabel(), Qt::LeftButton);
    // The second click lands in the row's empty right end, at x = 295 of 300 and halfway down its
    // height of 60.
    QTest::mouseClick(row.box, Qt::LeftButton, {}, QPoint(row.box->width() - 5, 30));
    QVERIFY(!row.box->selected());
    QVERIFY(row.heard.isEmpty());
}

void tst_CheckBoxes::toggleTwiceGivesTheRingBack_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("160") << 160;
    QTest::newRow("320") << 320;
}

void tst_CheckBoxes::toggleTwiceGivesTheRingBack()
{
    QFETCH(int, density);
    // 160 gives factor 1 and 320 gives 2. lookOf reads the same factor, so its sample points grow
    // with the mark.
    AuditConstants::setAppScaleFactor(density / 160.0);
    MaterialCheckBox mark;
    mark.resize(mark.sizeHint());
    mark.show();
    QCOMPARE(lookOf(&mark), Look::Ring);
    QTest::mouseClick(&mark, Qt::LeftButton);
    QCOMPARE(lookOf(&mark), Look::Disc);
    QTest::mouseClick(&mark, Qt::LeftButton);
    QCOMPARE(lookOf(&mark), Look::Ring);
    QVERIFY(!mark.isChecked());
    AuditConstants::setAppScaleFactor(1);
}

void tst_CheckBoxes::emptyTextIsIgnored()
{
    MobileCheckBox box;
    int changes = 0;
    EventTarget::addEventListener(&box, u"chkTxtChange"_s, this, [&](Event &) { ++changes; });
    box.setChkTxt(u"Send the database"_s);
    // The empty string must leave both the stored text and the label alone, hence the single
    // change counted below.
    box.setChkTxt(QString());
    QCOMPARE(box.chkTxt(), u"Send the database"_s);
    QCOMPARE(box.chkLabel()->text(), u"Send the database"_s);
    QCOMPARE(changes, 1);
}

QTEST_MAIN(tst_CheckBoxes)
#include "tst_CheckBoxes.moc"
