/*
 * Types into the search panel the way a user would and checks which lists, captions and messages
 * follow, how rows are drawn and what a tapped row announces. The searches run on one database
 * opened for the whole class, while the host widget and the panel in it are new for each test, so
 * no search result carries over. The expected numbers rest on that data: 30 sections named Zone 1
 * to Zone 30, 20 questions named Zone check and one named Zonal check.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXVerticalList.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "search/panels/QTXSearchPopOverView.h"
#include "search/panels/SearchRenderer.h"
#include "shell/BusyIndicatorEvent.h"
#include "support/SearchPanelRows.h"
#include "support/WidgetTestSupport.h"
#include "support/ZoneSearchDatabase.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
const QString audit1 = QString(S::AUDIT_1);

// Key number from which the zones are counted: the section Zone 30 has the number FIRST_ZONE + 30
// in its key.
constexpr int FIRST_ZONE = ZoneSearchDatabase::FIRST_ZONE;

// The panel's children from the top, by what they are.
QStringList shownOrder(QTXSearchPopOverView *panel)
{
    QStringList order;
    QLayout *layout = panel->layout();
    // Goes by position in the layout, so the result is the order on screen and not the order in
    // which the widgets were made.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        // Layout items that are spacers have no widget, and hidden widgets such as an unused
        // message line take no place on screen.
        if (!w || !w->isVisible())
            continue;
        // Widgets are told apart by address. A list that is not there yields null and cannot
        // match, because w is not null at this point.
        if (w == panel->messageLine())
            order << u"message"_s;
        else if (w == panel->searchInput())
            order << u"input"_s;
        else if (w == panel->sectionsHeader())
            order << u"sections header"_s;
        else if (w == panel->sectionsList())
            order << u"sections"_s;
        else if (w == panel->questionsHeader())
            order << u"questions header"_s;
        else if (w == panel->questionsList())
            order << u"questions"_s;
    }
    return order;
}

} // namespace

class tst_QTXSearchPopOverView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hitCountDecidesListsOrMessage_data();
    void hitCountDecidesListsOrMessage();
    void sectionsComeAboveQuestionsWhenTheyAppear();
    void clearingTheTextKeepsWhatIsShown();
    void rowTextLeavesOutAMissingDisplayId_data();
    void rowTextLeavesOutAMissingDisplayId();
    void rowsAlternateAndFitTheirText();
    void tappedHitIsAnnouncedWithItsOverlay();

private:
    void type(const QString &text);

    std::unique_ptr<ZoneSearchDatabase> m_fixture;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host as its child; this is only a handle, valid between init() and cleanup().
    QTXSearchPopOverView *m_panel = nullptr;
};

void tst_QTXSearchPopOverView::initTestCase()
{
    useApplicationStyles(160);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    m_fixture = std::make_unique<ZoneSearchDatabase>();
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->errorText()));
}

void tst_QTXSearchPopOverView::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_host = std::make_unique<QWidget>();
    m_host->resize(1024, 768);
    m_panel = new QTXSearchPopOverView(m_fixture->db(), m_host.get());
    // Has to be set before typing, since the searches are meant for this audit and the keys
    // checked below start with its number.
    m_panel->setAuditNumber(audit1);
    m_panel->setGeometry(0, 0, 1024, 768);
    m_host->show();
    // The tests ask for isVisible() and send keys and clicks, which need a window that is really
    // on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void tst_QTXSearchPopOverView::cleanup()
{
    // Deletes the panel along with the host, so the pointer is cleared right after it.
    m_host.reset();
    m_panel = nullptr;
    QTest::failOnWarning(QRegularExpression(u".*"_s));
}

// Replaces the text of the input by key presses. The old text is selected first, so the first key
// overwrites it and the field is not empty in between. Characters arrive one at a time, so typing
// Zone also passes through Zon, which is too broad. An empty text is entered as Backspace on the
// selection.
void tst_QTXSearchPopOverView::type(const QString &text)
{
    QLineEdit *input = m_panel->searchInput();
    input->setFocus();
    input->selectAll();
    if (text.isEmpty())
        QTest::keyClick(input, Qt::Key_Backspace);
    else
        QTest::keyClicks(input, text);
    QCoreApplication::processEvents();
}

void tst_QTXSearchPopOverView::hitCountDecidesListsOrMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sectionsCaption");
    QTest::addColumn<QString>("questionsCaption");
    QTest::addColumn<bool>("message");
    // 30 sections and 20 questions make exactly 50, the largest number still listed.
    QTest::newRow("50 hits are listed") << u"Zone"_s << u"Sections  #30"_s << u"Questions #20"_s << false;
    // One letter less also finds Zonal check, which makes 51 and turns the lists into the message.
    QTest::newRow("51 hits are too broad") << u"Zon"_s << QString() << QString() << true;
    QTest::newRow("no hit reads as too broad") << u"nowhere"_s << QString() << QString() << true;
    QTest::newRow("one section") << u"Zone 17"_s << u"Sections  #1"_s << QString() << false;
    // The 20 Zone check questions and Zonal check; no section has the word in its name.
    QTest::newRow("questions only") << u"check"_s << QString() << u"Questions #21"_s << false;
}

void tst_QTXSearchPopOverView::hitCountDecidesListsOrMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, sectionsCaption);
    QFETCH(QString, questionsCaption);
    QFETCH(bool, message);
    type(text);
    QCOMPARE(headerCaption(m_panel->sectionsHeader()), sectionsCaption);
    QCOMPARE(headerCaption(m_panel->questionsHeader()), questionsCaption);
    // An empty caption in the table also stands for a list that must not exist, not merely one
    // without rows.
    QCOMPARE(bool(m_panel->sectionsList()), !sectionsCaption.isEmpty());
    QCOMPARE(bool(m_panel->questionsList()), !questionsCaption.isEmpty());
    QCOMPARE(m_panel->messageLine()->isVisible(), message);
    if (message)
        QCOMPARE(m_panel->messageLine()->text(),
            ResourceManager::instance().getString(u"AuditPerformSearchResultsBroadSearch"_s));
    // Reads the number after the # of the caption, so "Sections  #30" must go with a list of 30
    // entries.
    if (m_panel->sectionsList())
        QCOMPARE(m_panel->sectionsList()->dataProvider().size(), sectionsCaption.section(u'#', 1).toInt());
    if (m_panel->questionsList())
        QCOMPARE(m_panel->questionsList()->dataProvider().size(), questionsCaption.section(u'#', 1).toInt());
}

void tst_QTXSearchPopOverView::sectionsComeAboveQuestionsWhenTheyAppear()
{
    // Starts with questions alone, so the sections turn up in a later search and still have to be
    // placed above the questions.
    type(u"check"_s);
    QCOMPARE(shownOrder(m_panel), (QStringList{u"input"_s, u"questions header"_s, u"questions"_s}));
    type(u"Zone"_s);
    QCOMPARE(shownOrder(m_panel),
        (QStringList{
            u"input"_s, u"sections header"_s, u"sections"_s, u"questions header"_s, u"questions"_s}));
    // With both kinds listed the sections take at most half of the room left.
    const int room = m_panel->height() - m_panel->searchInput()->height()
        - m_panel->sectionsHeader()->height() - m_panel->questionsHeader()->height() - 20;
    // Both checks use the half rounded down. With a room of 601 the sections may take up to 300
    // and the questions must get at least 300.
    QVERIFY(m_panel->sectionsList()->height() <= room / 2);
    QVERIFY(m_panel->questionsList()->height() >= room / 2);
    // Too broad again: the message line comes first and the lists go.
    type(u"Zon"_s);
    QCOMPARE(shownOrder(m_panel), (QStringList{u"message"_s, u"input"_s}));
    type(u"Zone 3"_s);
    QCOMPARE(shownOrder(m_panel), (QStringList{u"input"_s, u"sections header"_s, u"sections"_s}));
    // Matches by part of the name, so Zone 30 is found along with Zone 3.
    QCOMPARE(searchRowTexts(m_panel->sectionsList()), (QStringList{u"3 - Zone 3"_s, u"30 - Zone 30"_s}));
}

void tst_QTXSearchPopOverView::clearingTheTextKeepsWhatIsShown()
{
    type(u"Zone 2"_s);
    const QStringList shown = searchRowTexts(m_panel->sectionsList());
    // Zone 2 and Zone 20 to Zone 29.
    QCOMPARE(shown.size(), 11);
    type(QString());
    QCOMPARE(m_panel->searchInput()->text(), QString());
    // An empty input is not treated as a search with no hits, which would have shown the message
    // and dropped the list.
    QCOMPARE(searchRowTexts(m_panel->sectionsList()), shown);
    QCOMPARE(headerCaption(m_panel->sectionsHeader()), u"Sections  #11"_s);
    type(u"nowhere"_s);
    // The same rule from the other side: the message also stays when the text is cleared.
    type(QString());
    QVERIFY(m_panel->messageLine()->isVisible());
    QVERIFY(!m_panel->sectionsList());
}

void tst_QTXSearchPopOverView::rowTextLeavesOutAMissingDisplayId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // Zone 1 has no display id, so its row is the bare name without a leading dash. The other ten
    // put the id in front.
    QTest::newRow("section without display id")
        << u"Zone 1"_s
        << QStringList{u"Zone 1"_s, u"10 - Zone 10"_s, u"11 - Zone 11"_s, u"12 - Zone 12"_s,
               u"13 - Zone 13"_s, u"14 - Zone 14"_s, u"15 - Zone 15"_s, u"16 - Zone 16"_s, u"17 - Zone 17"_s,
               u"18 - Zone 18"_s, u"19 - Zone 19"_s};
    // Found through the display id alone, as the name Zone check 13 does not contain 2.13.
    QTest::newRow("question by its display id") << u"2.13"_s << QStringList{u"2.13 - Zone check 13"_s};
    QTest::newRow("question without display id") << u"Zonal"_s << QStringList{u"Zonal check"_s};
}

void tst_QTXSearchPopOverView::rowTextLeavesOutAMissingDisplayId()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    type(text);
    // Each table row expects hits of one kind only, so joining both lists also catches a stray hit
    // in the other one.
    QStringList shown = searchRowTexts(m_panel->sectionsList()) + searchRowTexts(m_panel->questionsList());
    QCOMPARE(shown, rows);
}

void tst_QTXSearchPopOverView::rowsAlternateAndFitTheirText()
{
    type(u"Zone check 1"_s);
    QTXVerticalList *list = m_panel->questionsList();
    QVERIFY(list);
    // Renderers are made when the list is laid out, so that is forced here before they are read.
    list->validateNow();
    const QList<QTXListItemRenderer *> rows = list->itemRenderers();
    // Fewer rows would not show the colours alternating and coming back.
    QVERIFY(rows.size() >= 3);
    const int inset = 10;
    for (QTXListItemRenderer *row : rows) {
        auto *hit = static_cast<SearchRenderer *>(row);
        // The row is taller than its label by four insets, 40 pixels, while the label's width
        // further down loses only two.
        QCOMPARE(row->height(), hit->label()->height() + 4 * inset);
        const QRgb expected = row->itemIndex() % 2 ? SearchRenderer::ODD_ROW : 0xFFFFFF;
        // The pixel at 2,2 lies within the 10 pixel inset, clear of the text. The mask drops the
        // alpha part so that only the colour is compared.
        QCOMPARE(row->grab().toImage().pixel(2, 2) & 0xFFFFFF, expected);
    }
    QCOMPARE(rows.first()->itemIndex(), 0);

    // A text longer than a narrow row wraps, and the row grows with it.
    SearchRenderer narrow;
    // 40 times five characters give 200 characters, far too many for one line at this width.
    narrow.setData(QVariant::fromValue(AuditSearchResult{.text = u"word "_s.repeated(40)}));
    narrow.resize(200, narrow.heightForWidth(200));
    const int oneLine = narrow.label()->fontMetrics().lineSpacing();
    // The label has 200 less two insets of 10, so 180 pixels, to wrap in.
    QVERIFY(narrow.label()->heightForWidth(200 - 2 * inset) > 3 * oneLine);
    QCOMPARE(narrow.heightForWidth(200), narrow.label()->heightForWidth(200 - 2 * inset) + 4 * inset);
}

void tst_QTXSearchPopOverView::tappedHitIsAnnouncedWithItsOverlay()
{
    QStringList heard;
    // Listens on the host, so this also shows that events sent from inside the panel reach the
    // widget around it.
    EventTarget::addEventListener(m_host.get(), QString(BusyIndicatorEvent::SHOW_BUSY_INDICATOR),
        m_host.get(),
        [&heard](Event &event) { heard << u"busy:"_s + static_cast<BusyIndicatorEvent &>(event).message; });
    for (const auto type : {AuditSearchResult::NAV_TO_SECTION, AuditSearchResult::NAV_TO_QUES})
        EventTarget::addEventListener(
            m_host.get(), QString(type), m_host.get(), [this, &heard](Event &event) {
                // Takes the key from the event's target but the texts from the panel, and does so
                // during the event. The panel must therefore hold the tapped result before the
                // event goes out.
                heard << event.type() + u':' + AuditSearchResult::of(event.target()).seq + u'|'
                        + AuditSearchResult::of(m_panel).text + u'|' + AuditSearchResult::of(m_panel).auxText;
            });
    QCOMPARE(AuditSearchResult::of(m_panel).seq, QString());

    type(u"Zone 30"_s);
    m_panel->sectionsList()->validateNow();
    QTest::mouseClick(m_panel->sectionsList()->rendererAt(0), Qt::LeftButton);
    const QString sectionKey = audit1 + u"-%1-01"_s.arg(FIRST_ZONE + 30);
    // The busy notice has to come before the navigation event. The part after the last bar is the
    // auxiliary text, which is empty for a section.
    QCOMPARE(
        heard, (QStringList{u"busy:Please Wait..."_s, u"navToSection:"_s + sectionKey + u"|Zone 30|"_s}));
    // The panel stays as it was; its host closes it.
    QVERIFY(m_panel->sectionsList());

    heard.clear();
    type(u"Zone check 7"_s);
    m_panel->questionsList()->validateNow();
    QTest::mouseClick(m_panel->questionsList()->rendererAt(0), Qt::LeftButton);
    // The number in a question's key is not known here, so it is read from the panel and then
    // compared with the one the event's target carried.
    const QString questionKey = AuditSearchResult::of(m_panel).seq;
    QVERIFY(questionKey.startsWith(audit1));
    // A tapped question sends no busy notice, unlike a section, and carries Zone 2 as its
    // auxiliary text.
    QCOMPARE(heard, (QStringList{u"navToQues:"_s + questionKey + u"|Zone check 7|Zone 2"_s}));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_QTXSearchPopOverView)
#include "tst_QTXSearchPopOverView.moc"
