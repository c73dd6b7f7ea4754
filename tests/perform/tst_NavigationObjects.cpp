/*
 * These tests check the in-memory objects used for moving through an audit, without a database.
 * Sections and questions are filled from maps that look like query rows, and the checks cover
 * which columns are taken, which are passed over, and what a new object holds. Selection changes
 * are followed through event listeners, and the save error is checked as a thrown exception.
 */
#include "perform/PerformAuditPackage.h"
#include "perform/Question.h"
#include "perform/QuestionSaveError.h"
#include "perform/Section.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

class tst_NavigationObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and data row, so any Qt warning, for example from a bad connection or
    // conversion, counts as a failure.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void sectionTakesOnlyPresentColumns_data();
    void sectionTakesOnlyPresentColumns();
    void newSectionIsWhiteWithoutCounts();
    void selectionAnnouncesOnlyRealChanges();
    void questionFlagsFromARow();
    void saveErrorCarriesItsMessage();
};

void tst_NavigationObjects::sectionTakesOnlyPresentColumns_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("na");
    // The display name is the display id, a colon and the name: "1" and "Storage" give "1:
    // Storage". A lower-case "y" is enough to mark the section as N/A.
    QTest::newRow("full row") << QVariantMap{{u"SEQ"_s, u"A-1-10-01"_s}, {u"SEC_DSP_ID"_s, u"1"_s},
        {u"SECTION_NAME"_s, u"Storage"_s}, {u"NA_FLG"_s, u"y"_s}}
                              << u"1: Storage"_s << true;
    // A NULL display id leaves out the colon as well, so the name stands alone. The row has no
    // NA_FLG, and the section stays applicable.
    QTest::newRow("no display id") << QVariantMap{{u"SECTION_NAME"_s, u"Storage"_s},
        {u"SEC_DSP_ID"_s, QVariant()}}
                                   << u"Storage"_s << false;
    QTest::newRow("empty flag stays unset")
        << QVariantMap{{u"SECTION_NAME"_s, u"Storage"_s}, {u"NA_FLG"_s, u""_s}} << u"Storage"_s << false;
}

void tst_NavigationObjects::sectionTakesOnlyPresentColumns()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, display);
    QFETCH(bool, na);
    Section section;
    section.gatherSectionInfoFromElement(row);
    QCOMPARE(section.displayName(), display);
    QCOMPARE(section.isNA(), na);
    // A later row without the columns keeps what the section has.
    section.gatherSectionInfoFromElement({{u"SECTION_NAME"_s, u""_s}});
    // An empty name counts as not present, so neither the name nor the display id taken from the
    // first row is lost.
    QCOMPARE(section.displayName(), display);
}

void tst_NavigationObjects::newSectionIsWhiteWithoutCounts()
{
    Section section;
    // White is the starting colour of both bars, before any score or state has coloured them.
    QCOMPARE(section.barColorTop, 0xFFFFFFu);
    QCOMPARE(section.barColorBottom, 0xFFFFFFu);
    QVERIFY(section.questions.isEmpty());
    QVERIFY(section.sectionInfo.isEmpty());
    QCOMPARE(section.sectionIndex, 0);
    PerformAuditPackage package;
    QVERIFY(package.relatedAudits.isEmpty());
    QCOMPARE(package.currentQuestionIndex, 0);
}

void tst_NavigationObjects::selectionAnnouncesOnlyRealChanges()
{
    Section section;
    QStringList heard;
    // One listener per event type writes into the same list, so the list also shows the order
    // between the two types.
    for (QLatin1StringView type : {Section::IS_SELECTED_CHANGE, Section::DESC_SELECTED_CHANGE})
        EventTarget::addEventListener(
            &section, QString(type), this, [&heard](Event &event) { heard.append(event.type()); });
    section.setIsSelected(true);
    // Setting the value it already has must stay silent: five calls are made and four events are
    // expected.
    section.setIsSelected(true);
    section.setDescSelected(true);
    section.setDescSelected(false);
    section.setIsSelected(false);
    // No event loop runs before this comparison, so the listeners must have been called during the
    // setters.
    QCOMPARE(heard,
        QStringList({u"isSelectedChange"_s, u"descSelectedChange"_s, u"descSelectedChange"_s,
            u"isSelectedChange"_s}));
}

void tst_NavigationObjects::questionFlagsFromARow()
{
    Question question;
    // The row mixes accepted and unaccepted values on purpose: a capital "Y" for CA_FLG, a small
    // "y" for CRITICAL_FLG, and a negative level.
    question.gatherQuestionInfoFromElement({{u"SEQ"_s, u"A-1-10-200-1"_s}, {u"QUES_DSP_ID"_s, u"1.1"_s},
        {u"CA_FLG"_s, u"Y"_s}, {u"CRITICAL_FLG"_s, u"y"_s}, {u"ANSWER"_s, u"No"_s}, {u"NUM_TRIGGERS"_s, 2},
        {u"NC_LEVEL"_s, -3}});
    QCOMPARE(question.name, u"1.1"_s);
    QVERIFY(question.isNonConforming);
    // The small "y" does not make the question critical, unlike NA_FLG on a section, where case
    // does not matter.
    QVERIFY(!question.isCritical);
    QVERIFY(question.isAnswered);
    QVERIFY(question.hasTriggerQuestions);
    // The level of -3 is not taken over; the question stays at 0.
    QCOMPARE(question.ncLevel, 0);
    QVERIFY(!question.isTrigger);
}

void tst_NavigationObjects::saveErrorCarriesItsMessage()
{
    try {
        throw QuestionSaveError(u"Question 1.1 needs notes"_s, 7);
    } catch (const QuestionSaveError &error) {
        // The text has to be the same through message() and through the standard what(), so that a
        // handler for general exceptions shows it too.
        QCOMPARE(error.message(), u"Question 1.1 needs notes"_s);
        QCOMPARE(error.id(), 7);
        QCOMPARE(QString::fromStdString(error.what()), u"Question 1.1 needs notes"_s);
    }
    QCOMPARE(QuestionSaveError().message(), QString());
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_NavigationObjects)
#include "tst_NavigationObjects.moc"
