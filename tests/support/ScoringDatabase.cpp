/*
 * Builds the fixture file through the builder, opens it as the live Database and runs the scoring
 * engine on its one audit. Rows are added first, then open() finishes the file; runs and column
 * reads need the opened database. A run collects the engine's events until one ends it, and the
 * stored results are then read back by keys computed from the template numbers.
 */
#include "support/ScoringDatabase.h"

#include "database/Database.h"
#include "platform/events/EventTarget.h"
#include "scoring/GradingMaster.h"
#include "state/NorvanHolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// The clock stands at 10:30 on the day the audit was scheduled for 09:00, so a run happens 90
// minutes after the scheduled start and does not depend on the real date.
ScoringDatabase::ScoringDatabase(const QVariantMap &templateExtra, const QVariantMap &performExtra)
    : m_builder(m_storage.filePath(QString(Database::LIVE_FILE)))
    , m_scoring(m_builder)
    , m_clock(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
{
    const QString visit = QString(VISIT);
    const QString audit = QString(AUDIT);
    m_builder.addTemplate(TEMPLATE, QString(AUDIT_TYPE), templateExtra);
    m_builder.addQuestion(QUESTION, u"Scored question"_s, u"RADIO"_s);
    m_builder.addVisit(visit);
    m_builder.addAudit(audit, visit, QString(FACILITY), QString(AUDIT_TYPE));
    m_builder.addPerform(audit, visit, TEMPLATE,
        FixtureBuilder::merged(
            {{u"SCHDL_START_DATETIME"_s, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)}}, performExtra));
}

ScoringDatabase::~ScoringDatabase()
{
    // The holder has the bare pointer, so it is cleared before m_db is destroyed, and pending
    // writes finish first. m_db is declared after m_storage and so goes before the directory it
    // lives in.
    if (m_db) {
        m_db->waitForWrites();
        NorvanHolder::setDatabase(nullptr);
    }
}

ScoringDatabase &ScoringDatabase::section(
    int ats, int order, const QVariantMap &templateExtra, const QVariantMap &instanceExtra, int parentAts)
{
    m_builder.addSection(ats, TEMPLATE, u"Section %1"_s.arg(ats), order, templateExtra);
    // A parentAts of 0 means a top-level section. Otherwise the nesting is recorded twice: between
    // the template sections here, and in the instance row below through the parent's instance key.
    if (parentAts)
        m_builder.nestSection(parentAts, ats);
    m_builder.addAuditSection(
        QString(AUDIT), ats, 1, parentAts ? QVariant(sectionKey(parentAts)) : QVariant(), instanceExtra);
    return *this;
}

ScoringDatabase &ScoringDatabase::templateQuestion(
    int ats, int tq, int order, const QVariantMap &templateExtra)
{
    // Each template question points at the same QUESTION row; tq and the section tell them apart.
    m_builder.addTemplateQuestion(tq, ats, QUESTION, order, templateExtra);
    return *this;
}

ScoringDatabase &ScoringDatabase::question(
    int ats, int tq, int order, const QVariantMap &templateExtra, const QVariantMap &instanceExtra)
{
    templateQuestion(ats, tq, order, templateExtra);
    m_builder.addAuditQuestion(QString(AUDIT), ats, tq, 1, instanceExtra);
    return *this;
}

bool ScoringDatabase::open()
{
    if (!m_builder.finish()) {
        m_error = m_builder.errorText();
        return false;
    }
    // The file must be finished before the live Database opens it.
    m_db = ScoringFixture::openDatabase(m_storage.path(), &m_error);
    return m_db != nullptr;
}

QList<ScoringEvent> ScoringDatabase::score()
{
    return run(false);
}

QList<ScoringEvent> ScoringDatabase::grade()
{
    return run(true);
}

QList<ScoringEvent> ScoringDatabase::run(bool grading)
{
    GradingMaster master(*m_db, m_clock);
    QList<ScoringEvent> events;
    bool ended = false;
    // Listening starts before the run does, so an event sent during the call itself is caught as
    // well. Progress leaves the run going; an event of another type ends it.
    for (QLatin1StringView type : ScoringEvent::TYPES) {
        EventTarget::listen<ScoringEvent>(&master, type, &master, [&](const ScoringEvent &event) {
            events << event;
            ended = ended || event.type() != ScoringEvent::SCORING_PROGRESS;
        });
    }
    if (grading)
        master.gradeAudit(QString(AUDIT));
    else
        master.scoreAudit(QString(AUDIT));
    // A run that hangs gets an error event of its own, so the test sees it in the list instead of
    // waiting forever.
    if (!QTest::qWaitFor([&] { return ended; }, 20000))
        events << ScoringEvent::error(u"the run did not end"_s);
    // The end event may come before the last writes are done; column reads after this see the
    // stored results.
    m_db->waitForWrites();
    return events;
}

QStringList ScoringDatabase::describe(const QList<ScoringEvent> &events)
{
    QStringList lines;
    for (const ScoringEvent &event : events) {
        if (event.type() == ScoringEvent::SCORING_PROGRESS)
            lines << u"progress %1/%2"_s.arg(event.progressLevel()).arg(event.progressMax());
        else if (event.type() == ScoringEvent::SCORING_COMPLETE)
            lines << u"complete"_s;
        else
            lines << u"error "_s + event.errorMessage();
    }
    return lines;
}

QVariant ScoringDatabase::value(const QString &sql, const QVariantMap &parameters) const
{
    QStringList names;
    QVariantList values;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        names << u':' + it.key();
        values << it.value();
    }
    const auto rows = m_db->executeQuery(sql, names, values);
    // No row gives an invalid QVariant, so a wrong key shows up as a missing value and not as an
    // error.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QVariant ScoringDatabase::questionColumn(int ats, int tq, const QString &column) const
{
    // A column name cannot be bound as a parameter, so it is joined into the text; the key is
    // bound.
    return value(u"SELECT "_s + column + u" FROM nv_audit_sec_questions WHERE SEQ = :seq"_s,
        {{u"seq"_s, questionKey(ats, tq)}});
}

QVariant ScoringDatabase::sectionColumn(int ats, const QString &column) const
{
    return value(
        u"SELECT "_s + column + u" FROM nv_audit_sections WHERE SEQ = :seq"_s, {{u"seq"_s, sectionKey(ats)}});
}

QVariant ScoringDatabase::auditColumn(const QString &column) const
{
    return value(u"SELECT "_s + column + u" FROM nv_audit_perform WHERE AUDIT_NO = :audit"_s,
        {{u"audit"_s, QString(AUDIT)}});
}

QString ScoringDatabase::sectionKey(int ats)
{
    return FixtureBuilder::sectionKey(QString(AUDIT), ats);
}

QString ScoringDatabase::questionKey(int ats, int tq)
{
    return FixtureBuilder::questionKey(QString(AUDIT), ats, tq);
}

} // namespace qtx::test
