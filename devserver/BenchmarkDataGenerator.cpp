/*
 * Fills a server database with generated rows whose number and spread follow the given options.
 * The rows go in through one Inserter, inside one transaction: questions, templates, blackouts,
 * customers, visits with their audits, then alerts. Keys are computed from loop indices, so a
 * later step rebuilds the key of an earlier row instead of querying for it, and the formulas have
 * to stay the same wherever they recur. After that commit, photos are added in batches until the
 * database file has reached the wanted size.
 */
#include "devserver/BenchmarkDataGenerator.h"

#include "devserver/ServerDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Runs inserts until the first one fails and turns the later ones into no-ops, so callers can
// issue long runs of statements and ask ok() once at the end. It keeps only a reference and a
// pointer, so the connection and the error string must outlive it.
class Inserter
{
public:
    Inserter(SqliteConnection &connection, QString *error)
        : m_connection(connection)
        , m_error(error)
    { }

    bool run(const QString &sql, const QVariantList &values)
    {
        if (!m_ok)
            return false;
        // Names the values :p1, :p2 and so on by position, so the SQL has to number its
        // placeholders in the order of the list; a placeholder may appear twice, as :p2 does for
        // the attachments.
        QStringList names;
        for (qsizetype i = 0; i < values.size(); ++i)
            names.append(u":p"_s + QString::number(i + 1));
        m_ok = m_connection.execute(SqlStatement(sql, names, values), m_error);
        return m_ok;
    }

    [[nodiscard]] bool ok() const { return m_ok; }

private:
    SqliteConnection &m_connection;
    QString *m_error;
    bool m_ok = true;
};

// Alert definitions of the kinds an organisation writes: date windows, flags,
// joins and groupings over the visits and audits.
void addAlerts(Inserter &insert, int count)
{
    struct Alert {
        QString name;
        QString select;
        QString body;
    };
    const QString visitSelect = u"SELECT v.VISIT_NO AS VAR_VISIT, v.SCHDL_START_DATETIME AS DAT_START, "
                                "'VAR_VISIT' AS BTN_VIEW_VISIT"_s;
    const QString auditSelect
        = u"SELECT a.AUDIT_NO AS VAR_AUDIT, a.VISIT_NO AS VAR_VISIT, a.DEADLINE_DATE AS "
          "DAT_DEADLINE, a.ANNOUNCED_FLG AS FLG_ANNOUNCED_VISIT, 'VAR_VISIT' AS BTN_VIEW_VISIT"_s;
    const QList<Alert> alerts{
        {u"Visits in the next #DAYS# days"_s, visitSelect,
            u"FROM nv_visits v WHERE v.SCHDL_START_DATETIME >= julianday('now', 'start of day') AND "
            "v.SCHDL_START_DATETIME < julianday('now', 'start of day', '+7 days') ORDER BY v.SCHDL_START_DATETIME"_s},
        {u"#COUNT# audits due within two weeks"_s, auditSelect,
            u"FROM nv_audits a WHERE a.DEADLINE_DATE < julianday('now', '+14 days') ORDER BY a.DEADLINE_DATE"_s},
        {u"Rush audits"_s, auditSelect, u"FROM nv_audits a WHERE a.RUSH_FLG = 'Y'"_s},
        {u"Attempted visits"_s, visitSelect, u"FROM nv_visits v WHERE v.ATTEMPTED_FLG = 'Y'"_s},
        {u"Tentative visits"_s, visitSelect, u"FROM nv_visits v WHERE v.TENTATIVE_FLG = 'Y'"_s},
        {u"Audit types"_s, u"SELECT a.AUDIT_TYPE AS VAR_TYPE, COUNT(*) AS NUM_AUDITS"_s,
            u"FROM nv_audits a GROUP BY a.AUDIT_TYPE"_s},
        {u"Announced audits this month"_s, auditSelect,
            u"FROM nv_audits a JOIN nv_visits v ON v.VISIT_NO = a.VISIT_NO WHERE a.ANNOUNCED_FLG = 'Y' AND "
            "v.SCHDL_START_DATETIME < julianday('now', '+30 days')"_s},
        {u"Audits to start within three days"_s, auditSelect,
            u"FROM nv_audits a JOIN nv_audit_perform p ON p.AUDIT_NO = a.AUDIT_NO WHERE p.COMPLETED_FLG = "
            u"'N' "
            "AND p.SCHDL_START_DATETIME < julianday('now', '+3 days')"_s},
        {u"Visits per facility"_s, u"SELECT a.FACILITY_CODE AS VAR_FACILITY, COUNT(*) AS NUM_VISITS"_s,
            u"FROM nv_audits a GROUP BY a.FACILITY_CODE"_s},
        {u"Audits with special instructions"_s, auditSelect,
            u"FROM nv_audits a WHERE a.SPL_INSTRUCTIONS IS NOT NULL"_s},
    };
    for (int i = 0; i < count; ++i) {
        // Definitions repeat when count exceeds the ten in the list: alert 1010 takes the first
        // again. The id keeps growing, so it stays unique.
        const Alert &alert = alerts.at(i % alerts.size());
        insert.run(u"INSERT INTO nv_alert_master (ALERT_ID, ALERT_NAME, SQL_SELECT, SQL_WHERE, LOCALE) "
                   "VALUES (:p1, :p2, :p3, :p4, NULL)"_s,
            {1000 + i, alert.name, alert.select, alert.body});
        // Each alert gets the same six labels, whichever columns its SELECT yields; VISIT is
        // labelled "Visit".
        for (const QString &column :
            {u"VISIT"_s, u"AUDIT"_s, u"START"_s, u"DEADLINE"_s, u"TYPE"_s, u"FACILITY"_s})
            insert.run(
                u"INSERT INTO nv_alert_columns (ALERT_ID, COL_NAME, COL_DISP_LABEL) VALUES (:p1, :p2, :p3)"_s,
                {1000 + i, column, column.at(0) + column.mid(1).toLower()});
    }
}

// The auditTypes option uses that many from the front, and the first two are also the types of the
// generated templates.
const QString AUDIT_TYPES[] = {u"FOODSAFE"_s, u"SANITATION"_s, u"FIRESAFE"_s, u"ALLERGEN"_s, u"PEST"_s,
    u"COLDCHAIN"_s, u"WATER"_s, u"LABELLING"_s, u"HYGIENE"_s, u"RETAIL"_s};
const QString STATUSES[] = {u"NEW"_s, u"SCHEDULED"_s, u"IN_PROGRESS"_s, u"COMPLETED"_s, u"SUBMITTED"_s};
// Both this list and KINDS are indexed modulo a literal 10, so neither may get shorter than ten
// entries.
const QString PLACES[] = {u"Corner"_s, u"Harbour"_s, u"Market"_s, u"Village"_s, u"Central"_s, u"Station"_s,
    u"Riverside"_s, u"Hilltop"_s, u"Garden"_s, u"Plaza"_s};
const QString KINDS[] = {u"Deli"_s, u"Bakery"_s, u"Grocer"_s, u"Cafe"_s, u"Butcher"_s, u"Diner"_s,
    u"Pantry"_s, u"Bistro"_s, u"Kitchen"_s, u"Larder"_s};

QString countryCode(int country)
{
    return u"GC%1"_s.arg(country + 1, 2, 10, QChar(u'0'));
}

// Carries the country's number as well, so the same state index differs between countries: country
// 0 and state 1 give GS01-02.
QString stateCode(int country, int state)
{
    return u"GS%1-%2"_s.arg(country + 1, 2, 10, QChar(u'0')).arg(state + 1, 2, 10, QChar(u'0'));
}

// Countries with their states, facilities named as shops are ("Harbour Deli
// 0412"), each in a state of its country, and the clients. The demo's own
// countries serve the demo's facilities.
void addCustomers(Inserter &insert, const BenchmarkDataGenerator::Options &options)
{
    // At least one of each, because both serve as divisors below.
    const int countries = qMax(1, options.countries);
    const int states = qMax(1, options.statesPerCountry);
    for (int c = 0; c < countries && options.facilityCustomers > 0; ++c) {
        insert.run(u"INSERT INTO countries (CODE, NAME) VALUES (:p1, :p2)"_s,
            {countryCode(c), u"Country %1"_s.arg(c + 1, 2, 10, QChar(u'0'))});
        for (int s = 0; s < states; ++s)
            insert.run(u"INSERT INTO states (CODE, ABBREV, NAME, COU_CODE) VALUES (:p1, :p2, :p3, :p4)"_s,
                {stateCode(c, s), u"S%1"_s.arg(s + 1), u"State %1 of %2"_s.arg(s + 1).arg(c + 1),
                    countryCode(c)});
    }
    for (int f = 0; f < options.facilityCustomers && insert.ok(); ++f) {
        const int country = f % countries;
        // Moves to the next state once every country has had a facility. With 3 countries and 2
        // states, f = 7 falls in country 1 and state 7 / 3 % 2 = 0, which is GS02-01, a state of
        // that same country.
        const int state = (f / countries) % states;
        // For f = 23 the name is "Village Grocer 0024": place 3, kind 2. The kind changes every
        // ten facilities, so a hundred pairs pass before one recurs. In the postal code % binds
        // before +, which keeps it between 10000 and 99998.
        insert.run(u"INSERT INTO customers (SEQ, CODE, NAME, STORE_NO, ADDRESS_LINE1, CITY, POSTAL_CODE, "
                   "STATE_CODE, COU_CODE) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9)"_s,
            {500000 + f, u"GF%1"_s.arg(f + 1, 5, 10, QChar(u'0')),
                u"%1 %2 %3"_s.arg(PLACES[f % 10], KINDS[(f / 10) % 10]).arg(f + 1, 4, 10, QChar(u'0')),
                QString::number(1000 + f), u"%1 High Street"_s.arg(f % 200 + 1), u"Town %1"_s.arg(f % 97 + 1),
                QString::number(10000 + f * 7 % 89999), stateCode(country, state), countryCode(country)});
    }
    // Clients start at SEQ 600000, which stays clear of the facilities as long as there are at
    // most 100000 of them.
    for (int c = 0; c < options.clients && insert.ok(); ++c)
        insert.run(u"INSERT INTO customers (SEQ, CODE, NAME) VALUES (:p1, :p2, :p3)"_s,
            {600000 + c, u"GCL%1"_s.arg(c + 1, 3, 10, QChar(u'0')), u"Client %1"_s.arg(c + 1)});
}

} // namespace

bool BenchmarkDataGenerator::generate(ServerDatabase &database, const Options &options, QString *error)
{
    SqliteConnection &db = database.connection();
    if (!db.execute(u"BEGIN"_s, error))
        return false;
    Inserter insert(db, error);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString answerTypes[] = {u"RADIO"_s, u"DROPDOWN"_s, u"NUMERIC"_s, u"NARRATIVE"_s};

    // Two large templates sharing one pool of master questions.
    const int questions = options.sectionsPerTemplate * options.questionsPerSection;
    for (int q = 0; q < questions; ++q) {
        const int seq = 100000 + q;
        insert.run(u"INSERT INTO nv_questions (SEQ, QUES_TEXT, QUES_CATG, ANSWER_TYPE, SAME_FLG, BU_CODE) "
                   "VALUES (:p1, :p2, 'GEN', :p3, 'N', 'FOOD')"_s,
            {seq, u"Generated question %1: is the checked item within its limits?"_s.arg(q + 1),
                answerTypes[q % 4]});
        // Answer keys are the question's times ten plus 0 to 2, so question 100003 owns 1000030 to
        // 1000032. The first is Yes, which the started audits below rely on.
        for (int a = 0; a < 3; ++a)
            insert.run(
                u"INSERT INTO nv_ques_answers (SEQ, QUES_SEQ, ANSWER, DSP_SEQ_NBR) VALUES (:p1, :p2, :p3, :p4)"_s,
                {seq * 10 + a, seq,
                    a == 0       ? u"Yes"_s
                        : a == 1 ? u"No"_s
                                 : u"Not applicable"_s,
                    a + 1});
    }
    for (int t = 0; t < 2; ++t) {
        const int templateSeq = 900 + t;
        insert.run(u"INSERT INTO nv_audit_templates (SEQ, AUDIT_TYPE, VERSION_NO, EFF_DATE, EXP_DATE) "
                   "VALUES (:p1, :p2, 1, :p3, :p4)"_s,
            {templateSeq, t == 0 ? u"FOODSAFE"_s : u"SANITATION"_s, now.addYears(-1), now.addYears(1)});
        for (int s = 0; s < options.sectionsPerTemplate; ++s) {
            // Section keys stay unique for up to 1000 sections a template: 900000 to 900999, then
            // 901000 for the next template.
            const int sectionSeq = templateSeq * 1000 + s;
            insert.run(
                u"INSERT INTO nv_at_sections (SEQ, AT_SEQ, SECTION_NAME, DSP_SEQ_NBR, SEC_DSP_ID, "
                "REPEATED_FLG, NA_ALLOWED_FLG, SCORE_APPLICABLE_FLG) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, 'Y', 'Y')"_s,
                {sectionSeq, templateSeq, u"Generated section %1"_s.arg(s + 1), s + 1, QString::number(s + 1),
                    s % 10 == 0 ? u"Y"_s : u"N"_s});
            for (int q = 0; q < options.questionsPerSection; ++q) {
                // Position of the question in the shared pool, so both templates use the same
                // questions. With 20 questions a section, s = 2 and q = 5 give index 45, template
                // question 9000045 and master question 100045, shown as 3.6. The key leaves room
                // for 10000 questions a template.
                const int questionIndex = s * options.questionsPerSection + q;
                const int atsq = templateSeq * 10000 + questionIndex;
                insert.run(
                    u"INSERT INTO nv_at_sec_questions (SEQ, ATS_SEQ, QUES_SEQ, DSP_SEQ_NBR, QUES_DSP_ID, "
                    "QUES_MAX_SCORE) VALUES (:p1, :p2, :p3, :p4, :p5, 10)"_s,
                    {atsq, sectionSeq, 100000 + questionIndex, q + 1, u"%1.%2"_s.arg(s + 1).arg(q + 1)});
                for (int a = 0; a < 3; ++a)
                    insert.run(
                        u"INSERT INTO nv_at_sec_ques_dtls (ATSQ_SEQ, QA_SEQ, ANS_SCORE, CA_APPLICABLE_FLG) "
                        "VALUES (:p1, :p2, :p3, :p4)"_s,
                        {atsq, (100000 + questionIndex) * 10 + a, a == 0 ? 10 : 0, a == 1 ? u"Y"_s : u"N"_s});
            }
        }
    }

    const QString facilities[] = {u"F-301"_s, u"F-302"_s, u"F-303"_s};
    // The audits' daily windows, one without a window of its own among them.
    const QVariant windows[] = {u"08:00-17:00"_s, u"09:30-16:45"_s, QVariant(), u"07:00-15:00"_s};
    // Blackouts over the visits' two months: the first ones generic, the rest
    // tied to a facility, the retail programme or an audit type, dated or weekly.
    const QString weekdays[] = {u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s, u"SUN"_s};
    for (int b = 0; b < options.blackouts && insert.ok(); ++b) {
        const bool generic = b < options.genericBlackouts;
        const bool weekly = !generic && b % 5 == 4;
        const QVariant time = b % 3 == 0
            ? QVariant()
            : QVariant(
                u"%1:00-%2:30"_s.arg(8 + b % 8, 2, 10, QChar(u'0')).arg(9 + b % 8, 2, 10, QChar(u'0')));
        // For example, b = 14 past the generic ones is weekly (14 % 5 = 4) on MON from 14:00 to
        // 15:30 and tied to SANITATION. A row has either a date or a weekday, and a non-generic
        // one has exactly one of the three ties.
        insert.run(
            u"INSERT INTO nv_blackout_dates (SEQ, BLACKOUT_DATE, WEEKLY_BLACKOUT_DATE, OBD_ATTRIBUTE2, "
            "FAC_CODE, PROG_CODE, AT_CODE) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7)"_s,
            {10000 + b,
                weekly ? QVariant() : QVariant(QDateTime(now.date().addDays(b % 60), QTime(0, 0), Qt::UTC)),
                weekly ? QVariant(weekdays[b % 7]) : QVariant(), time,
                !generic && b % 3 == 0 ? QVariant(facilities[b % 3]) : QVariant(),
                !generic && b % 3 == 1 ? QVariant(u"RETAIL"_s) : QVariant(),
                !generic && b % 3 == 2 ? QVariant(u"SANITATION"_s) : QVariant()});
    }
    addCustomers(insert, options);
    // Kept within the array's size and above zero, as the value is a divisor whose remainder
    // indexes the array.
    const int auditTypes = std::clamp(options.auditTypes, 1, int(std::size(AUDIT_TYPES)));
    const int statuses = std::clamp(options.statuses, 1, int(std::size(STATUSES)));
    const int perVisit = qMax(1, options.auditsPerVisit);
    // The fixed seed gives the same draws on each run with the same options; adding or reordering
    // draws changes all that follow.
    QRandomGenerator spread(11);
    for (int v = 0; v < options.visits && insert.ok(); ++v) {
        const QString visit = u"GV%1"_s.arg(v + 1, 6, 10, QChar(u'0'));
        // Spreads visits over 60 days and eight hourly offsets: v = 61 starts one day and 13 hours
        // after now.
        const QDateTime start = now.addDays(v % 60).addSecs(3600 * (8 + v % 8));
        insert.run(
            u"INSERT INTO nv_visits (VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME, ATTEMPTED_FLG, "
            "TENTATIVE_FLG, KQ_JOB_NO) VALUES (:p1, :p2, :p3, 'N', 'N', :p4)"_s,
            {visit, start, start.addSecs(7200), u"GJ-%1"_s.arg(v + 1)});
        for (int k = 0; k < perVisit && insert.ok(); ++k) {
            // With one audit a visit, an audit's number and values are its visit's.
            const int a = v * perVisit + k;
            // With 3 audits a visit, v = 2 and k = 1 give a = 7 and GA000008, so numbers run on
            // across visits without gaps.
            const QString audit = u"GA%1"_s.arg(a + 1, 6, 10, QChar(u'0'));
            // Facilities and clients drawn apart from the audit's number, so no
            // criterion of a search follows from another.
            const QString facility = options.facilityCustomers > 0
                ? u"GF%1"_s.arg(int(spread.bounded(options.facilityCustomers)) + 1, 5, 10, QChar(u'0'))
                : facilities[v % 3];
            // bounded yields 0 to n - 1, so adding 1 hits exactly the codes addCustomers wrote,
            // GCL001 onwards.
            const QString client = options.clients > 0
                ? u"GCL%1"_s.arg(int(spread.bounded(options.clients)) + 1, 3, 10, QChar(u'0'))
                : u"CL-100"_s;
            // Periods and rounds are NULL when their option is 0, and the test also keeps the
            // remainder from dividing by zero.
            insert.run(
                u"INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE, AUDIT_CATG, JOB_NO, "
                "RUSH_FLG, ANNOUNCED_FLG, DEADLINE_DATE, DONT_SCHDL_BEFORE_DATE, COCL_CODE, NV_ATTRIBUTE2, "
                "PERIOD_NO, AUDIT_ROUND_NAME) "
                "VALUES (:p1, :p2, :p3, :p4, 'ROUTINE', :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13)"_s,
                {audit, visit, facility, AUDIT_TYPES[a % auditTypes], u"GJ-%1"_s.arg(v + 1),
                    a % 10 == 0 ? u"Y"_s : u"N"_s, a % 3 == 0 ? u"Y"_s : u"N"_s, start.addDays(10),
                    start.addDays(-20), client, windows[a % 4],
                    options.periods > 0 ? QVariant(u"P%1"_s.arg(a % options.periods + 1)) : QVariant(),
                    options.rounds > 0 ? QVariant(u"Round %1"_s.arg(a % options.rounds + 1)) : QVariant()});
            // Even audits use template 900 and odd ones 901, so with two audit types the
            // template's type matches the audit's.
            insert.run(
                u"INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS, COMPLETED_FLG, "
                "ATTEMPTED_FLG, SCHDL_START_DATETIME, SCHDL_END_DATETIME) VALUES (:p1, :p2, :p3, :p4, 'N', 'N', :p5, :p6)"_s,
                {audit, visit, 900 + a % 2, STATUSES[a % statuses], start, start.addSecs(7200)});
            // Only the first startedAudits audits get sections and answers; the count runs over
            // all visits.
            if (a >= options.startedAudits)
                continue;
            const int templateSeq = 900 + a % 2;
            for (int s = 0; s < options.sectionsPerTemplate; ++s) {
                const int sectionSeq = templateSeq * 1000 + s;
                const QString section = u"%1-%2-01"_s.arg(audit).arg(sectionSeq);
                insert.run(u"INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, SECTION_NAME, NA_FLG) "
                           "VALUES (:p1, :p2, :p3, :p4, 'N')"_s,
                    {section, audit, sectionSeq, u"Generated section %1"_s.arg(s + 1)});
                for (int q = 0; q < options.questionsPerSection; ++q) {
                    const int questionIndex = s * options.questionsPerSection + q;
                    const int atsq = templateSeq * 10000 + questionIndex;
                    // A QA_SEQ ending in 0 is the question's Yes answer, in step with the literal
                    // 'Yes' stored beside it.
                    insert.run(
                        u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
                        u"QA_SEQ, "
                        "ANSWER, NOTES, CREATE_DATE, CREATE_USER) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, 'Yes', :p7, :p8, 'jdoe')"_s,
                        {u"%1-%2-%3-1"_s.arg(audit).arg(sectionSeq).arg(atsq), audit, section, atsq,
                            100000 + questionIndex, (100000 + questionIndex) * 10,
                            q % 7 == 0 ? QVariant(u"Checked with the site manager present."_s) : QVariant(),
                            now});
                }
            }
        }
    }
    addAlerts(insert, options.alerts);
    if (!insert.ok() || !db.execute(u"COMMIT"_s, error))
        return false;

    // Photos until the file holds the asked size.
    const QString path
        = QFileInfo(database.folder() + u"/"_s + QString(ServerDatabase::MASTER_FILE)).absoluteFilePath();
    QByteArray photo(options.attachmentBytes, Qt::Uninitialized);
    QRandomGenerator random(7);
    int count = 0;
    // A new QFileInfo each round reads the size afresh, as an existing one caches it. The size is
    // checked only between batches, so the file can pass the target by part of a batch; a target
    // already met adds nothing.
    while (QFileInfo(path).size() < options.targetBytes) {
        if (!db.execute(u"BEGIN"_s, error))
            return false;
        for (int i = 0; i < 50; ++i, ++count) {
            random.fillRange(reinterpret_cast<quint32 *>(photo.data()), photo.size() / 4);
            // Each visit has at least one audit, so as long as there are visits the number names
            // an audit written above. The counter runs on across batches, which keeps the photo
            // ids apart.
            const QString audit = u"GA%1"_s.arg(count % qMax(1, options.visits) + 1, 6, 10, QChar(u'0'));
            insert.run(
                u"INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, "
                "ATTACHMENT_NAME, ATTACHMENT, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3, ATTACHMENT_CATG) "
                "VALUES (:p1, 'F-301', 'AUDIT', :p2, 'PHOTO', :p3, :p4, 'AUDIT', :p2, 'NONE')"_s,
                {u"gen%1"_s.arg(count), audit, u"photo%1.jpg"_s.arg(count), photo});
        }
        // Returning on failure also ends the loop, which would otherwise wait for a file that no
        // longer grows.
        if (!insert.ok() || !db.execute(u"COMMIT"_s, error))
            return false;
    }
    return true;
}

} // namespace qtx
