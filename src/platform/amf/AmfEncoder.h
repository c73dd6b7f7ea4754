#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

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
    QHash<QString, int> m_strings;
    QHash<QString, int> m_traits; // class name + member names -> index
    int m_objectCount = 0;
};

} // namespace qtx
