#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace qtx::test {

// A drop-down list of records with one "label" field each.
inline QVariantList labelRecords(const QStringList &labels)
{
    QVariantList list;
    for (const QString &label : labels)
        list << QVariantMap{{QStringLiteral("label"), label}};
    return list;
}

} // namespace qtx::test
