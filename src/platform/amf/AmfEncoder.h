#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace qtx {

class AmfObject;
struct AmfArray;

// Writes AMF0 and AMF3 values. Strings and traits are sent by reference when
// they repeat within one AMF3 context, which keeps lists of records compact.
//
// Value mapping: null/invalid -> null; bool; integers within the 29-bit range
// -> integer, others -> double; floating point -> double; QString; QDateTime
// (and QDate) -> date; QByteArray -> byte array; QVariantList/QStringList ->
// dense array; AmfArray -> array with keys; AmfObject -> object with traits;
// QVariantMap/QVariantHash -> anonymous dynamic object.
//
// In AMF0, numbers, booleans, strings, null and lists are written natively and
// every other value switches to AMF3 with fresh reference tables, as a player
// whose object encoding is AMF3 does.
class AmfEncoder
{
public:
    AmfEncoder() = default;

    void writeAmf3(const QVariant &value);
    void writeAmf0(const QVariant &value);

    void writeUInt8(quint8 v);
    void writeUInt16(quint16 v);
    void writeUInt32(quint32 v);
    void writeAmf0ShortString(const QString &text);
    void writeRaw(const QByteArray &bytes) { m_out.append(bytes); }

    void resetAmf3References();

    [[nodiscard]] const QByteArray &data() const { return m_out; }
    [[nodiscard]] QByteArray takeData() { return std::exchange(m_out, {}); }

    [[nodiscard]] static QByteArray encodeAmf3(const QVariant &value);

    static constexpr qint32 AMF3_INT_MIN = -(1 << 28);
    static constexpr qint32 AMF3_INT_MAX = (1 << 28) - 1;

private:
    void writeU29(quint32 v);
    void writeDouble(double v);
    void writeAmf3String(const QString &text);
    void writeAmf3Object(const AmfObject &object);
    void writeAmf3Array(const AmfArray &array);
    void writeAmf3List(const QVariantList &list);
    void writeAmf3Map(const QVariantMap &map);
    void writeExternal(const AmfObject &object);

    QByteArray m_out;
    // The string reference table: an open-addressing index over the texts
    // in table order, with a cheap hash, because every text of a payload
    // passes through it.
    class StringTable
    {
    public:
        // The index of a text seen before, or -1 after adding it.
        int findOrAdd(const QString &text);
        void clear();

    private:
        QList<QString> m_texts;
        std::vector<quint64> m_hashes; // per text, to skip most comparisons
        std::vector<int> m_slots; // 0: empty, else text index + 1
    };

    StringTable m_strings;
    QHash<QString, int> m_traits; // class name, kind and member names -> slot
    int m_objectCount = 0;
};

} // namespace qtx
