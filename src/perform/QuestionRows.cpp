#include "perform/QuestionRows.h"

#include <QHash>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString parentOf(const QVariantMap &row)
{
    return row.value(u"PARENT_AUSQ_SEQ"_s).toString();
}

// Trigger rows sit one level below a top-level question and, as loading
// nests them, at their parent's level below a trigger row, so a list built
// again from the database looks as the splice left it.
int levelBelow(const QVariantMap &row)
{
    const int level = row.value(QString(QuestionRows::NEST_LEVEL)).toInt();
    return level > 0 ? level : 1;
}

} // namespace

void QuestionRows::hideUntriggeredChildren(QList<QVariantMap> &rows)
{
    QString topSeq;
    bool topShowsChildren = false;
    QList<QVariantMap> kept;
    kept.reserve(rows.size());
    for (const QVariantMap &row : std::as_const(rows)) {
        const QString parent = parentOf(row);
        if (parent.isEmpty()) {
            topSeq = row.value(u"SEQ"_s).toString();
            topShowsChildren = row.value(u"CA_FLG"_s).toString() == u"Y"_s
                || row.value(u"CRITICAL_FLG"_s).toString() == u"Y"_s;
        } else if (!topSeq.isEmpty() && parent == topSeq && !topShowsChildren) {
            continue;
        }
        kept.append(row);
    }
    rows = kept;
}

void QuestionRows::nest(QList<QVariantMap> &rows)
{
    const QString level = QString(NEST_LEVEL);
    QString anchor;
    for (QVariantMap &row : rows) {
        const QString parent = parentOf(row);
        if (parent.isEmpty()) {
            row.insert(level, 0);
            anchor = row.value(u"SEQ"_s).toString();
            continue;
        }
        if (parent == anchor)
            row.insert(level, 1);
        if (row.value(u"NUM_FILLED_TRIGGERS"_s).toInt() > 0)
            anchor = row.value(u"SEQ"_s).toString();
    }
}

int QuestionRows::indexOfSeq(const QList<SharedQuestionRow> &rows, const QString &seq)
{
    if (seq.isEmpty())
        return -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i) && rows.at(i)->text(u"SEQ"_s) == seq)
            return int(i);
    return -1;
}

void QuestionRows::replaceChildren(
    QList<SharedQuestionRow> &rows, int parentIndex, const QList<SharedQuestionRow> &children)
{
    if (parentIndex < 0 || parentIndex >= rows.size())
        return;
    const SharedQuestionRow parent = rows.at(parentIndex);
    // What descends from the question, each removed row's own descendants
    // kept by the key of the row they hang from.
    QSet<QString> removed{parent->text(u"SEQ"_s)};
    QHash<QString, QList<SharedQuestionRow>> below;
    QList<SharedQuestionRow> kept;
    kept.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SharedQuestionRow &row = rows.at(i);
        if (i > parentIndex && row) {
            const QString from = row->text(u"PARENT_AUSQ_SEQ"_s);
            if (!from.isEmpty() && removed.contains(from)) {
                removed.insert(row->text(u"SEQ"_s));
                if (from != parent->text(u"SEQ"_s))
                    below[from].append(row);
                continue;
            }
        }
        kept.append(row);
    }
    const int depth = levelBelow(parent->values);
    QList<SharedQuestionRow> inserted;
    // A row that stays brings back what hung from it, in the order it had.
    const std::function<void(const SharedQuestionRow &)> bringBack = [&](const SharedQuestionRow &row) {
        inserted.append(row);
        for (const SharedQuestionRow &grandchild : below.value(row->text(u"SEQ"_s)))
            bringBack(grandchild);
    };
    for (const SharedQuestionRow &child : children) {
        if (!child)
            continue;
        child->set(QString(NEST_LEVEL), depth);
        bringBack(child);
    }
    const qsizetype at = kept.indexOf(parent) + 1;
    for (qsizetype i = 0; i < inserted.size(); ++i)
        kept.insert(at + i, inserted.at(i));
    rows = kept;
}

} // namespace qtx
