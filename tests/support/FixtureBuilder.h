#pragma once

#include "database/SqliteConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace qtx::test {

// Builds a server-built database file for a test from the project's schema
// resource: the tables first, then the rows the test adds, then (finish) the
// upload triggers, so the delivered rows start clean exactly as in a file the
// sync server builds.
//
// Every add* call takes the columns that matter and an `extra` map whose
// entries add or override columns by name. Values are bound, QDateTime as a
// Julian day. A failing call is remembered: isOk() turns false and errorText()
// says why; later calls do nothing.
//
//     FixtureBuilder fixture(storage.filePath(u"server.db"_s));
//     fixture.addSampleTemplate().addSampleVisit();
//     QVERIFY2(fixture.finish(), qPrintable(fixture.errorText()));
class FixtureBuilder
{
public:
    // The keys of the sample data, for tests that read it back.
    struct Sample {
        static constexpr int TEMPLATE = 100;
        static constexpr QLatin1StringView AUDIT_TYPE{"FOOD"};
        // Sections: Storage (repeatable, N/A allowed) holds Cold storage;
        // Hygiene is a second top-level section.
        static constexpr int SECTION_STORAGE = 10;
        static constexpr int SECTION_COLD = 11;
        static constexpr int SECTION_HYGIENE = 12;
        // Master questions. CLEAN asks "Is the storage area clean?" with the
        // options YES (default), NO (non-conformance, triggers PEST) and NA;
        // its SAME_FLG is "Y" and it is asked twice in the template.
        static constexpr int QUESTION_CLEAN = 1000;
        static constexpr int QUESTION_TEMPERATURE = 1001;
        static constexpr int QUESTION_PEST = 1002;
        static constexpr int QUESTION_HANDS = 1003;
        static constexpr int OPTION_CLEAN_YES = 5000;
        static constexpr int OPTION_CLEAN_NO = 5001;
        static constexpr int OPTION_CLEAN_NA = 5002;
        static constexpr int OPTION_HANDS_YES = 5003;
        static constexpr int OPTION_HANDS_NO = 5004;
        // Template questions: CLEAN in Storage, PEST in Storage (a trigger
        // question), TEMPERATURE in Cold storage, HANDS and CLEAN again in Hygiene.
        static constexpr int TQ_STORAGE_CLEAN = 200;
        static constexpr int TQ_STORAGE_PEST = 201;
        static constexpr int TQ_COLD_TEMPERATURE = 202;
        static constexpr int TQ_HYGIENE_HANDS = 203;
        static constexpr int TQ_HYGIENE_CLEAN = 204;
        static constexpr int TRIGGER_LINK = 300;
        static constexpr QLatin1StringView POLICY{"P1"};
        static constexpr QLatin1StringView BUSINESS_UNIT{"BU1"};
        static constexpr QLatin1StringView NOTE_DIRTY{"N1"};
        static constexpr QLatin1StringView NOTE_CLUTTER{"N2"};
        static constexpr QLatin1StringView LANGUAGE{"FR"};
        static constexpr QLatin1StringView LOCALE{"fr_FR"};
        // Visit side: one visit with two audits at one facility. The audit
        // numbers contain "-" on purpose.
        static constexpr QLatin1StringView VISIT{"V100"};
        static constexpr QLatin1StringView AUDIT_1{"AUD-1"};
        static constexpr QLatin1StringView AUDIT_2{"AUD-2"};
        static constexpr QLatin1StringView FACILITY{"FAC1"};
        static constexpr int FACILITY_CUSTOMER = 1;
        static constexpr QLatin1StringView CLIENT{"CLI1"};
        static constexpr int CLIENT_CUSTOMER = 2;
        static constexpr QLatin1StringView PROGRAM{"PRG1"};
        static constexpr int PROGRAM_LINK = 1;
        static constexpr QLatin1StringView MANAGER{"E1"};
        static constexpr QLatin1StringView PRIMARY_CONTACT{"CON-1"};
    };

    explicit FixtureBuilder(const QString &filePath);
    ~FixtureBuilder();
    FixtureBuilder(const FixtureBuilder &) = delete;
    FixtureBuilder &operator=(const FixtureBuilder &) = delete;

    [[nodiscard]] bool isOk() const { return m_error.isEmpty(); }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] QString filePath() const { return m_path; }

    // The columns of a row with those of extra over them, for rows a test
    // varies from a default.
    [[nodiscard]] static QVariantMap merged(QVariantMap columns, const QVariantMap &extra);

    // Any row of any table, columns by name.
    FixtureBuilder &insert(const QString &table, const QVariantMap &columns);
    // Any statement, for what the helpers do not cover.
    FixtureBuilder &execute(const QString &sql, const QVariantMap &parameters = {});

    // Template side.
    FixtureBuilder &addTemplate(int seq, const QString &auditType, const QVariantMap &extra = {});
    FixtureBuilder &addSection(
        int seq, int templateSeq, const QString &name, int order, const QVariantMap &extra = {});
    FixtureBuilder &nestSection(int parentSectionSeq, int childSectionSeq);
    FixtureBuilder &addQuestion(
        int seq, const QString &text, const QString &answerType, const QVariantMap &extra = {});
    FixtureBuilder &addOption(int seq, int questionSeq, const QString &answer, int order);
    FixtureBuilder &addTemplateQuestion(
        int seq, int sectionSeq, int questionSeq, int order, const QVariantMap &extra = {});
    FixtureBuilder &addAnswerDetail(int templateQuestionSeq, int optionSeq, const QVariantMap &extra = {});
    FixtureBuilder &addTriggerLink(
        int seq, int templateSeq, int templateQuestionSeq, int optionSeq, int linkedTemplateQuestionSeq);
    FixtureBuilder &addReferenceCode(const QString &domain, const QString &lowValue, const QString &meaning,
        const QVariantMap &extra = {});

    // Visit side.
    FixtureBuilder &addCustomer(
        int seq, const QString &code, const QString &name, const QVariantMap &extra = {});
    FixtureBuilder &addFacility(const QString &code, int customerSeq, const QVariantMap &extra = {});
    FixtureBuilder &addVisit(const QString &visitNo, const QVariantMap &extra = {});
    FixtureBuilder &addAudit(const QString &auditNo, const QString &visitNo, const QString &facilityCode,
        const QString &auditType, const QVariantMap &extra = {});
    // The audit's working row; a null templateSeq leaves AT_SEQ unset.
    FixtureBuilder &addPerform(const QString &auditNo, const QString &visitNo, const QVariant &templateSeq,
        const QVariantMap &extra = {});

    // Instance side. Keys follow the device's formats.
    FixtureBuilder &addAuditSection(const QString &auditNo, int templateSectionSeq, int copy = 1,
        const QVariant &parentKey = {}, const QVariantMap &extra = {});
    FixtureBuilder &addAuditQuestion(const QString &auditNo, int templateSectionSeq, int templateQuestionSeq,
        int copy = 1, const QVariantMap &extra = {});
    // A plain first instantiation of an audit from the template of its working
    // row: copy 01 of every template section (nested as the section tree
    // says) and copy 1 of every template question that is no trigger question,
    // with its default answer when the template marks one.
    FixtureBuilder &instantiateAudit(const QString &auditNo);

    // The sample template (with options, details, a trigger link, a policy,
    // predefined notes and a French translation) and the sample visit (two
    // audits of it, facility, customers, programme, contact), instantiated.
    FixtureBuilder &addSampleTemplate();
    FixtureBuilder &addSampleVisit();

    // Lists tables for upload in nv_sync_tables, direction "B", in this order.
    FixtureBuilder &addSyncTables(const QStringList &tables);

    // Creates the upload triggers and closes the file. False on any failure.
    bool finish();

    [[nodiscard]] static QString sectionKey(const QString &auditNo, int templateSectionSeq, int copy = 1);
    [[nodiscard]] static QString questionKey(
        const QString &auditNo, int templateSectionSeq, int templateQuestionSeq, int copy = 1);

private:
    bool fail(const QString &message);
    QList<QVariantMap> rows(const QString &sql, const QVariantMap &parameters = {});

    QString m_path;
    SqliteConnection m_connection;
    QString m_error;
};

} // namespace qtx::test
