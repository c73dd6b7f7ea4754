/*
 * Runs the section and question searchers one after the other for the same text and audit, turns
 * their row counts into one verdict, and supplies the list items and captions for whatever is then
 * shown.
 */
#include "search/InAuditSearch.h"

#include "search/QuestionSearcher.h"
#include "search/SectionSearcher.h"

using namespace Qt::StringLiterals;

namespace qtx {

InAuditSearch::Outcome InAuditSearch::run(
    SectionSearcher &sections, QuestionSearcher &questions, const QString &text, const QString &auditNumber)
{
    Outcome outcome;
    outcome.sections = sections.loadSearch(text, auditNumber);
    outcome.questions = questions.loadSearch(text, auditNumber);
    const qsizetype total = outcome.sections + outcome.questions;
    // The limit applies to the sum, and the limit itself still lists: 20 sections and 30 questions
    // make 50 and are Listed, while one more question makes 51, TooBroad, and both searchers lose
    // their rows.
    if (total > MAX_HITS) {
        sections.dumpData();
        questions.dumpData();
        outcome.verdict = Verdict::TooBroad;
    } else {
        outcome.verdict = total == 0 ? Verdict::NoHits : Verdict::Listed;
    }
    return outcome;
}

QVariantList InAuditSearch::items(const std::optional<QList<AuditSearchResult>> &hits)
{
    QVariantList items;
    if (hits) {
        items.reserve(hits->size());
        for (const AuditSearchResult &hit : *hits)
            items.append(QVariant::fromValue(hit));
    }
    return items;
}

// Two blanks before the sections' "#" and one before the questions': the captions as the auditor knows them.
QString InAuditSearch::sectionsCaption(qsizetype count)
{
    return u"Sections "_s + u" #"_s + QString::number(count);
}

QString InAuditSearch::questionsCaption(qsizetype count)
{
    return u"Questions"_s + u" #"_s + QString::number(count);
}

} // namespace qtx
