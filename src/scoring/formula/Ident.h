/*
 * Pairs a name with a value that is an invalid QVariant until setValue() is first called; the name
 * has no setter.
 */
#pragma once

#include <QString>
#include <QVariant>

namespace qtx {

class Ident
{
public:
    explicit Ident(const QString &id);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QVariant &value() const { return m_value; }
    void setValue(const QVariant &value);
    [[nodiscard]] QString toString() const { return m_id; }

private:
    QString m_id;
    QVariant m_value;
};

} // namespace qtx
