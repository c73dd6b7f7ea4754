/*
 * Drives an AnswerControl through the inputs it builds for each answer type, from handing it an
 * answer to what its host page hears. A Host owns the page with the control and records picks,
 * finished layouts and typed text, which the tests compare after tapping or typing. A test first
 * calls Host::hand, because the input is built from the answer given there. The option numbers,
 * texts and colours expected come from the PerformDatabase fixture that init opens anew for each
 * test.
 */
#include "answers/AnswerControlEvent.h"
#include "answers/widgets/AnswerControl.h"
#include "answers/widgets/NumericAnswer.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "answers/widgets/QTXToggle.h"
#include "answers/widgets/QTXToggleItem.h"
#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "support/PerformDatabase.h"
#include "support/WidgetTestSupport.h"

#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

QString storageClean()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
}

// Builds an answer to the storage question. Leaving saved out means no option was ever chosen,
// which is not the same as a saved option that no row carries.
PerformAnswerVO answer(const QString &type, std::optional<QString> saved = {}, const QString &text = {})
{
    PerformAnswerVO vo;
    vo.answerType = type;
    vo.questionID = QString::number(S::QUESTION_CLEAN);
    vo.questionDBSeq = storageClean();
    vo.initAnswerOptionSelection = std::move(saved);
    vo.initAnswerText = text;
    return vo;
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A host page with the control in it, as the detail panel holds it.
struct Host {
    // The page is declared before the menu host because members are built in that order and the
    // menu host needs it. The control is a child of the page and is deleted with it.
    explicit Host(Database &db)
        : menus(&page)
        , control(new AnswerControl(db, &page))
    {
        page.resize(1024, 600);
        control->setGeometry(0, 0, 1024, 300);
        EventTarget::listen<AnswerControlEvent>(
            &page, QString(AnswerControlEvent::ANSWER_CHANGE), &page, [this](AnswerControlEvent &event) {
                picks.append(event.data());
                // Read while the event is being handled, so each entry is the option row as the
                // host would see it at that pick, at the same index as in picks.
                pickedRows.append(control->answerOption());
            });
        EventTarget::addEventListener(
            &page, QString(AnswerControl::LAYOUT_COMPLETE), &page, [this](Event &) { ++layouts; });
        // The page hears the event from a widget below it, so the target is checked and only the
        // text of a QTXMobileLabeTA is kept.
        EventTarget::addEventListener(
            &page, QString(FormTextItem::INPUT_CHANGE), &page, [this](Event &event) {
                if (auto *area = qobject_cast<QTXMobileLabeTA *>(event.target()))
                    typed = area->text();
            });
        page.show();
    }

    // Hands over an answer and brings the layout up to date at once. Processing events delivers
    // what the first pass posted, and the second pass settles whatever that invalidated, so tests
    // can read sizes and counters straight afterwards.
    void hand(const PerformAnswerVO &vo)
    {
        control->setAnswerData(vo);
        control->validateNow();
        QCoreApplication::processEvents();
        control->validateNow();
    }

    QWidget page;
    MobileMenuHost menus;
    AnswerControl *control;
    QList<AnswerControlVO> picks;
    QList<QVariantMap> pickedRows;
    int layouts = 0;
    QString typed;
};
} // namespace

class tst_AnswerControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init();
    // The device state is static and would otherwise carry the width and orientation over into the
    // next test; cleanup also runs after a failed one.
    void cleanup() { AuditConstants::resetDeviceState(); }

    void tilesPickTheTranslatedOption();
    void dropDownInitialSelection_data();
    void dropDownInitialSelection();
    void dropDownPickThroughTheHostedMenu();
    void numericStartsFromTheSavedAnswerText();
    void narrativeShowsItsTextAndPassesEdits();
    void typeSwitchingReplacesTheInput();
    void unknownTypeBuildsNothing();

private:
    // Must outlive the Host, which works on its database. Each Host is local to a test, so it is
    // gone before init replaces the fixture.
    std::unique_ptr<PerformDatabase> m_fixture;
};

void tst_AnswerControl::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    AuditConstants::setAppWidth(1024);
    AuditConstants::setAppOrientation(QString(AuditConstants::LANDSCAPE_MODE));
    m_fixture = std::make_unique<PerformDatabase>();
    // A failure here makes Qt Test skip the test function, so no test runs on an unopened
    // database.
    QVERIFY2(m_fixture->openPrepared(), qPrintable(m_fixture->errorText()));
}

void tst_AnswerControl::tilesPickTheTranslatedOption()
{
    Host host(m_fixture->db());
    host.hand(answer(u"RADIO"_s, u"5001"_s));
    QTXToggle *toggle = host.control->toggle();
    QVERIFY(toggle);
    QCOMPARE(host.control->answerType(), u"RADIO"_s);
    // The options run 5000, 5001, 5002, so the saved 5001 is index 1. Selecting it while building
    // sends no pick, as the count of 1 after the first tap confirms.
    QCOMPARE(toggle->selectedItemIndex(), 1);
    QCOMPARE(host.layouts, 1);
    QVERIFY(host.control->itemsHeight() >= 50);

    tap(toggle->tiles().at(0));
    QCOMPARE(host.picks.size(), 1);
    const AnswerControlVO &pick = host.picks.first();
    QCOMPARE(pick.answerSeq, u"5000"_s);
    QVERIFY(!pick.answerNC);
    QCOMPARE(pick.answerBarColors, (QList<quint32>{0x176215, 0x287C26}));
    QVERIFY(pick.answerResponseData.has_value());
    // The host saves the translated text of the option.
    QCOMPARE(host.pickedRows.first().value(u"ANSWER"_s).toString(), u"Oui"_s);
    QCOMPARE(host.control->answerTile(), toggle->tiles().at(0));

    tap(toggle->tiles().at(1));
    QCOMPARE(host.picks.size(), 2);
    QVERIFY(host.picks.last().answerNC);
    QCOMPARE(host.pickedRows.last().value(u"CA_APPLICABLE_FLG"_s).toString(), u"Y"_s);
    // The selected tile sends nothing.
    tap(toggle->tiles().at(1));
    QCOMPARE(host.picks.size(), 2);
}

void tst_AnswerControl::dropDownInitialSelection_data()
{
    QTest::addColumn<std::optional<QString>>("saved");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none saved: the prompt") << std::optional<QString>() << -1 << u"Select"_s;
    // The drop-down shows the raw Yes of option 5000, whereas picking its tile hands over the
    // translated Oui.
    QTest::newRow("saved option, untranslated text") << std::optional<QString>(u"5000"_s) << 0 << u"Yes"_s;
    // The index is -1 as with nothing saved, so only the shown text tells the two cases apart.
    QTest::newRow("saved option no row carries: blank, no prompt")
        << std::optional<QString>(u"4711"_s) << -1 << QString();
}

void tst_AnswerControl::dropDownInitialSelection()
{
    QFETCH(std::optional<QString>, saved);
    QFETCH(int, index);
    QFETCH(QString, shown);
    Host host(m_fixture->db());
    host.hand(answer(u"DROPDOWN"_s, saved));
    MobileDropDown *dropDown = host.control->dropDown();
    QVERIFY(dropDown);
    QCOMPARE(dropDown->selectedIndex(), index);
    QCOMPARE(dropDown->shownText(), shown);
    QCOMPARE(dropDown->size(), QSize(292, 42));
}

void tst_AnswerControl::dropDownPickThroughTheHostedMenu()
{
    Host host(m_fixture->db());
    QVERIFY(QTest::qWaitForWindowExposed(&host.page));
    host.hand(answer(u"DROPDOWN"_s, u"5000"_s));
    MobileDropDown *dropDown = host.control->dropDown();
    // Taps the drop-down, waits for the hosted menu to show, then clicks the middle of the row.
    // The click goes to the viewport because visualItemRect gives viewport coordinates.
    const auto chooseRow = [&](int row) {
        tap(dropDown);
        QTRY_VERIFY(host.menus.isMenuAdded() && dropDown->dropDownMenu()->isVisible());
        QListWidget *list = dropDown->dropDownMenu()->list();
        QCOMPARE(list->item(0)->text(), u"Yes"_s);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    // Row 0 is the saved option 5000, so choosing it changes nothing and sends no pick.
    chooseRow(0);
    QVERIFY(host.picks.isEmpty());
    // Wait for the menu to close, or the visibility check in the next chooseRow could pass on the
    // menu still open from this one.
    QTRY_VERIFY(!dropDown->dropDownMenu()->isVisible());
    chooseRow(1);
    QCOMPARE(host.picks.size(), 1);
    QCOMPARE(host.picks.first().answerSeq, u"5001"_s);
    QVERIFY(host.picks.first().answerNC);
    QCOMPARE(host.pickedRows.first().value(u"ANSWER"_s).toString(), u"No"_s);
    QCOMPARE(host.control->answerTile(), nullptr);
}

void tst_AnswerControl::numericStartsFromTheSavedAnswerText()
{
    Host host(m_fixture->db());
    // Both an option and a text are saved; the stepper takes the text 12 and ignores option 5001.
    host.hand(answer(u"NUMERIC"_s, u"5001"_s, u"12"_s));
    NumericAnswer *stepper = host.control->numericAnswer();
    QVERIFY(stepper);
    stepper->validateNow();
    QCOMPARE(stepper->skin()->txtValue()->text(), u"12"_s);
    QCOMPARE(stepper->height(), 50);
    // 1024 * 0.7 is 716.8, which rounds to 717.
    QCOMPARE(stepper->width(), qRound(1024 * 0.7));
    tap(stepper->skin()->btnIncrement());
    // The stepped value has to be asked for with evaluateAnswer, since no change event reaches the
    // host.
    QCOMPARE(stepper->evaluateAnswer().value(u"ANSWER"_s).toString(), u"13"_s);
    // The stepper tells the host nothing.
    QVERIFY(host.picks.isEmpty());
}

void tst_AnswerControl::narrativeShowsItsTextAndPassesEdits()
{
    Host host(m_fixture->db());
    host.hand(answer(u"NARRATIVE"_s, {}, u"Shelves dusty"_s));
    QTXMobileLabeTA *area = host.control->textArea();
    QVERIFY(area);
    QCOMPARE(area->typeComp(), u"ANSWER_COMP"_s);
    QCOMPARE(area->text(), u"Shelves dusty"_s);
    QCOMPARE(area->lblTxt(), u"Answer"_s);

    host.hand(answer(u"NARRATIVE"_s));
    // Handing over an answer builds a new input, so the pointer from before must not be used
    // again.
    area = host.control->textArea();
    QCOMPARE(area->text(), QString());
    // With no text the word Answer moves into the prompt; with text it is the label.
    QCOMPARE(area->prompt(), u"Answer"_s);
    area->setIsFocussed(true);
    QTest::keyClicks(area->textArea(), u"Fine"_s);
    QCOMPARE(host.typed, u"Fine"_s);
}

void tst_AnswerControl::typeSwitchingReplacesTheInput()
{
    Host host(m_fixture->db());
    host.hand(answer(u"RADIO"_s, u"5001"_s));
    QPointer<QTXToggle> first = host.control->toggle();
    QCOMPARE(host.layouts, 1);
    // The same type again gets a fresh input, without the previous selection.
    host.hand(answer(u"RADIO"_s));
    // The QPointer turns null when the old toggle is deleted, which may wait for the event loop,
    // so the check retries.
    QTRY_VERIFY(!first);
    QVERIFY(host.control->toggle());
    QCOMPARE(host.control->toggle()->selectedItemIndex(), -1);
    // Only a change of type reports a finished layout here: the count stays 1 for the second
    // RADIO, then goes to 2 for NUMERIC and 3 for DROPDOWN.
    QCOMPARE(host.layouts, 1);

    host.hand(answer(u"NUMERIC"_s, {}, u"3"_s));
    QVERIFY(!host.control->toggle());
    QVERIFY(host.control->numericAnswer());
    QCOMPARE(host.control->answerType(), u"NUMERIC"_s);
    QCOMPARE(host.layouts, 2);

    host.hand(answer(u"DROPDOWN"_s));
    QVERIFY(!host.control->numericAnswer());
    QVERIFY(host.control->dropDown());
    QCOMPARE(host.layouts, 3);
    QCOMPARE(host.control->itemsHeight(), 42);

    host.control->resetAnswerComp();
    QCOMPARE(host.control->input(), nullptr);
    // The type outlives the reset, so input() and not answerType() tells whether an input exists.
    QCOMPARE(host.control->answerType(), u"DROPDOWN"_s);
}

void tst_AnswerControl::unknownTypeBuildsNothing()
{
    Host host(m_fixture->db());
    host.hand(answer(u"NUMERIC"_s));
    // An unknown type still removes the stepper built before it, but the control keeps reporting
    // the last known type, NUMERIC, and asks for no height.
    host.hand(answer(u"SLIDER"_s));
    QCOMPARE(host.control->input(), nullptr);
    QCOMPARE(host.control->answerType(), u"NUMERIC"_s);
    QCOMPARE(host.control->heightForWidth(500), 0);
}

} // namespace qtx::test

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(qtx::test::tst_AnswerControl)
#include "tst_AnswerControl.moc"
