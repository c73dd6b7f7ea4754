/*
 * Types into, taps and clears an audit search box in a phone-sized window, then checks the result
 * pane, its rows and the events it sends. One demo device is started and enrolled for the whole
 * class, while init() builds a new window and box for each test, opens the box by its icon and
 * waits for focus, without which the typed keys would go nowhere. Rows are read through rowsOf()
 * and marked(), which turn widgets into plain strings to compare. The event types arrive in
 * m_heard, which is emptied wherever a test wants to count from a known point.
 */
#include "controls/widgets/QTXVerticalList.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/events/EventTarget.h"
#include "search/widgets/AuditSearchResults.h"
#include "search/widgets/AuditSearchResultsSkin.h"
#include "search/widgets/AuditSearcher.h"
#include "search/widgets/AuditSearcherSkin.h"
#include "search/widgets/QuestionResultRenderer.h"
#include "search/widgets/SectionResultRenderer.h"
#include "support/EnrolmentDevice.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
using test::tap;

// Row must be the list's real renderer type, because the cast below is unchecked. A null list
// gives no rows, so a caller's comparison fails instead of crashing.
template <typename Row>
QList<Row *> rowsOf(QTXVerticalList *list)
{
    QList<Row *> rows;
    if (!list)
        return rows;
    // Pending changes are applied first; otherwise the renderers could still be those of the
    // previous search.
    list->validateNow();
    for (QTXListItemRenderer *row : list->itemRenderers())
        rows << static_cast<Row *>(row);
    return rows;
}

// A row's text with its marked part in brackets: "Bon[fire] Area".
QString marked(QLabel *label)
{
    QString text = label->text();
    if (label->hasSelectedText()) {
        // The closing bracket goes in first, since inserting at the start would shift the end. For
        // "Bonfire Area" with start 3 and length 4, ']' goes in at 7 and then '[' at 3.
        text.insert(label->selectionStart() + label->selectedText().size(), u']');
        text.insert(label->selectionStart(), u'[');
    }
    return text;
}
} // namespace

// The older in-audit search box as an auditor would use it on a phone: the
// icon tapped, keys typed, a hit tapped; on a device enrolled against the
// stand-in services, in the fire safety audit of the market's visit.
class tst_AuditSearcherFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void findsSectionsAndQuestionsAndMarksTheText();
    void findsAQuestionByItsDisplayIdAndChoosesIt();
    void deletingTheTextOrATapBesideClosesThePane();

private:
    test::DemoDevice m_demo;
    // Owns the window and, as its child, the box; m_box is valid only as long as this is.
    std::unique_ptr<QWidget> m_phone;
    AuditSearcher *m_box = nullptr;
    QStringList m_heard;
};

void tst_AuditSearcherFlow::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    m_demo.enrol();
}

void tst_AuditSearcherFlow::cleanupTestCase()
{
    m_demo.stop();
}

void tst_AuditSearcherFlow::init()
{
    // The setting lasts for one test function, so it is made again before each.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_heard.clear();
    m_phone = std::make_unique<QWidget>();
    m_phone->resize(360, 640);
    auto *layout = new QVBoxLayout(m_phone.get());
    // A window whose size the test fixes, not its content.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_box = new AuditSearcher(m_demo.device->db, m_phone.get());
    m_box->setAuditNumber(u"A1020"_s);
    layout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    for (const auto type : {AuditSearcher::DISPLAY_POP_OPEN, AuditSearcher::DISPLAY_POP_CLOSE})
        EventTarget::addEventListener(
            m_box, QString(type), m_box, [this](Event &event) { m_heard << event.type(); });
    m_phone->show();
    m_phone->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_phone.get()));
    // The icon expands the box, and focus may come a little later, hence the retrying check.
    // Whatever events this raised are dropped below.
    tap(m_box->skin()->searchIcon());
    QVERIFY(m_box->isSearchExpanded());
    QTRY_VERIFY(m_box->skin()->txtSearch()->hasFocus());
    m_heard.clear();
}

void tst_AuditSearcherFlow::cleanup()
{
    m_phone.reset();
    m_box = nullptr;
}

void tst_AuditSearcherFlow::findsSectionsAndQuestionsAndMarksTheText()
{
    QTest::keyClicks(m_box->skin()->txtSearch(), u"FIRE"_s);
    AuditSearchResults *pane = m_box->results();
    QVERIFY(m_box->isPaneShown());
    // The capitals typed match "Fire" and "fire" alike, and the marked text keeps the case of the
    // data.
    QCOMPARE(pane->currentState(), u"normal"_s);
    // On the phone's screen, however narrow.
    QVERIFY(
        QRect(QPoint(), m_phone->size()).contains(QRect(pane->mapTo(m_phone.get(), QPoint()), pane->size())));
    // The captions are compared to the letter: two spaces stand before the section count, one
    // before the question count.
    QCOMPARE(pane->skin()->sectionsCaption()->text(), u"Sections  #2"_s);
    QCOMPARE(pane->skin()->questionsCaption()->text(), u"Questions #4"_s);
    QStringList sections;
    for (SectionResultRenderer *row : rowsOf<SectionResultRenderer>(pane->dgSectionResults()))
        sections << marked(row->lblText());
    QCOMPARE(sections, (QStringList{u"[Fire] Safety"_s, u"Bon[fire] Area"_s}));
    QStringList questions;
    // Each question becomes section, number and marked text in one string, so a single comparison
    // covers order and content.
    for (QuestionResultRenderer *row : rowsOf<QuestionResultRenderer>(pane->dgQuestionResults()))
        questions << row->lblSec()->text() + u" | "_s + row->lblNumber()->text() + u" | "_s
                + marked(row->lblText());
    QCOMPARE(questions,
        (QStringList{u"Fire Safety | 1.1 | Are the [fire] extinguishers inspected and tagged this year?"_s,
            u"Fire Safety | 1.2 | Is the [fire] alarm tested every week?"_s,
            u"Bonfire Area | 2.1 | Is the bon[fire] area at least 15 m from the buildings?"_s,
            u"Bonfire Area | 2.2 | Is water or sand kept beside the [fire] pit?"_s}));
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(m_phone.get()), u"older-search-box-fire"_s);
    // Four letters were typed: the pane announced itself open four times and never closed.
    QCOMPARE(m_heard, QStringList(4, u"displayPopOpen"_s));

    // A section hit: the pane goes, the input empties, the box stays open.
    tap(rowsOf<SectionResultRenderer>(pane->dgSectionResults()).value(1));
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QVERIFY(m_box->isSearchExpanded());
}

void tst_AuditSearcherFlow::findsAQuestionByItsDisplayIdAndChoosesIt()
{
    // An apostrophe is searched as typed.
    QTest::keyClicks(m_box->skin()->txtSearch(), u"kitchen's"_s);
    AuditSearchResults *pane = m_box->results();
    QCOMPARE(rowsOf<QuestionResultRenderer>(pane->dgQuestionResults()).size(), 1);
    // With the old text selected, the first key replaces it; otherwise the search would be for
    // "kitchen'sfx-12".
    m_box->skin()->txtSearch()->selectAll();
    QTest::keyClicks(m_box->skin()->txtSearch(), u"fx-12"_s);
    QVERIFY(!pane->skin()->sectionsCaption()->isVisible());
    const QList<QuestionResultRenderer *> rows = rowsOf<QuestionResultRenderer>(pane->dgQuestionResults());
    QCOMPARE(rows.size(), 1);
    // The match lies in the number alone, so the brackets appear there and the question's text
    // stays unmarked.
    QCOMPARE(marked(rows.first()->lblNumber()), u"[FX-12]"_s);
    QCOMPARE(marked(rows.first()->lblText()), u"Are the exit signs lit?"_s);
    QCOMPARE(rows.first()->seq(), u"A1020-2301-23003-1"_s);
    // Emptied here so that the last check shows that choosing a hit closes the pane without an
    // open or close event, unlike a tap outside it.
    m_heard.clear();
    tap(rows.first());
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QCOMPARE(m_heard, QStringList());
}

void tst_AuditSearcherFlow::deletingTheTextOrATapBesideClosesThePane()
{
    ZorvikTextInput *input = m_box->skin()->txtSearch();
    QTest::keyClicks(input, u"zz"_s);
    // A search without hits still shows the pane, in a state of its own with a message.
    QCOMPARE(m_box->results()->currentState(), u"emptySearch"_s);
    QVERIFY(m_box->results()->skin()->emptySearchMessage()->isVisible());
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(m_phone.get()), u"older-search-box-nothing"_s);
    // One Backspace for each of the two letters; the pane goes once the input is empty.
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClick(input, Qt::Key_Backspace);
    QVERIFY(!m_box->isPaneShown());

    QTest::keyClicks(input, u"area"_s);
    QVERIFY(m_box->isPaneShown());
    // Drops the open events of the typing, leaving just the close event to be counted.
    m_heard.clear();
    // The input itself lies outside the pane: a tap on it, found on the screen
    // as a finger would, closes the pane too.
    QTest::mouseClick(
        m_phone->windowHandle(), Qt::LeftButton, {}, input->mapTo(m_phone.get(), input->rect().center()));
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(input->text(), QString());
    QCOMPARE(m_heard, QStringList{u"displayPopClose"_s});
}

// The generated .moc must be included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(tst_AuditSearcherFlow)
#include "tst_AuditSearcherFlow.moc"
