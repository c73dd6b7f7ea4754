/*
 * Drives the search box with its drop-down pane, the rows in it and the marking of the typed text.
 * Each letter typed makes the pane search sections and questions again, and the number of hits
 * puts it into the state "normal", "emptySearch" or "broadSearch". init() builds a fresh window
 * and box for each test, while the database is opened once and shared. The box's events are
 * collected in m_heard, which the tests clear so that a comparison covers just the step before it.
 * Matches are marked by selecting text in a plain-text label, so markup from the data stays
 * visible as characters.
 */
#include "controls/widgets/QTXVerticalList.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "search/widgets/AuditSearchResults.h"
#include "search/widgets/AuditSearchResultsSkin.h"
#include "search/widgets/AuditSearcher.h"
#include "search/widgets/AuditSearcherSkin.h"
#include "search/widgets/HighlightMatchUtil.h"
#include "search/widgets/PerformSearchInputSkin.h"
#include "search/widgets/QuestionResult.h"
#include "search/widgets/QuestionResultRenderer.h"
#include "search/widgets/SectionResult.h"
#include "search/widgets/SectionResultRenderer.h"
#include "support/WidgetTestSupport.h"
#include "support/ZoneSearchDatabase.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
const QString audit1 = QString(S::AUDIT_1);
constexpr int MARKUP_QUESTION = 6100;
constexpr int MARKUP_TQ = 7100;
// The colour of the selection behind a match; showsMark() looks for it in the painted label.
constexpr QRgb MARK = 0xFFE27A;

// The zone audit and one question whose text, display id and group name are
// all markup, as a server may well send them.
class MarkupZoneDatabase : public ZoneSearchDatabase
{
public:
    MarkupZoneDatabase()
    {
        // The base class has filled the zone audit by now, so section FIRST_ZONE + 3, shown as
        // "Zone 3", can be referred to.
        FixtureBuilder &b = builder();
        b.addQuestion(MARKUP_QUESTION, u"<b>Fire</b> & <i>exits</i> kept clear?"_s, u"RADIO"_s);
        // Each field gets a different tag, so a search for "<U>" reaches the display id and leaves
        // the text unmarked.
        b.addTemplateQuestion(
            MARKUP_TQ, FIRST_ZONE + 3, MARKUP_QUESTION, 1, {{u"QUES_DSP_ID"_s, u"<u>7</u>"_s}});
        // The group name is set on the audit's question, whereas the display id above belongs to
        // the template question.
        b.addAuditQuestion(
            audit1, FIRST_ZONE + 3, MARKUP_TQ, 1, {{u"GROUP_NAME"_s, u"<script>x</script>"_s}});
    }
};

// A selection that shows: some pixel of the label in the mark's colour.
bool showsMark(QLabel *label)
{
    // The label is painted into an image of its own, so the result does not depend on what covers
    // it in the window. Colours may differ slightly from the mark and still count.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), MARK, 4))
                return true;
    return false;
}

template <typename Row>
QList<Row *> rowsOf(QTXVerticalList *list)
{
    QList<Row *> rows;
    // Rows are brought up to date before they are read. The cast below is unchecked, so Row has to
    // be the renderer type that this list really uses.
    list->validateNow();
    for (QTXListItemRenderer *row : list->itemRenderers())
        rows << static_cast<Row *>(row);
    return rows;
}
} // namespace

class tst_AuditSearcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void highlightMarksTheFirstMatchAsText_data();
    void highlightMarksTheFirstMatchAsText();
    void hitCountDecidesThePaneState_data();
    void hitCountDecidesThePaneState();
    void hitsWaitForTheListsOfALaterSkin();
    void rowsShowMarkupAsTextAndMarkTheMatch();
    void iconWidensTheInputAndAlwaysAnnouncesClose();
    void typingShowsThePaneAndEmptyTextHidesIt();
    void choosingAHitClosesThePaneAndEmptiesTheInput();
    void pressOutsideOrCollapsingClosesThePane();
    void inputSkinFollowsPromptAndEnabledStates();
    void resultLinesMarkOnceTheirTextAndMatchAreKnown();

private:
    void expand();
    void type(const QString &text);
    [[nodiscard]] QStringList heard() const { return m_heard; }

    std::unique_ptr<MarkupZoneDatabase> m_fixture;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host and deleted with it; cleanup() resets the pointer for that reason.
    AuditSearcher *m_box = nullptr;
    QStringList m_heard;
};

void tst_AuditSearcher::initTestCase()
{
    // Styles and locale are set before the first widget exists, because the tests compare row
    // height, background colour and English captions literally.
    useApplicationStyles(160);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_fixture = std::make_unique<MarkupZoneDatabase>();
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->errorText()));
}

void tst_AuditSearcher::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_heard.clear();
    m_host = std::make_unique<QWidget>();
    // The expected pane size follows from this one: four fifths of 1024 by 768, rounded down, are
    // 819 by 614. The press outside the pane also uses a point within these bounds.
    m_host->resize(1024, 768);
    auto *layout = new QVBoxLayout(m_host.get());
    // A window whose size the test fixes, not its content.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_box = new AuditSearcher(m_fixture->db(), m_host.get());
    m_box->setAuditNumber(audit1);
    layout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignTop);
    // Takes up the rest of the height, so the box keeps to the top and leaves room below it for
    // the pane.
    layout->addStretch(1);
    for (const auto type : {AuditSearcher::DISPLAY_POP_OPEN, AuditSearcher::DISPLAY_POP_CLOSE})
        EventTarget::addEventListener(
            m_box, QString(type), m_box, [this](Event &event) { m_heard << event.type(); });
    // The new value is read from the box when the event arrives, so the entries are "expanded:1"
    // and "expanded:0", in the same list as the pane's events.
    EventTarget::addEventListener(m_box, u"isSearchExpandedChange"_s, m_box,
        [this](Event &) { m_heard << u"expanded:%1"_s.arg(m_box->isSearchExpanded()); });
    m_host->show();
    m_host->activateWindow();
    // A widget gets the keyboard focus only in an active window, and the focus of the input is
    // checked later.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    // The helpers and tests reach the icon and the input through the skin without asking again
    // whether it is there.
    QVERIFY(m_box->skin());
}

void tst_AuditSearcher::cleanup()
{
    // Deletes the box along with its window, so the pointer to it must not be used from here on.
    m_host.reset();
    m_box = nullptr;
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

void tst_AuditSearcher::expand()
{
    // The icon toggles, so this helper expects a collapsed box; on an expanded one the click would
    // collapse it.
    QTest::mouseClick(m_box->skin()->searchIcon(), Qt::LeftButton);
    // A failure here returns from expand() alone: the test counts as failed, but the caller
    // carries on.
    QVERIFY(m_box->isSearchExpanded());
    // Forgets the events of the expansion itself, so that tests hear only what follows.
    m_heard.clear();
}

void tst_AuditSearcher::type(const QString &text)
{
    ZorvikTextInput *input = m_box->skin()->txtSearch();
    // Old text is removed first, as typing would otherwise append to it. Emptying the input also
    // hides the pane, so the new text starts from a closed one.
    if (!input->text().isEmpty()) {
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
    }
    // The keys arrive one by one and each starts a search. On the way to "Zone" the pane passes
    // through "Zon", which is too broad, and must recover from that with the last letter.
    QTest::keyClicks(input, text);
}

void tst_AuditSearcher::highlightMarksTheFirstMatchAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");
    // Counted in the text as shown, with -1 for no mark. In "İzmir fire" the match starts at 6,
    // while in a lower-cased copy it would be 7.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("selected");
    // The letters B, o and n take places 0 to 2, so the match starts at 3 in the middle of the
    // word.
    QTest::newRow("fire in Bonfire Area") << u"Bonfire Area"_s << u"fire"_s << 3 << u"fire"_s;
    QTest::newRow("upper-case match") << u"Bonfire Area"_s << u"FIRE"_s << 3 << u"fire"_s;
    QTest::newRow("no occurrence") << u"Fire Safety"_s << u"pit"_s << -1 << QString();
    QTest::newRow("first of two") << u"fire exit, fire door"_s << u"fire"_s << 0 << u"fire"_s;
    // An empty match is found at the start of every string, so it has to be excluded explicitly or
    // it would give 0.
    QTest::newRow("empty match") << u"Fire Safety"_s << QString() << -1 << QString();
    QTest::newRow("markup stays text") << u"<b>Fire</b> & Co"_s << u"fire"_s << 3 << u"Fire"_s;
    QTest::newRow("markup as the match") << u"a <b> tag"_s << u"<B>"_s << 2 << u"<b>"_s;
    QTest::newRow("entity as the match") << u"salt &amp; pepper"_s << u"&amp;"_s << 5 << u"&amp;"_s;
    // A lower-cased copy of a dotted capital I is two characters long: the mark must not move.
    QTest::newRow("dotted capital before the match") << u"İzmir fire"_s << u"fire"_s << 6 << u"fire"_s;
    // In the database search "%" is a wildcard. Here it is an ordinary character, so a hit found
    // through it is shown without a mark.
    QTest::newRow("wildcards are letters here") << u"Fire Safety"_s << u"%"_s << -1 << QString();
}

void tst_AuditSearcher::highlightMarksTheFirstMatchAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, match);
    QFETCH(int, start);
    QFETCH(QString, selected);
    QLabel label;
    HighlightMatchUtil::prepare(&label);
    label.setText(text);
    // The label has to be large enough for the whole text, or the marked part might be missing
    // from the painted image.
    label.resize(label.sizeHint());
    HighlightMatchUtil::highlightMatchesForControl(&label, match, text);
    // The mark must leave the text as it is; inserting tags around the match would fail here.
    QCOMPARE(label.text(), text);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.selectionStart(), start);
    // The selection shows the spelling of the text and not that of the match: "FIRE" selects
    // "fire".
    QCOMPARE(label.selectedText(), selected);
    // Shown on a row that has no focus, in the mark's colour.
    QCOMPARE(showsMark(&label), start >= 0);
}

void tst_AuditSearcher::hitCountDecidesThePaneState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("questions");
    // The limit applies to the sum of both searches: 30 sections and 20 questions make 50, which
    // is still listed.
    QTest::newRow("50 hits are listed") << u"Zone"_s << u"normal"_s << 30 << 20;
    // One letter less also matches the question with "Zonal" in its text, which takes the total
    // from 50 to 51.
    QTest::newRow("51 hits are too broad") << u"Zon"_s << u"broadSearch"_s << 0 << 0;
    QTest::newRow("no hit") << u"nowhere"_s << u"emptySearch"_s << 0 << 0;
    QTest::newRow("questions only") << u"check"_s << u"normal"_s << 0 << 21;
    QTest::newRow("one section") << u"Zone 17"_s << u"normal"_s << 1 << 0;
}

void tst_AuditSearcher::hitCountDecidesThePaneState()
{
    QFETCH(QString, text);
    QFETCH(QString, state);
    QFETCH(int, sections);
    QFETCH(int, questions);
    expand();
    type(text);
    AuditSearchResults *pane = m_box->results();
    QVERIFY(m_box->isPaneShown());
    QCOMPARE(pane->currentState(), state);
    // The pane decides on the state and the skin shows it, so both are compared; a skin left
    // behind would display the wrong group.
    QCOMPARE(pane->skin()->currentState(), state);
    const AuditSearchResultsSkin *skin = pane->skin();
    const QWidget *shown = skin->shownGroup();
    QVERIFY(shown);
    if (state == u"broadSearch"_s) {
        QCOMPARE(shown->objectName(), u"broadSearchGroup"_s);
        QVERIFY(skin->broadSearchMessage()->isVisible());
        // Nothing of a search too broad is kept.
        QVERIFY(pane->sectionSearcher().results().isEmpty());
        QVERIFY(pane->questionSearcher().results().isEmpty());
        // In this state there are no lists to compare, so the two numbers from the table are not
        // looked at.
        return;
    }
    if (state == u"emptySearch"_s) {
        QCOMPARE(shown->objectName(), u"emptySearchGroup"_s);
        QVERIFY(skin->emptySearchMessage()->isVisible());
        return;
    }
    QCOMPARE(pane->dgSectionResults()->dataProvider().size(), sections);
    QCOMPARE(pane->dgQuestionResults()->dataProvider().size(), questions);
    // A half without hits hides its caption as well, as for "check", which finds 21 questions and
    // no section.
    QCOMPARE(skin->sectionsCaption()->isVisible(), sections > 0);
    QCOMPARE(skin->questionsCaption()->isVisible(), questions > 0);
    if (sections > 0)
        QCOMPARE(skin->sectionsCaption()->text(), u"Sections  #%1"_s.arg(sections));
    if (questions > 0)
        QCOMPARE(skin->questionsCaption()->text(), u"Questions #%1"_s.arg(questions));
    // The pane keeps to the screen: four fifths of it, at least 400 by 400.
    QCOMPARE(pane->size(), QSize(819, 614));
}

void tst_AuditSearcher::hitsWaitForTheListsOfALaterSkin()
{
    // A pane on its own, without box or parent, so that the search can run before there is a skin.
    AuditSearchResults pane(m_fixture->db());
    pane.setAuditNumber(audit1);
    // Setting the text starts the search, so the audit number has to be set before it.
    pane.setSearchText(u"Zone 2"_s);
    QVERIFY(!pane.skin());
    // The state is decided from the hits alone, without lists to show them in.
    QCOMPARE(pane.currentState(), u"normal"_s);
    pane.resize(500, 500);
    // Showing the pane creates its skin. The state and the hits found earlier must then reach the
    // new lists without another search.
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QVERIFY(pane.skin());
    QCOMPARE(pane.skin()->currentState(), u"normal"_s);
    // Zone 2 and Zone 20 to 29; no question text holds "Zone 2".
    QCOMPARE(pane.dgSectionResults()->dataProvider().size(), 11);
    QCOMPARE(pane.skin()->sectionsCaption()->text(), u"Sections  #11"_s);
    // Asks whether the caption itself is hidden within the pane, independently of whether the
    // window is on the screen.
    QVERIFY(!pane.skin()->questionsCaption()->isVisibleTo(&pane));
}

void tst_AuditSearcher::rowsShowMarkupAsTextAndMarkTheMatch()
{
    expand();
    type(u"fire"_s);
    AuditSearchResults *pane = m_box->results();
    QCOMPARE(pane->currentState(), u"normal"_s);
    const QList<QuestionResultRenderer *> questions
        = rowsOf<QuestionResultRenderer>(pane->dgQuestionResults());
    QCOMPARE(questions.size(), 1);
    QuestionResultRenderer *row = questions.first();
    QCOMPARE(row->lblText()->text(), u"<b>Fire</b> & <i>exits</i> kept clear?"_s);
    QCOMPARE(row->lblText()->selectedText(), u"Fire"_s);
    // The three characters of "<b>" are part of the text, so the match starts at 3. Read as
    // markup, the text would have the match at 0.
    QCOMPARE(row->lblText()->selectionStart(), 3);
    QVERIFY(showsMark(row->lblText()));
    QCOMPARE(row->lblNumber()->text(), u"<u>7</u>"_s);
    // "fire" does not occur in the display id, so that label stays unmarked although it belongs to
    // a hit.
    QVERIFY(!row->lblNumber()->hasSelectedText());
    QCOMPARE(row->lblSec()->text(), u"Zone 3"_s);
    QCOMPARE(row->lblSec()->toolTip(), u"Zone 3"_s);
    QVERIFY(row->grpGroupName()->isVisible());
    QCOMPARE(row->lblGroup()->text(), u"<script>x</script>"_s);
    for (QLabel *label : {row->lblText(), row->lblNumber(), row->lblSec(), row->lblGroup()})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(row->height(), 30);
    // The row takes its list's background.
    QCOMPARE(row->grab().toImage().pixel(1, 1) & 0xFFFFFF, 0xF1F1F1u);

    // The display id is marked as well; the text, without the match, is not.
    type(u"<U>"_s);
    // The row is fetched again after each search, since the earlier pointer may belong to a row
    // that has been replaced. value(0) gives null for an empty list, which the next check turns
    // into a failure.
    row = rowsOf<QuestionResultRenderer>(pane->dgQuestionResults()).value(0);
    QVERIFY(row);
    QCOMPARE(row->lblNumber()->selectedText(), u"<u>"_s);
    QVERIFY(!row->lblText()->hasSelectedText());

    // No display id: no number, the mark in the text alone; no group name: no group.
    type(u"zonal"_s);
    row = rowsOf<QuestionResultRenderer>(pane->dgQuestionResults()).value(0);
    QVERIFY(row);
    QVERIFY(!row->lblNumber()->isVisible());
    QCOMPARE(row->lblNumber()->text(), QString());
    // The typed "zonal" is in lower case, and the mark keeps the capital Z of the text.
    QCOMPARE(row->lblText()->selectedText(), u"Zonal"_s);
    QVERIFY(!row->grpGroupName()->isVisible());

    type(u"zone 17"_s);
    const QList<SectionResultRenderer *> sections = rowsOf<SectionResultRenderer>(pane->dgSectionResults());
    QCOMPARE(sections.size(), 1);
    QCOMPARE(sections.first()->lblText()->text(), u"Zone 17"_s);
    QCOMPARE(sections.first()->lblText()->toolTip(), u"Zone 17"_s);
    QCOMPARE(sections.first()->lblText()->selectedText(), u"Zone 17"_s);
}

void tst_AuditSearcher::iconWidensTheInputAndAlwaysAnnouncesClose()
{
    ZorvikTextInput *input = m_box->skin()->txtSearch();
    QVERIFY(!m_box->isSearchExpanded());
    // The collapsed input stays in the layout with a width of zero; the icon changes that width.
    QCOMPARE(input->width(), 0);
    // Clicked directly and not through expand(), which would clear the events that this test
    // compares at the end.
    QTest::mouseClick(m_box->skin()->searchIcon(), Qt::LeftButton);
    QCOMPARE(input->width(), AuditSearcher::EXPANDED_WIDTH);
    QVERIFY(input->hasFocus());
    QTest::mouseClick(m_box->skin()->searchIcon(), Qt::LeftButton);
    QCOMPARE(input->width(), 0);
    // Each click reports the change first and then the close, although no pane was open. Both
    // orders are fixed here, including the close on expanding.
    QCOMPARE(
        heard(), (QStringList{u"expanded:1"_s, u"displayPopClose"_s, u"expanded:0"_s, u"displayPopClose"_s}));
}

void tst_AuditSearcher::typingShowsThePaneAndEmptyTextHidesIt()
{
    expand();
    ZorvikTextInput *input = m_box->skin()->txtSearch();
    QTest::keyClicks(input, u"Zo"_s);
    QVERIFY(m_box->isPaneShown());
    QVERIFY(m_box->results()->isVisible());
    // Under the box, on the box's screen.
    QCOMPARE(m_box->results()->window(), m_host.get());
    // Both places are taken in the window's coordinates, since pane and box need not have the same
    // parent.
    QVERIFY(m_box->results()->mapTo(m_host.get(), QPoint()).y() >= m_box->geometry().bottom());
    // One event for each letter: the second one is sent although the pane is open already.
    QCOMPARE(heard(), (QStringList{u"displayPopOpen"_s, u"displayPopOpen"_s}));
    QCOMPARE(m_box->results()->currentState(), u"broadSearch"_s);
    // "Z" is left, so the pane stays and is announced a third time. The next Backspace empties the
    // input, and that hides the pane.
    QTest::keyClick(input, Qt::Key_Backspace);
    QVERIFY(m_box->isPaneShown());
    QTest::keyClick(input, Qt::Key_Backspace);
    QVERIFY(!m_box->isPaneShown());
    QVERIFY(!m_box->results()->isVisible());
    // Hidden without a word: the box announces only what it closes itself.
    QCOMPARE(heard().size(), 3);
}

void tst_AuditSearcher::choosingAHitClosesThePaneAndEmptiesTheInput()
{
    expand();
    type(u"Zone 30"_s);
    SectionResultRenderer *section
        = rowsOf<SectionResultRenderer>(m_box->results()->dgSectionResults()).value(0);
    QVERIFY(section);
    // Typing announced the pane with each letter, so the list is cleared right before the click.
    m_heard.clear();
    QTest::mouseClick(section, Qt::LeftButton);
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QVERIFY(m_box->isSearchExpanded());
    // A chosen hit closes the pane without an event, unlike a press outside it, which is
    // announced.
    QCOMPARE(heard(), QStringList());

    // The box is still expanded after the first choice and can be searched again without another
    // click on the icon.
    type(u"Zone check 7"_s);
    QuestionResultRenderer *question
        = rowsOf<QuestionResultRenderer>(m_box->results()->dgQuestionResults()).value(0);
    QVERIFY(question);
    // The key of a question begins with the number of its audit, which shows that the row carries
    // a key and not just its text.
    QVERIFY(question->seq().startsWith(audit1));
    QTest::mouseClick(question, Qt::LeftButton);
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QVERIFY(m_box->isSearchExpanded());
}

void tst_AuditSearcher::pressOutsideOrCollapsingClosesThePane()
{
    expand();
    type(u"Zone 3"_s);
    QVERIFY(m_box->isPaneShown());
    m_heard.clear();
    // A tap beside the pane, found on the screen as a finger would.
    QTest::mouseClick(m_host->windowHandle(), Qt::LeftButton, {}, QPoint(1010, 750));
    // The click went to the window and not to a particular widget, so Qt looked up what lies under
    // the point. The box has to notice a press that was not meant for it.
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QCOMPARE(heard(), QStringList{u"displayPopClose"_s});

    type(u"Zone 3"_s);
    QVERIFY(m_box->isPaneShown());
    m_heard.clear();
    // Collapsing by code must clean up like a press outside: the pane goes and the input is
    // emptied. The change is reported before the close.
    m_box->setIsSearchExpanded(false);
    QVERIFY(!m_box->isPaneShown());
    QCOMPARE(m_box->skin()->txtSearch()->text(), QString());
    QCOMPARE(heard(), (QStringList{u"expanded:0"_s, u"displayPopClose"_s}));
    // Hidden already: nothing more to close or announce.
    m_heard.clear();
    m_box->closeDisplayPopUp();
    QCOMPARE(heard(), QStringList());
}

void tst_AuditSearcher::inputSkinFollowsPromptAndEnabledStates()
{
    PerformSearchInputSkin *skin = m_box->skin()->inputSkin();
    ZorvikTextInput *input = m_box->skin()->txtSearch();
    QCOMPARE(skin->currentState(), u"normalWithPrompt"_s);
    // The prompt's label exists just as long as the prompt is shown; after typing the accessor
    // gives null.
    QVERIFY(skin->promptDisplay());
    expand();
    QTest::keyClicks(input, u"nowhere"_s);
    QCOMPARE(skin->currentState(), u"normal"_s);
    QVERIFY(!skin->promptDisplay());
    // The box is disabled and not the input, so the state has to reach the skin of the input as
    // well as that of the box.
    m_box->setEnabled(false);
    QCOMPARE(skin->currentState(), u"disabled"_s);
    QCOMPARE(m_box->skin()->currentState(), u"disabled"_s);
    // Emptied by code, as a disabled input takes no keys. The prompt has to return even in the
    // disabled state.
    input->clear();
    QCOMPARE(skin->currentState(), u"disabledWithPrompt"_s);
    m_box->setEnabled(true);
    QCOMPARE(skin->currentState(), u"normalWithPrompt"_s);
    QCOMPARE(m_box->skin()->currentState(), u"normal"_s);
}

void tst_AuditSearcher::resultLinesMarkOnceTheirTextAndMatchAreKnown()
{
    SectionResult section;
    section.setSeq(u"S-1"_s);
    // The typed text first, then the name: marked as soon as both are there.
    section.setMatchingString(u"FIRE"_s);
    // With a match but no name there is nothing to select yet, and this must not count as the one
    // marking.
    QVERIFY(!section.lblText()->hasSelectedText());
    section.setSectionText(u"Bonfire <Area>"_s);
    QCOMPARE(section.lblText()->text(), u"Bonfire <Area>"_s);
    QCOMPARE(section.lblText()->selectionStart(), 3);
    QCOMPARE(section.lblText()->selectedText(), u"fire"_s);
    // A later name is kept and shown, not marked again.
    section.setSectionText(u"Fire Safety"_s);
    QCOMPARE(section.sectionText(), u"Fire Safety"_s);
    QCOMPARE(section.lblText()->text(), u"Fire Safety"_s);
    // The new name contains the match too, so the missing selection shows that marking happens
    // once and is not repeated for later names.
    QVERIFY(!section.lblText()->hasSelectedText());
    QCOMPARE(section.seq(), u"S-1"_s);

    QuestionResult question;
    QCOMPARE(question.getMeasurements(), 50);
    // The part with the section name stays hidden until a name is set, which happens further down.
    QVERIFY(!question.grpSectionName()->isVisibleTo(&question));
    question.setQuestionNumberText(u"11.2"_s);
    question.setMatchingString(u"1.2"_s);
    // The number is marked now; the text, not given yet, when it comes.
    QCOMPARE(question.lblNumber()->selectionStart(), 1);
    QCOMPARE(question.lblNumber()->selectedText(), u"1.2"_s);
    // Number and text are marked independently: the number had its mark before this text was
    // there.
    question.setQuestionText(u"Is rule 1.2 <b>met</b>?"_s);
    QCOMPARE(question.lblText()->selectedText(), u"1.2"_s);
    QCOMPARE(question.lblText()->text(), u"Is rule 1.2 <b>met</b>?"_s);
    question.setSectionText(u"Fire Safety"_s);
    QVERIFY(question.grpSectionName()->isVisibleTo(&question));
    QCOMPARE(question.lblSec()->text(), u"Fire Safety"_s);
    question.setQuestionText(u"Rule 1.2 again"_s);
    // The same rule as for the section line: the first text that meets the match is marked, a
    // later one is not.
    QVERIFY(!question.lblText()->hasSelectedText());
}

} // namespace qtx::test

// Labels, windows and painting need a full QApplication, which this macro creates.
QTEST_MAIN(qtx::test::tst_AuditSearcher)
#include "tst_AuditSearcher.moc"
