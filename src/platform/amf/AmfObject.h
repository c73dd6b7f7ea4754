#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace qtx {

// An AMF object as it travels: the class alias (empty for an anonymous
// object), the sealed members in the order of its traits, and the dynamic
// members after them. Values are plain QVariants: null, bool, int, double,
// QString, QDateTime, QByteArray, QVariantList, AmfArray or AmfObject.
//
// An externalizable object (the array-collection wrapper, for instance) keeps
// what its external form carries as members; the codec knows how each known
// class writes and reads itself.
class AmfObject
{
public:
    struct Member {
        QString name;
        QVariant value;
        friend bool operator==(const Member &, const Member &) = default;
    };

    AmfObject() = default;
    explicit AmfObject(QString className)
        : m_className(std::move(className))
    { }

    [[nodiscard]] const QString &className() const { return m_className; }
    void setClassName(const QString &className) { m_className = className; }
    [[nodiscard]] bool isAnonymous() const { return m_className.isEmpty(); }

    // Dynamic objects may carry members beyond their sealed ones; anonymous
    // objects made from maps are always dynamic.
    [[nodiscard]] bool isDynamic() const { return m_dynamic; }
    void setDynamic(bool dynamic) { m_dynamic = dynamic; }

    [[nodiscard]] bool isExternalizable() const { return m_externalizable; }
    void setExternalizable(bool externalizable) { m_externalizable = externalizable; }

    // Sets a sealed member: replaced in place when present, else appended.
    void insert(const QString &name, const QVariant &value);
    // Sets a dynamic member and makes the object dynamic.
    void insertDynamic(const QString &name, const QVariant &value);

    [[nodiscard]] bool contains(const QString &name) const;
    // The member of that name, sealed or dynamic; null when absent.
    [[nodiscard]] QVariant value(const QString &name) const;
    [[nodiscard]] QString text(const QString &name) const { return value(name).toString(); }

    [[nodiscard]] const QList<Member> &sealedMembers() const { return m_sealed; }
    [[nodiscard]] const QList<Member> &dynamicMembers() const { return m_dynamicMembers; }
    [[nodiscard]] QStringList sealedNames() const;

    // Every member by name, for callers that do not care about traits.
    [[nodiscard]] QVariantMap toVariantMap() const;
    [[nodiscard]] static AmfObject fromVariantMap(const QVariantMap &map);

    // The object inside a variant, or an empty anonymous object when the
    // variant holds something else (maps are converted).
    [[nodiscard]] static AmfObject fromVariant(const QVariant &value);
    [[nodiscard]] QVariant toVariant() const { return QVariant::fromValue(*this); }

    friend bool operator==(const AmfObject &, const AmfObject &) = default;

private:
    QString m_className;
    QList<Member> m_sealed;
    QList<Member> m_dynamicMembers;
    bool m_dynamic = false;
    bool m_externalizable = false;
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::AmfObject)
