/*
 * Keeps the named members of an AMF object in two lists, sealed and dynamic, and converts between
 * that form and plain variant maps. Names are found by linear search, sealed members first, and
 * the lists keep insertion order.
 */
#include "platform/amf/AmfObject.h"

namespace qtx {

namespace {
// The flag tells a member that holds null from one that is absent. It is only ever set to true, so
// the caller has to start it at false.
QVariant findIn(const QList<AmfObject::Member> &members, const QString &name, bool *found)
{
    for (const AmfObject::Member &m : members) {
        if (m.name == name) {
            *found = true;
            return m.value;
        }
    }
    return {};
}

// Assigning in place keeps the member's position; false tells the caller to append.
bool replaceIn(QList<AmfObject::Member> &members, const QString &name, const QVariant &value)
{
    for (AmfObject::Member &m : members) {
        if (m.name == name) {
            m.value = value;
            return true;
        }
    }
    return false;
}
} // namespace

void AmfObject::insert(const QString &name, const QVariant &value)
{
    if (!replaceIn(m_sealed, name, value))
        m_sealed.append({name, value});
}

void AmfObject::insertDynamic(const QString &name, const QVariant &value)
{
    m_dynamic = true;
    // A name that is already sealed is updated where it is, so this call does not add it to the
    // dynamic list as well. The object becomes dynamic even then.
    if (replaceIn(m_sealed, name, value))
        return;
    if (!replaceIn(m_dynamicMembers, name, value))
        m_dynamicMembers.append({name, value});
}

bool AmfObject::contains(const QString &name) const
{
    bool found = false;
    findIn(m_sealed, name, &found);
    if (!found)
        findIn(m_dynamicMembers, name, &found);
    return found;
}

QVariant AmfObject::value(const QString &name) const
{
    bool found = false;
    QVariant v = findIn(m_sealed, name, &found);
    if (found)
        return v;
    return findIn(m_dynamicMembers, name, &found);
}

QStringList AmfObject::sealedNames() const
{
    QStringList names;
    names.reserve(m_sealed.size());
    for (const Member &m : m_sealed)
        names.append(m.name);
    return names;
}

// The map is sorted by key and keeps neither the alias nor the sealed order.
QVariantMap AmfObject::toVariantMap() const
{
    QVariantMap map;
    for (const Member &m : m_sealed)
        map.insert(m.name, m.value);
    for (const Member &m : m_dynamicMembers)
        map.insert(m.name, m.value);
    return map;
}

AmfObject AmfObject::fromVariantMap(const QVariantMap &map)
{
    AmfObject object;
    object.setDynamic(true);
    // Map keys are unique, so the members can be appended without searching for duplicates.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.m_dynamicMembers.append({it.key(), it.value()});
    return object;
}

AmfObject AmfObject::fromVariant(const QVariant &value)
{
    // Types are compared exactly, without QVariant's conversions, so a text or a list ends as the
    // empty object.
    if (value.metaType() == QMetaType::fromType<AmfObject>())
        return value.value<AmfObject>();
    if (value.metaType() == QMetaType::fromType<QVariantMap>())
        return fromVariantMap(value.toMap());
    if (value.metaType() == QMetaType::fromType<QVariantHash>()) {
        const QVariantHash hash = value.toHash();
        // Going through a sorted map gives the members a stable order that the hash does not have.
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return fromVariantMap(map);
    }
    return {};
}

} // namespace qtx
