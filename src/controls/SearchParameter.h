#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace qtx {

// A named parameter of a search condition: the name as the condition writes
// it (with its leading colon) and the value, bound unchanged.
struct SearchParameter {
    QString name;
    QVariant value;

    friend bool operator==(const SearchParameter &a, const SearchParameter &b)
    {
        return a.name == b.name && a.value == b.value;
    }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::SearchParameter)
