#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

// One question row of a question list: the columns of the catalogue's
// question statement by name, plus the screen's NEST_LEVEL. The list, its
// rows, the detail panel, the option bar and the evidence pop-over hold the
// same object and edit it in place, so an answer written by one is what the
// others show; it is never copied between them.
class QuestionRow
{
public:
    explicit QuestionRow(QVariantMap values = {})
        : values(std::move(values))
    { }

    [[nodiscard]] QVariant value(const QString &key) const { return values.value(key); }
    [[nodiscard]] QString text(const QString &key) const { return values.value(key).toString(); }
    void set(const QString &key, const QVariant &value) { values.insert(key, value); }

    QVariantMap values;
};

using SharedQuestionRow = QSharedPointer<QuestionRow>;

// The rows of a read, each made a shared row.
[[nodiscard]] inline QList<SharedQuestionRow> sharedRows(const QList<QVariantMap> &rows)
{
    QList<SharedQuestionRow> shared;
    shared.reserve(rows.size());
    for (const QVariantMap &row : rows)
        shared.append(SharedQuestionRow::create(row));
    return shared;
}

} // namespace qtx

Q_DECLARE_METATYPE(qtx::SharedQuestionRow)
