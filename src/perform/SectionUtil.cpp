/*
 * Builds the list of sections with their status colours from database reads.
 * processAuditElements() reads the counts once for the whole audit if asked, makes a Section for
 * each row, attaches its counts and lets a fresh SectionUtil colour it. checkColoring() walks the
 * section's questions, the questions they trigger and the child sections, collects flags and turns
 * them into one status by a fixed priority. The flags are members that are set but not reset, so
 * each walk needs a new object. The static functions at the end work on the rows or sections
 * passed in, without the database.
 */
#include "perform/SectionUtil.h"

#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseError.h"
#include "perform/QuestionCounter.h"
#include "perform/Section.h"
#include "platform/core/AuditConstants.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Trigger links and section trees are data: a chain that never ends is cut here.
constexpr int MAX_DEPTH = 64;

// Ignores case, so "y" counts too; a null or missing value turns into empty text and is no yes.
bool isYes(const QVariant &value)
{
    return value.toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0;
}

// Stricter than isYes(): a lower-case "y" does not count. It is used for answer option rows, not
// for saved questions.
bool isExactlyYes(const QVariant &value)
{
    return value.toString() == u"Y"_s;
}

bool hasAnswer(const QVariantMap &row)
{
    return !row.value(u"ANSWER"_s).toString().isEmpty();
}

bool hasTriggers(const QVariantMap &row)
{
    return row.value(u"NUM_TRIGGERS"_s).toInt() > 0;
}

QList<quint32> pair(SectionUtil::Colors colors)
{
    return {colors.top, colors.bottom};
}

QString counterKey(QLatin1StringView name)
{
    return QString(name);
}

// A section is complete only by its counts: both present, not 0, and no
// question left unanswered.
bool isComplete(const Section &section)
{
    // Without counts a section is never complete, so a list built without `withCounts` shows every
    // section as N/A or none.
    if (section.sectionInfo.isEmpty())
        return false;
    const QVariantMap &counts = section.sectionInfo.first();
    if (counts.value(counterKey(QuestionCounter::READ_FAILED)).toBool())
        return false;
    const QVariant total = counts.value(counterKey(QuestionCounter::QUESTIONS_TOTAL));
    const QVariant done = counts.value(counterKey(QuestionCounter::QUESTIONS_COMPLETED));
    if (total.isNull() || done.isNull() || total.toInt() == 0 || done.toInt() == 0)
        return false;
    // 12 questions with 11 done leave 1 and are incomplete; 12 with 12 done leave 0 and are
    // complete.
    return total.toInt() - done.toInt() <= 0;
}

// The counts of each section row, paired by the section key. A section shown
// folded (its copies in one row under the lowest key) takes the sum of its
// copies' counts and the lowest key's scores.
QVariantMap countsFor(
    const QVariantMap &sectionRow, const QList<QVariantMap> &counts, const QHash<QString, qsizetype> &byKey)
{
    const QString seq = sectionRow.value(u"SEQ"_s).toString();
    QVariantMap result;
    const auto own = byKey.constFind(seq);
    if (own != byKey.cend())
        result = counts.at(*own);
    // Other rows stand for one section and keep the counts found under their own key.
    if (sectionRow.value(u"ATS_ATTRIBTE3"_s).toString() != u"TABLE"_s)
        return result;
    const AuditKeys::SectionKeyParts folded = AuditKeys::parseSectionKey(seq);
    if (!folded.isValid())
        return result;
    int completed = 0;
    int total = 0;
    bool any = false;
    for (const QVariantMap &row : counts) {
        const AuditKeys::SectionKeyParts parts
            = AuditKeys::parseSectionKey(row.value(counterKey(QuestionCounter::SECTION_SEQ)).toString());
        // The copy number is not compared, so all copies of the template section in this audit are
        // summed: 3 of 5 and 5 of 5 make 8 of 10.
        if (parts.auditNumber != folded.auditNumber || parts.templateSection != folded.templateSection)
            continue;
        any = true;
        completed += row.value(counterKey(QuestionCounter::QUESTIONS_COMPLETED)).toInt();
        total += row.value(counterKey(QuestionCounter::QUESTIONS_TOTAL)).toInt();
    }
    // The sums replace the row's own two counts, which the loop has already included, so nothing
    // is counted twice. The other cells stay as they were.
    if (any) {
        result.insert(counterKey(QuestionCounter::QUESTIONS_COMPLETED), completed);
        result.insert(counterKey(QuestionCounter::QUESTIONS_TOTAL), total);
    }
    return result;
}

} // namespace

// NOT EXISTS leaves out questions that are linked as triggered ones in the same template;
// triggeredComplete() reaches those through their parent. NUM_TRIGGERS counts the links of the
// chosen answer only, so it is 0 while QA_SEQ is null. NA_FLG comes from the section, so it is the
// same on each row.
const QString SectionUtil::GET_QUESTIONS_FROM_SECTION = uR"(SELECT q.SEQ AS SEQ, q.ANSWER AS ANSWER,
        q.CA_FLG AS CA_FLG, q.CRITICAL_FLG AS CRITICAL_FLG, q.AUSQ_ATTRIBUTE2 AS AUSQ_ATTRIBUTE2,
        aus.NA_FLG AS NA_FLG,
        (SELECT COUNT(*) FROM nv_atsqd_atsq_xref tx WHERE tx.ATSQ_SEQ = q.ATSQ_SEQ AND tx.QA_SEQ = q.QA_SEQ)
            AS NUM_TRIGGERS
    FROM nv_audit_sec_questions q
    JOIN nv_audit_sections aus ON aus.SEQ = q.AUS_SEQ
    JOIN nv_at_sections ats ON ats.SEQ = aus.ATS_SEQ
    JOIN nv_at_sec_questions tq ON tq.SEQ = q.ATSQ_SEQ
    WHERE q.AUS_SEQ = :parameter
        AND NOT EXISTS (SELECT 1 FROM nv_atsqd_atsq_xref lx
            WHERE lx.LINKED_ATSQ_SEQ = q.ATSQ_SEQ AND lx.AT_SEQ = ats.AT_SEQ)
    ORDER BY tq.DSP_SEQ_NBR, q.SEQ)"_s;

// Children are found through the parent and child links of the template sections, limited to the
// audit of the given section.
const QString SectionUtil::GET_CHILD_SECTIONS = uR"(SELECT child.SEQ AS SEQ
    FROM nv_audit_sections par
    JOIN nv_at_sec_xref sx ON sx.PARENT_ATS_SEQ = par.ATS_SEQ
    JOIN nv_audit_sections child ON child.ATS_SEQ = sx.CHILD_ATS_SEQ AND child.AUDIT_NO = par.AUDIT_NO
    JOIN nv_at_sections cats ON cats.SEQ = child.ATS_SEQ
    WHERE par.SEQ = :parameter
    ORDER BY cats.DSP_SEQ_NBR, child.SEQ)"_s;

SectionUtil::SectionUtil(Database &db)
    : m_db(db)
{ }

std::vector<std::unique_ptr<Section>> SectionUtil::processAuditElements(const QList<QVariantMap> &rows,
    const QString &auditNumber, bool, bool, const QString &, bool, bool withCounts)
{
    QList<QVariantMap> counts;
    QHash<QString, qsizetype> byKey;
    if (withCounts) {
        QuestionCounter counter(m_db);
        // A failed read gives an empty list; the sections then get no counts and cannot come out
        // as complete.
        counts = counter.getQuestionMatrix(auditNumber).value_or(QList<QVariantMap>());
        // Maps each section key to its place in `counts`, so countsFor() finds a section's own row
        // without a search.
        for (qsizetype i = 0; i < counts.size(); ++i)
            byKey.insert(counts.at(i).value(counterKey(QuestionCounter::SECTION_SEQ)).toString(), i);
    }
    std::vector<std::unique_ptr<Section>> sections;
    sections.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        std::unique_ptr<Section> section = fetchSectionDetails(rows.at(i), auditNumber);
        section->sectionInfo.clear();
        if (withCounts) {
            const QVariantMap sectionCounts = countsFor(rows.at(i), counts, byKey);
            if (!sectionCounts.isEmpty())
                section->sectionInfo.append(sectionCounts);
        }
        // A new object for each section: with a shared one, a critical answer in the first section
        // would colour all the later ones critical too.
        SectionUtil(m_db).checkColoring(*section, true);
        // The index is the 0-based place in the given rows, which getSectionIndexBySEQ() hands
        // back later.
        section->sectionIndex = int(i);
        sections.push_back(std::move(section));
    }
    return sections;
}

std::unique_ptr<Section> SectionUtil::fetchSectionDetails(
    const QVariantMap &row, const QString &auditNumber) const
{
    auto section = std::make_unique<Section>();
    section->gatherSectionInfoFromElement(row);
    section->auditNumber = auditNumber;
    return section;
}

// Unlike readQuestions(), this does not touch the walk's flags.
QList<QVariantMap> SectionUtil::getQuestionsFromSection(const QString &sectionSeq) const
{
    return m_db.executeQuery(GET_QUESTIONS_FROM_SECTION, {AuditMasterSql::PARAMETER}, {sectionSeq}).toMaps();
}

QList<QVariantMap> SectionUtil::readQuestions(const QString &sectionSeq)
{
    // A section whose questions cannot be read is not taken as answered.
    try {
        return m_db.executeQuery(GET_QUESTIONS_FROM_SECTION, {AuditMasterSql::PARAMETER}, {sectionSeq}, false)
            .toMaps();
    } catch (const DatabaseError &) {
        m_unanswered = true;
        return {};
    }
}

QList<QVariantMap> SectionUtil::getChildSections(const Section &section) const
{
    return m_db.executeQuery(GET_CHILD_SECTIONS, {AuditMasterSql::PARAMETER}, {section.seq}).toMaps();
}

QString SectionUtil::checkColoring(Section &section, bool countNA)
{
    section.questions = readQuestions(section.seq);
    // Completeness rests on the section's own counts; what the walks find in triggered questions
    // and child sections comes in through the flags. Both walks must end before the status is
    // chosen below.
    const bool complete = isComplete(section);
    walkQuestions(section.questions, countNA);
    walkChildSections(section.seq, section.auditNumber, 0);

    QString kind;
    Colors colors = NONE_COLORS;
    // The first match wins. N/A beats everything, and an incomplete section stays "none" even with
    // a critical answer. A complete one with both a critical and a non-conforming answer is
    // critical.
    if (section.isNA()) {
        kind = AuditConstants::SECTION_NA_TYPE;
        colors = NA_COLORS;
    } else if (!complete) {
        kind = AuditConstants::SECTION_NONE_TYPE;
    } else if (m_critical) {
        kind = AuditConstants::SECTION_CRITICAL_TYPE;
        colors = CRITICAL_COLORS;
    } else if (m_nonConforming) {
        kind = AuditConstants::SECTION_CA_TYPE;
        colors = CA_COLORS;
    } else if (m_na) {
        kind = AuditConstants::SECTION_NA_TYPE;
        colors = NA_COLORS;
    } else if (m_unanswered) {
        // Reached when the counts are complete but a triggered question or a child section still
        // lacks an answer, or its questions could not be read. The colours stay NONE_COLORS.
        kind = AuditConstants::SECTION_NONE_TYPE;
    } else {
        kind = AuditConstants::SECTION_NORMAL_TYPE;
        colors = NORMAL_COLORS;
    }
    section.barColorTop = colors.top;
    section.barColorBottom = colors.bottom;
    return kind;
}

// Goes through all rows without stopping early, since a later one may still raise a flag of higher
// priority.
void SectionUtil::walkQuestions(const QList<QVariantMap> &questions, bool countNA)
{
    for (const QVariantMap &row : questions) {
        if (!hasAnswer(row))
            m_unanswered = true;
        // Child sections are walked with `countNA` false, so an N/A child does not turn its parent
        // N/A.
        if (countNA && isYes(row.value(u"NA_FLG"_s)))
            m_na = true;
        // The call also raises the critical and non-conforming flags for the triggered questions
        // it passes.
        if (hasTriggers(row) && !triggeredComplete(row.value(u"SEQ"_s).toString(), 0))
            m_unanswered = true;
        // A row with both flags counts as critical only.
        if (isYes(row.value(u"CRITICAL_FLG"_s)))
            m_critical = true;
        else if (isYes(row.value(u"CA_FLG"_s)))
            m_nonConforming = true;
    }
}

void SectionUtil::walkChildSections(const QString &sectionSeq, const QString &auditNumber, int depth)
{
    // Direct children are walked at depth 0, so the walk goes down at most 64 levels, even if the
    // links form a loop.
    if (depth >= MAX_DEPTH)
        return;
    Section parent;
    parent.seq = sectionSeq;
    parent.auditNumber = auditNumber;
    for (const QVariantMap &child : getChildSections(parent)) {
        const QString childSeq = child.value(u"SEQ"_s).toString();
        // The child's findings go into the same flags, so a critical answer deep in the tree can
        // colour the section at the top.
        walkQuestions(readQuestions(childSeq), false);
        walkChildSections(childSeq, auditNumber, depth + 1);
    }
}

// Besides the result, the walk may leave criticalFound() and nonConformingFound() set on this
// object.
bool SectionUtil::checkTriggerQuestionsCompleted(const QString &questionSeq)
{
    return triggeredComplete(questionSeq, 0);
}

bool SectionUtil::triggeredComplete(const QString &questionSeq, int depth)
{
    // At the limit the chain counts as complete, so a loop of answered questions is not reported
    // as unanswered.
    if (depth >= MAX_DEPTH)
        return true;
    const QList<QVariantMap> children
        = m_db.executeQuery(AuditMasterSql::GET_TRIGGER_QUESTIONS, {AuditMasterSql::PARAMETER}, {questionSeq})
              .toMaps();
    // The first gap ends the walk, so children after it are not read for flags. A question without
    // triggered children is complete.
    for (const QVariantMap &child : children) {
        if (!hasAnswer(child))
            return false;
        if (hasTriggers(child) && !triggeredComplete(child.value(u"SEQ"_s).toString(), depth + 1))
            return false;
        if (isYes(child.value(u"CRITICAL_FLG"_s)))
            m_critical = true;
        else if (isYes(child.value(u"CA_FLG"_s)))
            m_nonConforming = true;
    }
    return true;
}

int SectionUtil::getSectionIndexBySEQ(const QList<QPointer<Section>> &sections, const QString &seq)
{
    for (const QPointer<Section> &section : sections) {
        // A QPointer becomes null when its section is destroyed; such entries are skipped. The
        // result is the stored index, not the place in this list.
        if (section && section->seq.compare(seq, Qt::CaseInsensitive) == 0)
            return section->sectionIndex;
    }
    // No match falls back to 0, which is also the index of the first section.
    return 0;
}

int SectionUtil::getSectionIndexBySEQ(
    const std::vector<std::unique_ptr<Section>> &sections, const QString &seq)
{
    for (const std::unique_ptr<Section> &section : sections) {
        // The entries are used without a null check, so the list must not hold empty pointers.
        if (section->seq.compare(seq, Qt::CaseInsensitive) == 0)
            return section->sectionIndex;
    }
    return 0;
}

QList<quint32> SectionUtil::getQuestionColors(const QVariantMap &row, bool saved)
{
    // Saved rows and answer options keep their flags in different columns, so `saved` must fit the
    // kind of row passed. In both cases critical comes before non-conforming, and that before N/A.
    if (saved) {
        if (!hasAnswer(row))
            return {};
        if (isYes(row.value(u"CRITICAL_FLG"_s)))
            return pair(CRITICAL_COLORS);
        if (isYes(row.value(u"CA_FLG"_s)))
            return pair(CA_COLORS);
        // Either the exclusion from the calculation or the question's own N/A mark is enough here;
        // an option row has only the exclusion checked.
        if (isYes(row.value(u"EXCL_QUES_FRM_CALC_FLG"_s)) || isYes(row.value(u"QUES_NA"_s)))
            return pair(NA_COLORS);
        return pair(NORMAL_COLORS);
    }
    // An option row needs no answer check, so this branch always returns two colours.
    if (isExactlyYes(row.value(u"CRITICAL_ANS_FLG"_s)))
        return pair(CRITICAL_COLORS);
    if (isExactlyYes(row.value(u"CA_APPLICABLE_FLG"_s)))
        return pair(CA_COLORS);
    if (isExactlyYes(row.value(u"EXCL_QUES_FRM_CALC_FLG"_s)))
        return pair(NA_COLORS);
    return pair(NORMAL_COLORS);
}

// True for just the rows to which getQuestionColors() gives the critical or non-conforming
// colours; keep the two in step when a condition changes.
bool SectionUtil::getQuestionNCStatus(const QVariantMap &row, bool saved)
{
    if (saved)
        return hasAnswer(row) && (isYes(row.value(u"CRITICAL_FLG"_s)) || isYes(row.value(u"CA_FLG"_s)));
    return isExactlyYes(row.value(u"CRITICAL_ANS_FLG"_s)) || isExactlyYes(row.value(u"CA_APPLICABLE_FLG"_s));
}

} // namespace qtx
