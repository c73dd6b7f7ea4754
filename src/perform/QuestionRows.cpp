#include "perform/QuestionRows.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString parentOf(const QVariantMap &row)
{
    return row.value(u"PARENT_AUSQ_SEQ"_s).toString();
}

int levelBelow(const QVariantMap &row)
{
    const int level = row.value(QString(QuestionRows::NEST_LEVEL)).toInt();
    return level > 0 ? level + 1 : 1;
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

QuestionRows::Refresh QuestionRows::refreshAction(bool isInitialNC, bool isNonNC, bool isTriggerRemoved)
{
    if (!isNonNC)
        return Refresh::SpliceOut;
    // A question that was non-conforming already shows its trigger rows;
    // they go in again only after they were taken out.
    if (isInitialNC && !isTriggerRemoved)
        return Refresh::Redraw;
    return Refresh::SpliceIn;
}

void QuestionRows::spliceIn(
    QList<QVariantMap> &rows, Positions &positions, const QList<QVariantMap> &triggerRows)
{
    if (triggerRows.isEmpty() || positions.current < 0 || positions.current >= rows.size())
        return;
    const QString level = QString(NEST_LEVEL);
    const int depth = levelBelow(rows.at(positions.current));
    int below = positions.current;
    if (positions.panel != positions.current && positions.panel >= 0 && positions.panel < rows.size()) {
        positions.isTriggerRemoved = false;
        positions.scrollTarget = positions.panel;
        below = positions.panel;
        positions.current = positions.panel;
    }
    qsizetype at = below + 1;
    for (QVariantMap row : triggerRows) {
        row.insert(level, depth);
        rows.insert(at++, row);
    }
}

bool QuestionRows::spliceOut(
    QList<QVariantMap> &rows, Positions &positions, qsizetype triggerCount, bool triggersPossible)
{
    if (triggerCount <= 0 || !triggersPossible || positions.panel != positions.current
        || positions.current < 0)
        return false;
    const qsizetype from = positions.current + 1;
    const qsizetype count = qMin(triggerCount, rows.size() - from);
    if (count <= 0)
        return false;
    rows.remove(from, count);
    positions.isTriggerRemoved = true;
    return true;
}

} // namespace qtx
