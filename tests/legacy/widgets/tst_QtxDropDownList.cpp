/*
 * Checks how a drop-down list turns a choice on its wheel into a selection. Each test gets a new,
 * visible list of three items, opens it with its button, moves the wheel and closes it. The wheel
 * holds only a tentative position, and the list's index, item and display text change when the
 * close button is used. Further tests look up items by value, clear the selection and toggle the
 * caption marks.
 */
#include "legacy/widgets/QtxDropDownList.h"
#include "platform/ui/SpinnerWheel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
QVariantMap entry(const QString &label, const QVariant &value)
{
    return {{u"label"_s, label}, {u"value"_s, value}};
}

// The order matters: tests refer to these items by position, 0 for the double tap, 1 for the
// single tap and 2 for the hold.
QVariantList gestures()
{
    return {entry(u"Double tap"_s, u"itemDoubleClick"_s), entry(u"Single tap"_s, u"itemClick"_s),
        entry(u"Hold"_s, u"itemLongPress"_s)};
}
} // namespace

class tst_QtxDropDownList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each data row starts with a new list, so neither a selection nor an open pop-up carries
    // over. It must be exposed before a test uses its buttons.
    void init()
    {
        m_list = std::make_unique<QtxDropDownList>();
        m_list->setDataProvider(gestures());
        m_list->resize(300, 40);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }
    void cleanup() { m_list.reset(); }

    // Only the close button chooses; the wheel alone selects nothing.
    void closeButtonTakesTheWheelsItem()
    {
        QSignalSpy changed(m_list.get(), &QtxDropDownList::indexChanged);
        QTest::mouseClick(m_list->openButton(), Qt::LeftButton);
        QVERIFY(m_list->isOpen());
        SpinnerWheel *wheel = m_list->spinner();
        QVERIFY(wheel);
        // The argument counts rows from the one now chosen. The wheel opens at 0 when nothing is
        // selected, so 1 leads to index 1.
        QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rowCentre(1));
        QCOMPARE(wheel->selectedIndex(), 1);
        QCOMPARE(m_list->selectedIndex(), -1);
        QCOMPARE(changed.count(), 0);

        QTest::mouseClick(m_list->closeButton(), Qt::LeftButton);
        QVERIFY(!m_list->isOpen());
        QCOMPARE(changed.count(), 1);
        // The arguments are the old and the new index; -1 stands for no selection.
        QCOMPARE(changed.first(), (QVariantList{-1, 1}));
        QCOMPARE(m_list->selectedIndex(), 1);
        QCOMPARE(m_list->labelDisplay()->text(), u"Single tap"_s);
        QCOMPARE(m_list->selectedItem().toMap().value(u"value"_s).toString(), u"itemClick"_s);

        // Reopened, the wheel starts at the choice; closing on it again still tells.
        QTest::mouseClick(m_list->openButton(), Qt::LeftButton);
        QTRY_VERIFY(m_list->spinner());
        QCOMPARE(m_list->spinner()->selectedIndex(), 1);
        QTest::mouseClick(m_list->closeButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        // Old and new are equal here. A listener must therefore not take the signal as proof that
        // the index differs.
        QCOMPARE(changed.last(), (QVariantList{1, 1}));
    }

    void selectedItemByValue_data()
    {
        QTest::addColumn<QVariantList>("items");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<int>("index");
        QTest::newRow("value text") << gestures() << QVariant(u"itemLongPress"_s) << 2;
        QTest::newRow("unknown text") << gestures() << QVariant(u"swipe"_s) << -1;
        // gestures() builds a new list on each call, so the item is found by equal contents and
        // not by being the same object.
        QTest::newRow("the item itself") << gestures() << QVariant(gestures().at(1)) << 1;
        QTest::newRow("empty value never matched")
            << QVariantList{entry(u"None"_s, QString()), entry(u"Text"_s, u"x"_s)} << QVariant(QString())
            << -1;
        // A text of "0" selects nothing even though an item carries exactly that value. Callers
        // must select such an item in another way, for instance by index.
        QTest::newRow("zero value never matched by text")
            << QVariantList{entry(u"Zero"_s, u"0"_s), entry(u"One"_s, u"1"_s)} << QVariant(u"0"_s) << -1;
    }
    void selectedItemByValue()
    {
        QFETCH(QVariantList, items);
        QFETCH(QVariant, given);
        QFETCH(int, index);
        m_list->setDataProvider(items);
        // The lookup runs against the items present now, so the data provider has to be set first.
        // -1 is the result when nothing matches.
        m_list->setSelectedItem(given);
        QCOMPARE(m_list->selectedIndex(), index);
    }

    void clearedSelectionReadsAsNothing()
    {
        QTest::mouseClick(m_list->openButton(), Qt::LeftButton);
        QTest::mouseClick(m_list->spinner(), Qt::LeftButton, {}, m_list->spinner()->rowCentre(2));
        QTest::mouseClick(m_list->closeButton(), Qt::LeftButton);
        QCOMPARE(m_list->selectedIndex(), 2);
        // A real choice was made first, so this shows -1 clearing both the item and the displayed
        // text, not merely an initial blank.
        m_list->setSelectedIndex(-1);
        QVERIFY(!m_list->selectedItem().isValid());
        QCOMPARE(m_list->labelDisplay()->text(), QString());
    }

    void captionMarks()
    {
        m_list->setLabel(u"Calendar"_s);
        m_list->setColon(true);
        m_list->setAlignWidth(140);
        QCOMPARE(m_list->captionLabel()->text(), u"Calendar"_s);
        QVERIFY(m_list->colonLabel()->isVisible());
        QVERIFY(!m_list->requiredLabel()->isVisible());
        QCOMPARE(m_list->captionGroup()->width(), 140);
        // The asterisk and the colon have separate flags: one is switched on and the other off,
        // and neither may affect the other.
        m_list->setRequired(true);
        m_list->setColon(false);
        QVERIFY(m_list->requiredLabel()->isVisible());
        QVERIFY(!m_list->colonLabel()->isVisible());
    }

private:
    std::unique_ptr<QtxDropDownList> m_list;
};

QTEST_MAIN(tst_QtxDropDownList)
#include "tst_QtxDropDownList.moc"
