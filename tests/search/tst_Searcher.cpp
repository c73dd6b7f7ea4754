/*
 * Checks the section and the question search directly against one small database, without widgets.
 * A search takes two steps: loadSearch() runs the statement, keeps the rows and returns their
 * number, then processSearchResults() turns the kept rows into hits, or into an empty optional if
 * there are none. The two numbers can differ, since a question without text is counted but gives
 * no hit. The database is filled once and shared, and the tests only read it, each through a
 * searcher of its own.
 */
#include "database/Database.h"
#include "search/QuestionSearcher.h"
#include "search/SectionSearcher.h"
#include "support/LiveFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;
const QString audit1 = QString(S::AUDIT_1);
const QString audit2 = QString(S::AUDIT_2);

// The SQL text in callersOwnStatement() spells this id out as 20, so the two have to change
// together.
constexpr int SECTION_FIRE = 20;
constexpr int SECTION_BONFIRE = 21;
constexpr int SECTION_HOSTILE = 22;
constexpr int QUESTION_EXTINGUISHER = 2000;
constexpr int QUESTION_BLANK = 2001;
constexpr int QUESTION_NULL = 2002;
// A template question places a question in a section. The audit rows refer to these ids and not to
// the question ids above.
constexpr int TQ_EXTINGUISHER = 400;
constexpr int TQ_BLANK = 401;
constexpr int TQ_NULL = 402;

// The sample audits with sections whose names the searches below pick
// apart: two that contain "fire" in different cases, one full of quote and
// wildcard characters, a second copy of the repeated Storage section, and
// questions found by display id alone, with an empty and a missing text.
class SearchDatabase : public LiveFixture
{
public:
    // A fixed UTC time is passed on, so that nothing derived from it varies between runs.
    SearchDatabase()
        : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
    {
        // Built from the template outwards: sections and questions, then the template questions
        // that join them, then the audit rows. Each step names ids from the steps before it.
        FixtureBuilder &b = builder();
        b.addSampleTemplate().addSampleVisit();
        // The display id is text of its own and differs on purpose from the number before it. A
        // hit for Fire Safety must carry "3", so a mix-up with the 4 would show.
        b.addSection(SECTION_FIRE, S::TEMPLATE, u"Fire Safety"_s, 4, {{u"SEC_DSP_ID"_s, u"3"_s}});
        b.addSection(SECTION_BONFIRE, S::TEMPLATE, u"Bonfire Area"_s, 5, {{u"SEC_DSP_ID"_s, u"4"_s}});
        // The null QVariant leaves this section without a display id, for the case where a hit
        // must have an empty number.
        b.addSection(
            SECTION_HOSTILE, S::TEMPLATE, u"O'Brien's 100% dry_store"_s, 6, {{u"SEC_DSP_ID"_s, QVariant()}});
        b.addQuestion(QUESTION_EXTINGUISHER, u"Extinguishers are serviced"_s, u"RADIO"_s);
        b.addQuestion(QUESTION_BLANK, u""_s, u"RADIO"_s);
        // A text that is missing, as opposed to the empty one above. The two must behave
        // differently: the empty text becomes a hit, the missing one does not.
        b.addQuestion(QUESTION_NULL, {}, u"RADIO"_s, {{u"QUES_TEXT"_s, QVariant()}});
        // "11.2" contains "1.2", so a search for "1.2" reaches this question by part of its
        // display id, although its text has no digits.
        b.addTemplateQuestion(TQ_EXTINGUISHER, SECTION_FIRE, QUESTION_EXTINGUISHER, 1,
            {{u"QUES_DSP_ID"_s, u"11.2"_s}, {u"QUESTION_GROUP"_s, u"Equipment"_s}});
        b.addTemplateQuestion(TQ_BLANK, SECTION_BONFIRE, QUESTION_BLANK, 1, {{u"QUES_DSP_ID"_s, QVariant()}});
        b.addTemplateQuestion(TQ_NULL, SECTION_BONFIRE, QUESTION_NULL, 2, {{u"QUES_DSP_ID"_s, u"4.2"_s}});
        for (const int section : {SECTION_FIRE, SECTION_BONFIRE, SECTION_HOSTILE})
            b.addAuditSection(audit1, section);
        // The 2 is the number of the copy. This row appears in the audit as "Storage-02" and has
        // its own key.
        b.addAuditSection(audit1, S::SECTION_STORAGE, 2);
        // Fire Safety is in both audits, so a search that forgot to filter by audit would count
        // two rows where one is expected.
        b.addAuditSection(audit2, SECTION_FIRE);
        b.addAuditQuestion(audit1, SECTION_FIRE, TQ_EXTINGUISHER);
        b.addAuditQuestion(audit1, SECTION_BONFIRE, TQ_BLANK);
        b.addAuditQuestion(audit1, SECTION_BONFIRE, TQ_NULL);
        // The trigger question, as an answer that links it would have inserted it.
        b.addAuditQuestion(audit1, S::SECTION_STORAGE, S::TQ_STORAGE_PEST);
    }
};

// An empty optional becomes an empty list here, which keeps the comparisons short. Whether the
// optional itself was empty is lost by that, so the tests check has_value() separately.
QStringList texts(const std::optional<QList<AuditSearchResult>> &hits)
{
    QStringList result;
    for (const AuditSearchResult &hit : hits.value_or(QList<AuditSearchResult>()))
        result.append(hit.text);
    return result;
}

} // namespace

class tst_Searcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void sections_data();
    void sections();
    void sectionHitCarriesDisplayId();
    void questions_data();
    void questions();
    void questionHitFields();
    void emptyAuditFindsNothing();
    void callersOwnStatement();
    void dumpDataForgetsRows();

private:
    std::unique_ptr<SearchDatabase> m_fixture;
};

void tst_Searcher::initTestCase()
{
    // Made once for the whole run, which holds as long as no test changes a row.
    m_fixture = std::make_unique<SearchDatabase>();
    QVERIFY2(m_fixture->open(), qPrintable(m_fixture->errorText()));
}

void tst_Searcher::sections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The names in the order in which the searcher must return them; texts() keeps that order, so
    // a change in sorting fails the wildcard cases too.
    const QStringList all{u"Storage"_s, u"Storage-02"_s, u"Cold storage"_s, u"Hygiene"_s, u"Fire Safety"_s,
        u"Bonfire Area"_s, u"O'Brien's 100% dry_store"_s};
    QTest::newRow("lower case") << u"fire"_s << QStringList{u"Fire Safety"_s, u"Bonfire Area"_s};
    QTest::newRow("upper case") << u"FIRE"_s << QStringList{u"Fire Safety"_s, u"Bonfire Area"_s};
    QTest::newRow("apostrophe") << u"O'Brien"_s << QStringList{u"O'Brien's 100% dry_store"_s};
    QTest::newRow("lone quote") << u"'"_s << QStringList{u"O'Brien's 100% dry_store"_s};
    // The typed text must be matched as plain characters, and no name contains them. Were it
    // spliced into the statement, the OR would make the condition true for other rows.
    QTest::newRow("quote that would close a spliced literal") << u"x' OR '1'='1"_s << QStringList();
    QTest::newRow("percent is a wildcard") << u"%"_s << all;
    // As a pattern this asks for one character of any kind, which every name in the list has, and
    // not for the underscore in "dry_store".
    QTest::newRow("underscore is a wildcard") << u"_"_s << all;
    QTest::newRow("underscore within a word") << u"dry_st"_s << QStringList{u"O'Brien's 100% dry_store"_s};
    QTest::newRow("underscore matches any one character") << u"B_nfire"_s << QStringList{u"Bonfire Area"_s};
    QTest::newRow("without trailing blank") << u"Area"_s << QStringList{u"Bonfire Area"_s};
    // "Bonfire Area" ends right after "Area", so with the blank kept there is nothing to find.
    QTest::newRow("trailing blank not trimmed") << u"Area "_s << QStringList();
    // Of the three names with "storage" in them, "Cold storage" alone has a blank before the word.
    QTest::newRow("leading blank not trimmed") << u" Storage"_s << QStringList{u"Cold storage"_s};
    QTest::newRow("repeated copies") << u"Stor"_s
                                     << QStringList{u"Storage"_s, u"Storage-02"_s, u"Cold storage"_s,
                                            u"O'Brien's 100% dry_store"_s};
    QTest::newRow("no hit") << u"kitchen"_s << QStringList();
}

void tst_Searcher::sections()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    SectionSearcher searcher(m_fixture->db());
    // Sections in this data all have a name, so here the count and the number of hits agree.
    QCOMPARE(searcher.loadSearch(text, audit1), found.size());
    const auto hits = searcher.processSearchResults(text);
    QCOMPARE(texts(hits), found);
    QCOMPARE(hits.has_value(), !found.isEmpty());
    for (const AuditSearchResult &hit : hits.value_or(QList<AuditSearchResult>())) {
        // The hit repeats the text as it was typed: a search for "FIRE" gives "FIRE" and not the
        // "Fire" of the name.
        QCOMPARE(hit.matchText, text);
        QVERIFY(hit.auxText.isEmpty());
        QVERIFY(!hit.relatedResult);
    }
}

void tst_Searcher::sectionHitCarriesDisplayId()
{
    SectionSearcher searcher(m_fixture->db());
    QCOMPARE(searcher.loadSearch(u"Storage"_s, audit1), 3);
    const auto hits = searcher.processSearchResults(u"Storage"_s);
    QVERIFY(hits);
    // Both copies carry the template's display id; the nested section its own.
    QCOMPARE(hits->at(0).resultNumber, u"1"_s);
    QCOMPARE(hits->at(1).resultNumber, u"1"_s);
    QCOMPARE(hits->at(2).resultNumber, u"1.1"_s);
    // The copies share name stem and display id, so the key, with the copy number in it, is what
    // tells them apart.
    QCOMPARE(hits->at(0).seq, FixtureBuilder::sectionKey(audit1, S::SECTION_STORAGE, 1));
    QCOMPARE(hits->at(1).seq, FixtureBuilder::sectionKey(audit1, S::SECTION_STORAGE, 2));
    // Only the audit asked for: Fire Safety of the other audit is not counted.
    QCOMPARE(searcher.loadSearch(u"Fire Safety"_s, audit2), 1);
    // The optional is read without a check. That holds because a wrong count on the line before
    // would already have ended the test.
    QCOMPARE(searcher.processSearchResults(u"Fire Safety"_s)->at(0).seq,
        FixtureBuilder::sectionKey(audit2, SECTION_FIRE, 1));
    // The same searcher is used again on purpose: a new search replaces the rows of the last one.
    // If they piled up, the first hit would still be a Storage section.
    QCOMPARE(searcher.loadSearch(u"Fire Safety"_s, audit1), 1);
    QCOMPARE(searcher.processSearchResults(u"Fire Safety"_s)->at(0).resultNumber, u"3"_s);
    // A section whose template has no display id gives an empty number.
    QCOMPARE(searcher.loadSearch(u"O'Brien"_s, audit1), 1);
    QVERIFY(searcher.processSearchResults(u"O'Brien"_s)->at(0).resultNumber.isEmpty());
}

void tst_Searcher::questions_data()
{
    QTest::addColumn<QString>("text");
    // Kept apart from the list because loadSearch() also counts rows that give no hit.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("found");
    // In section order, then question order; the trigger question PEST
    // ("Describe the pest control in place", 1.2) is never among them.
    const QString clean = u"Is the storage area clean?"_s;
    const QString temperature = u"Temperature of the cold room"_s;
    const QString hands = u"Do staff wash their hands?"_s;
    const QString extinguisher = u"Extinguishers are serviced"_s;
    // The same text occurs twice in the audit and stays two hits; equal texts are not merged.
    QTest::newRow("text") << u"clean"_s << 2 << QStringList{clean, clean};
    QTest::newRow("case of letters ignored") << u"TEMPERATURE"_s << 1 << QStringList{temperature};
    QTest::newRow("display id alone, within a longer id") << u"1.2"_s << 1 << QStringList{extinguisher};
    QTest::newRow("trigger question never found by its text") << u"pest"_s << 0 << QStringList();
    // The NULL-text question (4.2) is counted but gives no hit.
    QTest::newRow("percent finds every non-trigger question")
        << u"%"_s << 7 << QStringList{clean, temperature, hands, clean, extinguisher, u""_s};
    // One row is counted by its display id and still no list comes back, so a count above zero
    // does not promise that the optional has a value.
    QTest::newRow("display id with no text") << u"4.2"_s << 1 << QStringList();
    // Must be matched as text. If it were executed, the tests that follow could no longer read
    // their questions from the shared database.
    QTest::newRow("quote") << u"'; DROP TABLE nv_questions; --"_s << 0 << QStringList();
}

void tst_Searcher::questions()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, found);
    QuestionSearcher searcher(m_fixture->db());
    QCOMPARE(searcher.loadSearch(text, audit1), count);
    const auto hits = searcher.processSearchResults(text);
    QCOMPARE(texts(hits), found);
    QCOMPARE(hits.has_value(), !found.isEmpty());
}

void tst_Searcher::questionHitFields()
{
    QuestionSearcher searcher(m_fixture->db());
    QCOMPARE(searcher.loadSearch(u"serviced"_s, audit1), 1);
    auto hits = searcher.processSearchResults(u"serviced"_s);
    QVERIFY(hits);
    // This reference points into hits, which is assigned anew further down, so it must not be used
    // after that.
    const AuditSearchResult &hit = hits->first();
    QCOMPARE(hit.seq, FixtureBuilder::questionKey(audit1, SECTION_FIRE, TQ_EXTINGUISHER));
    QCOMPARE(hit.auxText, u"Fire Safety"_s);
    QCOMPARE(hit.groupName, u"Equipment"_s);
    QCOMPARE(hit.matchText, u"serviced"_s);
    // Unlike a section hit, a question hit leaves its own number empty and carries the display id
    // as the text of a related hit, which has no key.
    QVERIFY(hit.resultNumber.isEmpty());
    QVERIFY(hit.relatedResult);
    QCOMPARE(hit.relatedResult->text, u"11.2"_s);
    QVERIFY(hit.relatedResult->seq.isEmpty());
    QVERIFY(!hit.anchorPosition && !hit.activePositions);

    // The empty-text question has no display id: no related hit.
    QCOMPARE(searcher.loadSearch(u"%"_s, audit1), 7);
    hits = searcher.processSearchResults(u"%"_s);
    QVERIFY(hits);
    // Seven rows are counted and six become hits. The question without text is dropped, which
    // makes the empty one the last.
    QCOMPARE(hits->last().text, u""_s);
    QCOMPARE(hits->last().auxText, u"Bonfire Area"_s);
    QVERIFY(!hits->last().relatedResult);
}

void tst_Searcher::emptyAuditFindsNothing()
{
    // "%" would match every name and text, so a result of zero can come from the audit filter
    // alone.
    for (const QString &text : {u"%"_s, u"fire"_s}) {
        SectionSearcher sections(m_fixture->db());
        QuestionSearcher questions(m_fixture->db());
        QCOMPARE(sections.loadSearch(text, u"NO-SUCH-AUDIT"_s), 0);
        QCOMPARE(questions.loadSearch(text, u"NO-SUCH-AUDIT"_s), 0);
        QVERIFY(!sections.processSearchResults(text));
        QVERIFY(!questions.processSearchResults(text));
    }
}

void tst_Searcher::callersOwnStatement()
{
    SectionSearcher searcher(m_fixture->db());
    // The statement given here takes the place of the built-in one, so "ignored" has no effect. It
    // must name its columns SEQ and TEXT, and the audit is bound to :parameter.
    QCOMPARE(
        searcher.loadSearch(u"ignored"_s, audit2,
            u"SELECT SEQ, SECTION_NAME AS TEXT FROM nv_audit_sections WHERE AUDIT_NO = :parameter AND ATS_SEQ = 20"_s),
        1);
    // The second step does not filter: "x" is not in "Fire Safety", yet the loaded row comes back.
    QCOMPARE(texts(searcher.processSearchResults(u"x"_s)), QStringList{u"Fire Safety"_s});
    // The false goes with a statement that has no :parameter to bind, which is why text and audit
    // may be empty.
    QCOMPARE(searcher.loadSearch({}, {}, u"SELECT 'k' AS SEQ, 'plain' AS TEXT"_s, false), 1);
    QCOMPARE(texts(searcher.processSearchResults(u"x"_s)), QStringList{u"plain"_s});
}

void tst_Searcher::dumpDataForgetsRows()
{
    QuestionSearcher searcher(m_fixture->db());
    QCOMPARE(searcher.loadSearch(u"clean"_s, audit1), 2);
    // The rows live in the searcher between the two steps. After this call the second step has
    // nothing to work on, although the same text was found a moment ago.
    searcher.dumpData();
    QVERIFY(searcher.results().isEmpty());
    QVERIFY(!searcher.processSearchResults(u"clean"_s));
}

} // namespace qtx::test

// No widgets are involved, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(qtx::test::tst_Searcher)
#include "tst_Searcher.moc"
