#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qtx {

// An AMF array with an associative part (string keys, in wire order) beside
// its dense part. Arrays without keys decode to a plain QVariantList instead.
struct AmfArray {
    struct Entry {
        QString key;
        QVariant value;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    QList<Entry> associative;
    QVariantList dense;

    [[nodiscard]] QVariant value(const QString &key) const
    {
        for (const Entry &e : associative) {
            if (e.key == key)
                return e.value;
        }
        return {};
    }

    friend bool operator==(const AmfArray &, const AmfArray &) = default;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AmfArray)
