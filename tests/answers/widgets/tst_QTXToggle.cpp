/*
 * Tests a toggle group that builds one tile per usable answer option and keeps at most one of them
 * selected. Before each test, init() sets the application width and orientation, opens a new
 * fixture database and reads the three options of one question. The tests then give the group its
 * question key, an optional initial selection and the options, and call validateNow(), after which
 * the tiles can be inspected. Taps travel from the tile to the group, which announces the change
 * to its listeners. Width and orientation are static state shared by the whole program, so
 * cleanup() resets them.
 */
#include "answers/AnswerOptionReads.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/LogCapture.h"
#include "support/PerformDatabase.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

// The same key is used to read the options in init() and to set up each toggle, so both refer to
// one question.
QString storageClean()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QStringList labels(const QTXToggle &toggle)
{
    QStringList texts;
    // A tile without a label adds "?" instead of being skipped, so the list keeps one entry per
    // tile and a mismatch shows at the right place.
    for (QTXToggleItem *tile : toggle.tiles())
        texts << (tile->itemLabel() ? tile->itemLabel()->text() : u"?"_s);
    return texts;
}

QList<bool> selection(const QTXToggle &toggle)
{
    QList<bool> states;
    for (QTXToggleItem *tile : toggle.tiles())
        states << tile->isSelected();
    return states;
}
} // namespace

class tst_QTXToggle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init();
    void cleanup() { AuditConstants::resetDeviceState(); }

    void initialSelection_data();
    void initialSelection();
    void tapMovesTheOneSelection();
    void rebuildingForgetsTheSelection();
    void optionWithoutDetailGetsNoTileOthersKeepTheirs();
    void selectedTilePaintsItsOptionColours();
    void minimumWidthByOrientation_data();
    void minimumWidthByOrientation();
    void resizeSetsTheTileWidthAndWraps();

private:
    // Replaced before every test and data row. The toggles take its db(), so they are locals that
    // end before the next init() replaces it.
    std::unique_ptr<PerformDatabase> m_fixture;
    QList<QVariantMap> m_options;
};

void tst_QTXToggle::init()
{
    // The pattern matches any warning and holds only for the current test function, so it has to
    // be set again each time.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    AuditConstants::setAppWidth(1024);
    AuditConstants::setAppOrientation(QString(AuditConstants::LANDSCAPE_MODE));
    m_fixture = std::make_unique<PerformDatabase>();
    QVERIFY2(m_fixture->openPrepared(), qPrintable(m_fixture->errorText()));
    m_options
        = AnswerOptionReads(m_fixture->db()).options(QString::number(S::QUESTION_CLEAN), storageClean());
    // The tests address tiles 0 to 2 directly, so a fixture with another number of options must
    // stop here.
    QCOMPARE(m_options.size(), 3);
}

void tst_QTXToggle::initialSelection_data()
{
    // The optional keeps "nothing saved" apart from "an empty text was saved"; both must select
    // nothing.
    QTest::addColumn<std::optional<QString>>("initial");
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<int>("index");
    QTest::newRow("none saved") << std::optional<QString>() << QList<bool>{false, false, false} << -1;
    // The saved option arrives as text: "5001" has to find the tile at index 1, as "5002" finds
    // index 2 in later tests.
    QTest::newRow("saved option, a number equals its text")
        << std::optional<QString>(u"5001"_s) << QList<bool>{false, true, false} << 1;
    QTest::newRow("saved option no row carries")
        << std::optional<QString>(u"4711"_s) << QList<bool>{false, false, false} << -1;
    QTest::newRow("empty text selects nothing")
        << std::optional<QString>(QString()) << QList<bool>{false, false, false} << -1;
}

void tst_QTXToggle::initialSelection()
{
    QFETCH(std::optional<QString>, initial);
    QFETCH(QList<bool>, selected);
    QFETCH(int, index);
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setInitialSelection(initial);
    toggle.setItems(m_options);
    toggle.validateNow();
    QCOMPARE(labels(toggle), (QStringList{u"Oui"_s, u"No"_s, u"Not applicable"_s}));
    QCOMPARE(selection(toggle), selected);
    QCOMPARE(toggle.selectedItemIndex(), index);
    for (QTXToggleItem *tile : toggle.tiles()) {
        // The label colour follows the selection, so a tile that changed state without updating
        // its text would fail here.
        const QColor text = tile->itemLabel()->palette().color(QPalette::WindowText);
        QCOMPARE(text, QColor(tile->isSelected() ? Qt::white : Qt::black));
    }
}

void tst_QTXToggle::tapMovesTheOneSelection()
{
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setItems(m_options);
    toggle.resize(900, 200);
    toggle.show();
    toggle.validateNow();
    QStringList heard;
    // What a host finds at the moment it hears the change.
    EventTarget::addEventListener(&toggle, QString(QTXToggle::ITEM_OPTION_CHANGE), &toggle, [&](Event &) {
        // The bool prints as 1 or 0, so "change 0 tapped=1" means index 0 was chosen and its tile
        // already called itself selected.
        heard << u"change %1 tapped=%2"_s.arg(toggle.selectedItemIndex())
                     .arg(toggle.selectedItem()->isSelected());
    });
    EventTarget::addEventListener(&toggle, QString(QTXToggleItem::SELECTION_STATE_CHANGE), &toggle,
        [&](Event &) { heard << u"state"_s; });

    // The group hears the tile first and announces the change before the
    // tile's own event bubbles up; with none selected before, the group
    // marks the tapped tile itself.
    tap(toggle.tiles().at(0));
    QCOMPARE(heard, (QStringList{u"change 0 tapped=1"_s, u"state"_s}));
    QCOMPARE(selection(toggle), (QList<bool>{true, false, false}));

    heard.clear();
    tap(toggle.tiles().at(2));
    // With a tile selected before, the index and selectedItem() already point to the new tile
    // while its own isSelected() is still false. A listener must therefore rely on the group, not
    // on the tile's state; both agree once the tap is done.
    QCOMPARE(heard, (QStringList{u"change 2 tapped=0"_s, u"state"_s}));
    QCOMPARE(selection(toggle), (QList<bool>{false, false, true}));
    QCOMPARE(toggle.selectedItem(), toggle.tiles().at(2));

    heard.clear();
    tap(toggle.tiles().at(2));
    // Tapping the selected tile neither clears it nor announces anything.
    QVERIFY(heard.isEmpty());
    QCOMPARE(selection(toggle), (QList<bool>{false, false, true}));
}

void tst_QTXToggle::rebuildingForgetsTheSelection()
{
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setInitialSelection(u"5002"_s);
    toggle.setItems(m_options);
    toggle.validateNow();
    QCOMPARE(toggle.selectedItemIndex(), 2);
    // With the initial value cleared, a selection found after the rebuild could only have been
    // carried over from the old tiles.
    toggle.setInitialSelection(std::nullopt);
    toggle.setItems(m_options);
    toggle.validateNow();
    QCOMPARE(toggle.selectedItemIndex(), -1);
    QCOMPARE(toggle.selectedItem(), nullptr);
    QCOMPARE(selection(toggle), (QList<bool>{false, false, false}));
}

void tst_QTXToggle::optionWithoutDetailGetsNoTileOthersKeepTheirs()
{
    LogCapture log;
    QList<QVariantMap> options = m_options;
    // The extra option pushes "5002" from place 2 to place 3 in the list. As the extra one gets no
    // tile, the expected index is still 2, which shows that list positions and tile indexes must
    // not be mixed.
    options.insert(1, {{u"SEQ"_s, 4711}, {u"ANSWER"_s, u"Ghost"_s}});
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setInitialSelection(u"5002"_s);
    toggle.setItems(options);
    toggle.validateNow();
    QCOMPARE(labels(toggle), (QStringList{u"Oui"_s, u"No"_s, u"Not applicable"_s}));
    // The index is the tile's place in the group, which the selection follows.
    QCOMPARE(toggle.selectedItemIndex(), 2);
    QCOMPARE(toggle.tiles().at(2)->itemIndex(), 2);
    // The first and last marks must also follow the tiles that were really built.
    QVERIFY(toggle.tiles().first()->isFirstBtn());
    QVERIFY(toggle.tiles().last()->isLastBtn());
    QVERIFY(log.contains(LogLevel::Warn, u"4711"_s));
}

void tst_QTXToggle::selectedTilePaintsItsOptionColours()
{
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setInitialSelection(u"5001"_s);
    toggle.setItems(m_options);
    toggle.resize(1000, 120);
    toggle.show();
    toggle.validateNow();
    QTXToggleItem *selected = toggle.tiles().at(1);
    QCOMPARE(selected->bgColors(), (QList<quint32>{0x9D4E0E, 0xE86E0A}));
    // Unselected tiles hold their own colour pair too, but the grey check below shows that they do
    // not paint it.
    QCOMPARE(toggle.tiles().at(0)->bgColors(), (QList<quint32>{0x176215, 0x287C26}));
    QCOMPARE(toggle.tiles().at(2)->bgColors(), (QList<quint32>{0x80B4EF, 0x60A1EB}));
    const QImage tile = rendered(selected);
    const QImage grey = rendered(toggle.tiles().at(0));
    QVERIFY(near(grey.pixel(2, 2), 0xD3D3D3));
    // The gradient runs from the top colour to the bottom one, turned by
    // 90 radians: the top right is further along than the top left.
    const auto along = [](QRgb pixel) { return qGreen(pixel); };
    QVERIFY(near(tile.pixel(tile.width() / 2, 1), 0x9D4E0E, 40));
    QVERIFY(near(tile.pixel(tile.width() / 2, tile.height() - 2), 0xE86E0A, 40));
    // Green rises from 0x4E (78) in the first colour to 0x6E (110) in the second, so the lower
    // green on the right means that this pixel lies nearer the first colour.
    QVERIFY(along(tile.pixel(tile.width() - 2, 1)) < along(tile.pixel(1, 1)));
}

void tst_QTXToggle::minimumWidthByOrientation_data()
{
    QTest::addColumn<int>("appWidth");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<int>("minimum");
    QTest::newRow("1280 landscape") << 1280 << QString(AuditConstants::LANDSCAPE_MODE) << 305;
    QTest::newRow("800 portrait") << 800 << QString(AuditConstants::PORTRAIT_MODE) << 380;
}

void tst_QTXToggle::minimumWidthByOrientation()
{
    QFETCH(int, appWidth);
    QFETCH(QString, orientation);
    QFETCH(int, minimum);
    // Replaces the values from init() and has to come before the toggle lays out its tiles, since
    // the expected minimum depends on both.
    AuditConstants::setAppWidth(appWidth);
    AuditConstants::setAppOrientation(orientation);
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setItems(m_options);
    toggle.validateNow();
    for (QTXToggleItem *tile : toggle.tiles()) {
        QCOMPARE(tile->minimumWidth(), minimum);
        QCOMPARE(tile->minimumHeight(), 50);
    }
}

void tst_QTXToggle::resizeSetsTheTileWidthAndWraps()
{
    AuditConstants::setAppOrientation(QString(AuditConstants::PORTRAIT_MODE));
    QTXToggle toggle(m_fixture->db());
    toggle.setQDbSeq(storageClean());
    toggle.setItems(m_options);
    toggle.resize(600, 50);
    toggle.show();
    toggle.validateNow();
    // The width is checked after this flag and a second pass. The group is 600 wide here while the
    // application width is still 1024 from init().
    toggle.setIsResized(true);
    toggle.validateNow();
    // Two tiles take 560 of the 600 pixels; a third would need 840 and so goes to the next row.
    QCOMPARE(toggle.itemWidth(), 280);
    // Two to a row in portrait: the third wraps, and the group grows with it.
    QCOMPARE(toggle.tiles().at(0)->y(), toggle.tiles().at(1)->y());
    QVERIFY(toggle.tiles().at(2)->y() > toggle.tiles().at(0)->y());
    QCOMPARE(toggle.tiles().at(2)->x(), 0);
    // QRect::bottom() is y + height - 1, hence the + 1. Two rows of 50 with a gap of 5 end at 105.
    QCOMPARE(toggle.itemsHeight(), toggle.tiles().at(2)->geometry().bottom() + 1);
    QCOMPARE(toggle.itemsHeight(), 2 * 50 + 5);
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_QTXToggle)
#include "tst_QTXToggle.moc"
