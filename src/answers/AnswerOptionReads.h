#pragma once

#include "answers/AnswerControlVO.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace qtx {

class Database;

// The answer control's reads: the options of an audit question and what the
// pick of one of them means (its detail rows, colours and non-conformance).
// Synchronous, on the read connection; a failed read reads as no rows.
class AnswerOptionReads
{
public:
    explicit AnswerOptionReads(Database &db);

    // In display order; questionID is the master question, questionDBSeq the audit question.
    [[nodiscard]] QList<QVariantMap> options(const QString &questionID, const QString &questionDBSeq) const;
    // The template detail rows of one option for the audit question.
    [[nodiscard]] QList<QVariantMap> details(const QVariant &optionSeq, const QString &questionDBSeq) const;
    // The event data of a pick; without detail rows its colours are empty and it is conforming.
    [[nodiscard]] AnswerControlVO pick(const QVariant &optionSeq, const QString &questionDBSeq) const;

private:
    Database &m_db;
};

} // namespace qtx
