/*
 * Turns an element's key, its component type and a comma-separated argument text into a count of
 * questions. performFunction resets the count, stores the keys and lets parseArguments set the
 * filters and replace keys; the component type then picks one count method. Each of these loads
 * question rows and passes them to countRows, where rowCounts applies the filters. Audits and
 * sections also descend through linked child sections, with m_path holding the sections on the
 * current descent; categories and groups do not descend.
 */
#include "scoring/SumNcFunction.h"

#include "database/Database.h"
#include "platform/log/Logger.h"
#include "scoring/ScoringLimits.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.functions.SumNcFunction"_s);
    return logger;
}

// Sections that are a child in some template link are left out here, because countSection reaches
// them from their parents and they would otherwise count twice.
const QString TOP_SECTIONS_OF_AUDIT = u"SELECT s.SEQ FROM nv_audit_sections s "
                                      "JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
                                      "WHERE s.AUDIT_NO = :audit_no AND s.NA_FLG = 'N' "
                                      "AND ats.CONFIDENTIAL_FLG = 'N' "
                                      "AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref x "
                                      "WHERE x.CHILD_ATS_SEQ = s.ATS_SEQ) "
                                      "ORDER BY ats.DSP_SEQ_NBR, s.SEQ"_s;

// Unlike the audit query, this one does not test CONFIDENTIAL_FLG.
const QString TOP_SECTIONS_OF_CATEGORY = u"SELECT s.SEQ FROM nv_audit_sections s "
                                         "JOIN nv_at_sections ats ON ats.SEQ = s.ATS_SEQ "
                                         "WHERE s.AUDIT_NO = :audit_no AND s.NA_FLG = 'N' "
                                         "AND ats.SECTION_CATEGORY = :category "
                                         "AND NOT EXISTS (SELECT 1 FROM nv_at_sec_xref x "
                                         "WHERE x.CHILD_ATS_SEQ = s.ATS_SEQ) "
                                         "ORDER BY ats.DSP_SEQ_NBR, s.SEQ"_s;

// Links exist between template sections, so a parent is mapped to its template section, then to
// the linked child, then back to the child's row in the same audit. An N/A or confidential child
// is not returned, which leaves out its descendants on that path too.
const QString CHILD_SECTIONS = u"SELECT c.SEQ FROM nv_audit_sections p "
                               "JOIN nv_at_sec_xref x ON x.PARENT_ATS_SEQ = p.ATS_SEQ "
                               "JOIN nv_audit_sections c ON c.ATS_SEQ = x.CHILD_ATS_SEQ "
                               "AND c.AUDIT_NO = p.AUDIT_NO "
                               "JOIN nv_at_sections cts ON cts.SEQ = c.ATS_SEQ "
                               "WHERE p.SEQ = :section_seq AND c.NA_FLG = 'N' "
                               "AND cts.CONFIDENTIAL_FLG = 'N' "
                               "ORDER BY cts.DSP_SEQ_NBR, c.SEQ"_s;

// The inner join yields no questions for an N/A section. The outer join keeps a question without a
// details row; its ATSQD_ATTRIBUTE1 is then null, which matters only when a severity filter is
// set.
const QString QUESTION_COLUMNS = u"SELECT q.SEQ, q.CA_FLG, q.ANSWER, q.CRITICAL_FLG, "
                                 "q.QUES_IMPORTANCE_LEVEL, d.ATSQD_ATTRIBUTE1 "
                                 "FROM nv_audit_sec_questions q "
                                 "JOIN nv_audit_sections s ON s.SEQ = q.AUS_SEQ AND s.NA_FLG = 'N' "
                                 "LEFT OUTER JOIN nv_at_sec_ques_dtls d ON d.ATSQ_SEQ = q.ATSQ_SEQ "
                                 "AND d.QA_SEQ = q.QA_SEQ "
                                 "WHERE q.AUS_SEQ = :section_seq"_s;

const QString QUESTIONS_OF_SECTION = QUESTION_COLUMNS;
const QString QUESTIONS_OF_GROUP = QUESTION_COLUMNS + u" AND q.GROUP_NAME = :group_name"_s;

// A set filter matches a stored number when the filter reads as that number,
// and a stored text only when it is the same text, letter case included.
bool filterMatches(const QString &filter, const QVariant &value)
{
    // A null never matches, so a filter that is set drops rows lacking the value.
    if (value.isNull() || !value.isValid())
        return false;
    const auto type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong
        || type == QMetaType::UInt || type == QMetaType::ULongLong) {
        bool ok = false;
        // Comparing as numbers lets "3" and "3.0" both match a stored 3, while "high" does not
        // parse and matches no number.
        const double number = filter.toDouble(&ok);
        return ok && number == value.toDouble();
    }
    return value.toString() == filter;
}
} // namespace

SumNcFunction::SumNcFunction(Database &db)
    : m_db(db)
{ }

QString SumNcFunction::performFunction(const QString &componentKey, const QString &additionalKey,
    const QString &applicableComponent, const QString &arguments)
{
    m_count = 0;
    m_componentKey = componentKey;
    m_additionalKey = additionalKey;
    m_applicableComponent = applicableComponent;
    // Parsing must follow the assignments above, since arguments five to seven replace the keys
    // and the component type. For example, ",,,,123,SECTION" counts section 123 whatever element
    // the call came from.
    parseArguments(arguments);

    // The type is compared in upper case; one that matches no branch leaves the count at 0 and
    // returns "0".
    const QString component = m_applicableComponent.toUpper();
    if (component == u"AUDIT"_s)
        countAudit();
    else if (component == u"CATEGORY"_s)
        countCategory();
    else if (component == u"SECTION"_s)
        countSection(m_componentKey, true);
    else if (component == u"GROUP"_s)
        countGroup();
    return QString::number(m_count, 'f', 0);
}

void SumNcFunction::parseArguments(const QString &arguments)
{
    m_critical.reset();
    m_importance.reset();
    m_answer.reset();
    m_severity.reset();
    if (arguments.isEmpty())
        return;
    // Blanks next to commas are part of the values: "Y, NULL" filters on " NULL".
    const QStringList parts = arguments.split(u',');
    for (qsizetype i = 0; i < parts.size() && i < 7; ++i) {
        const QString &value = parts.at(i);
        // NULL in any letter case skips the position: a filter stays unset, and a key or component
        // type keeps the value given by the call. An empty part also leaves a filter unset, but in
        // positions five to seven it overwrites the value with empty text.
        if (value.compare(u"NULL"_s, Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<QString> filter = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        switch (i) {
        case 0:
            m_critical = filter;
            break;
        case 1:
            m_importance = filter;
            break;
        case 2:
            m_answer = filter;
            break;
        case 3:
            m_severity = filter;
            break;
        case 4:
            m_componentKey = value;
            break;
        case 5:
            m_applicableComponent = value;
            break;
        case 6:
            m_additionalKey = value;
            break;
        }
    }
}

void SumNcFunction::countAudit()
{
    const auto sections = m_db.executeQuery(TOP_SECTIONS_OF_AUDIT, {u":audit_no"_s}, {m_componentKey});
    for (const SqlRow &section : sections) {
        // countSection leaves its own section in the path, so each top-level section starts with
        // an empty one.
        m_path.clear();
        countSection(section.value(u"SEQ"_s), false);
    }
}

void SumNcFunction::countCategory()
{
    // For a category the additional key is the audit number and the component key is the category.
    const auto sections = m_db.executeQuery(
        TOP_SECTIONS_OF_CATEGORY, {u":audit_no"_s, u":category"_s}, {m_additionalKey, m_componentKey});
    for (const SqlRow &section : sections)
        countRows(m_db.executeQuery(QUESTIONS_OF_SECTION, {u":section_seq"_s}, {section.value(u"SEQ"_s)}));
}

// countAudit passes false for checkNa because its query has already dropped N/A sections; a
// section named directly has not been tested yet.
void SumNcFunction::countSection(const QVariant &sectionSeq, bool checkNa)
{
    if (checkNa) {
        // The section a formula names directly counts whatever its confidentiality,
        // but never when it is marked N/A (and then neither do its children).
        const auto rows
            = m_db.executeQuery(u"SELECT NA_FLG FROM nv_audit_sections WHERE SEQ = :section_seq"_s,
                {u":section_seq"_s}, {sectionSeq});
        if (rows.isEmpty() || rows.first().text(u"NA_FLG"_s) != u"N"_s)
            return;
        m_path.clear();
    }
    countRows(m_db.executeQuery(QUESTIONS_OF_SECTION, {u":section_seq"_s}, {sectionSeq}));
    // The starting section joins the path before the descent, so a link leading back to it is
    // recognised.
    m_path.insert(sectionSeq.toString());
    countChildSections(sectionSeq, 1);
}

void SumNcFunction::countChildSections(const QVariant &sectionSeq, int depth)
{
    const auto children = m_db.executeQuery(CHILD_SECTIONS, {u":section_seq"_s}, {sectionSeq});
    for (const SqlRow &child : children) {
        const QVariant childSeq = child.value(u"SEQ"_s);
        const QString key = childSeq.toString();
        // If A links to B and B back to A, the descent from A counts B, then finds A in the path
        // and stops, so each counts once. The depth limit also ends long chains that do not
        // repeat.
        if (m_path.contains(key) || depth > ScoringLimits::MaxDepth) {
            log().warn(u"Section links of audit section {0} lead back to section {1}; not descending"_s,
                sectionSeq, key);
            continue;
        }
        countRows(m_db.executeQuery(QUESTIONS_OF_SECTION, {u":section_seq"_s}, {childSeq}));
        m_path.insert(key);
        countChildSections(childSeq, depth + 1);
        // Removing the key leaves only ancestors in the path. A section linked under two parents
        // is therefore no loop, and it counts once under each of them.
        m_path.remove(key);
    }
}

void SumNcFunction::countGroup()
{
    // For a group the additional key is the section's SEQ and the component key is the group name.
    countRows(m_db.executeQuery(
        QUESTIONS_OF_GROUP, {u":section_seq"_s, u":group_name"_s}, {m_additionalKey, m_componentKey}));
}

void SumNcFunction::countRows(const SqlResult &rows)
{
    for (const SqlRow &row : rows) {
        if (rowCounts(row))
            m_count += 1;
    }
}

// The filters combine with AND, and an unset one lets the row through. With "Y,,no", a question
// with CRITICAL_FLG "Y" and answer "No" counts, but one with CRITICAL_FLG "y" does not.
bool SumNcFunction::rowCounts(const SqlRow &row) const
{
    if (row.text(u"CA_FLG"_s) == u"N"_s)
        return false;
    if (m_critical && !filterMatches(*m_critical, row.value(u"CRITICAL_FLG"_s)))
        return false;
    if (m_answer) {
        // An unanswered question fails any answer filter. Letter case is ignored here, unlike in
        // the text comparison of the other filters.
        const QString answer = row.text(u"ANSWER"_s);
        if (answer.isEmpty() || answer.compare(*m_answer, Qt::CaseInsensitive) != 0)
            return false;
    }
    if (m_importance && !filterMatches(*m_importance, row.value(u"QUES_IMPORTANCE_LEVEL"_s)))
        return false;
    if (m_severity && !filterMatches(*m_severity, row.value(u"ATSQD_ATTRIBUTE1"_s)))
        return false;
    return true;
}

} // namespace qtx
