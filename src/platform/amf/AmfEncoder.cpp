/*
 * Turns QVariant values into AMF0 and AMF3 bytes, appended to one output buffer. The AMF3 writer
 * picks a marker from the value's meta type and recurses into lists and objects; the AMF0 writer
 * handles simple values itself and passes the rest to the AMF3 writer behind a switch marker.
 * Texts and class traits enter reference tables in the order they are written, and a repeat goes
 * out as its index, so the write order must match the order in which a reader fills its own
 * tables. The tables must be cleared wherever the reader starts afresh. Objects, lists, dates and
 * byte arrays are written inline each time.
 */
#include "platform/amf/AmfEncoder.h"

#include "platform/amf/AmfArray.h"
#include "platform/amf/AmfClassNames.h"
#include "platform/amf/AmfObject.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Bool is left out because both writers give it its own marker before they ask; floating point
// types are also handled earlier.
bool isIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A UUID text as the 16 bytes the compact messages carry; empty when the text
// is no UUID.
QByteArray uuidBytes(const QString &text)
{
    // Hyphens are dropped wherever they stand, so the hyphenated form and 32 bare digits give the
    // same bytes.
    QString hex = text;
    hex.remove(u'-');
    if (hex.size() != 32)
        return {};
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips characters that are not hex digits, so 30 digits and two other letters give 15
    // bytes and are turned away. Callers take an empty result as the sign to send the text as a
    // string.
    return bytes.size() == 16 ? bytes : QByteArray();
}

} // namespace

// A miss both adds the text and returns -1, so the caller must then write the text inline;
// otherwise later indexes would no longer match the reader's table.
int AmfEncoder::StringTable::findOrAdd(const QString &text)
{
    quint64 hash = 14695981039346656037ull; // FNV-1a over the UTF-16 units
    const ushort *chars = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        hash = (hash ^ chars[i]) * 1099511628211ull;

    // Keeps the index at most half full, so probing always meets an empty slot and ends. The first
    // text allocates 64 slots; the 33rd needs 66 and doubles them to 128. Sizes stay powers of
    // two, which the masking below relies on.
    if ((m_texts.size() + 1) * 2 > qsizetype(m_slots.size())) {
        std::vector<int> grown(qMax<size_t>(64, m_slots.size() * 2), 0);
        const size_t mask = grown.size() - 1;
        // Slot positions depend on the table size, so every text is placed again from its stored
        // hash. The texts themselves keep their order, and with it their indexes.
        for (qsizetype i = 0; i < m_texts.size(); ++i) {
            size_t at = m_hashes[size_t(i)] & mask;
            while (grown[at])
                at = (at + 1) & mask;
            grown[at] = int(i) + 1;
        }
        m_slots.swap(grown);
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    // Slots hold index + 1, so 0 can mean empty. The hash is compared first and the text only when
    // it matches, which settles collisions.
    while (const int slot = m_slots[at]) {
        if (m_hashes[size_t(slot - 1)] == hash && m_texts.at(slot - 1) == text)
            return slot - 1;
        at = (at + 1) & mask;
    }
    m_texts.append(text);
    m_hashes.push_back(hash);
    // The size after the append is the new text's index + 1, just the form a slot holds.
    m_slots[at] = int(m_texts.size());
    return -1;
}

void AmfEncoder::StringTable::clear()
{
    // All three go together: the slots point into the other two. With no slots left, the next
    // lookup allocates before it masks.
    m_texts.clear();
    m_hashes.clear();
    m_slots.clear();
}

void AmfEncoder::writeUInt8(quint8 v)
{
    m_out.append(char(v));
}

void AmfEncoder::writeUInt16(quint16 v)
{
    m_out.append(char(v >> 8));
    m_out.append(char(v & 0xFF));
}

void AmfEncoder::writeUInt32(quint32 v)
{
    m_out.append(char(v >> 24));
    m_out.append(char((v >> 16) & 0xFF));
    m_out.append(char((v >> 8) & 0xFF));
    m_out.append(char(v & 0xFF));
}

void AmfEncoder::writeDouble(double v)
{
    // Copies the bit pattern, then fills the array from its last byte, which gives big-endian
    // order on any host: 1.0 becomes 3F F0 and six zero bytes.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    for (int i = 7; i >= 0; --i) {
        bytes[i] = char(bits & 0xFF);
        bits >>= 8;
    }
    m_out.append(bytes, 8);
}

void AmfEncoder::writeU29(quint32 v)
{
    // Keeps the low 29 bits, which is how negative integers travel: -1 becomes 0x1FFFFFFF and is
    // written as FF FF FF FF.
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
        m_out.append(char(v));
    } else if (v < 0x4000) {
        // The high bit of a byte says that another follows. 300 is 2 * 128 + 44, so it goes out as
        // 82 2C.
        m_out.append(char(((v >> 7) & 0x7F) | 0x80));
        m_out.append(char(v & 0x7F));
    } else if (v < 0x200000) {
        m_out.append(char(((v >> 14) & 0x7F) | 0x80));
        m_out.append(char(((v >> 7) & 0x7F) | 0x80));
        m_out.append(char(v & 0x7F));
    } else {
        // The fourth byte carries 8 full bits and no continuation flag: 7 + 7 + 7 + 8 makes 29.
        // That is why the shifts here are 22, 15 and 8 rather than multiples of 7.
        m_out.append(char(((v >> 22) & 0x7F) | 0x80));
        m_out.append(char(((v >> 15) & 0x7F) | 0x80));
        m_out.append(char(((v >> 8) & 0x7F) | 0x80));
        m_out.append(char(v & 0xFF));
    }
}

void AmfEncoder::writeAmf3String(const QString &text)
{
    // The empty text is an inline string of length 0 and never enters the table. Adding it would
    // shift every later index against the reader's.
    if (text.isEmpty()) {
        m_out.append(char(0x01));
        return;
    }
    if (const int index = m_strings.findOrAdd(text); index >= 0) {
        // A low bit of 0 marks a reference, 1 an inline length: index 3 is sent as 6, while a new
        // text of three bytes starts with 7.
        writeU29(quint32(index) << 1);
        return;
    }

    // Most texts on the wire are ASCII: write them without a UTF-8 copy.
    const ushort *chars = text.utf16();
    const qsizetype n = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = chars[i] < 0x80;
    if (ascii) {
        // For ASCII the number of UTF-16 units equals the number of UTF-8 bytes, so the length is
        // known before anything is copied.
        writeU29((quint32(n) << 1) | 1);
        const qsizetype at = m_out.size();
        m_out.resize(at + n);
        char *out = m_out.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(chars[i]);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // The length counts UTF-8 bytes, not characters.
    writeU29((quint32(utf8.size()) << 1) | 1);
    m_out.append(utf8);
}

// Writes exactly one value whatever the type, so the element counts and member lists around it
// stay true. A type with no mapping ends as null.
void AmfEncoder::writeAmf3(const QVariant &value)
{
    const QMetaType type = value.metaType();
    const int id = type.id();
    if (!value.isValid() || id == QMetaType::Nullptr) {
        m_out.append(char(0x01));
        return;
    }
    switch (id) {
    case QMetaType::Bool:
        m_out.append(char(value.toBool() ? 0x03 : 0x02));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        m_out.append(char(0x05));
        writeDouble(value.toDouble());
        return;
    case QMetaType::QString:
    case QMetaType::QChar:
        m_out.append(char(0x06));
        writeAmf3String(value.toString());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A plain date is taken as the start of that day in local time.
        const QDateTime dt = id == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid()) {
            m_out.append(char(0x01));
            return;
        }
        m_out.append(char(0x08));
        // The inline flag that precedes a date; the time follows as milliseconds since the epoch,
        // in UTC.
        m_out.append(char(0x01));
        ++m_objectCount;
        writeDouble(double(dt.toMSecsSinceEpoch()));
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        m_out.append(char(0x0C));
        writeU29((quint32(bytes.size()) << 1) | 1);
        ++m_objectCount;
        m_out.append(bytes);
        return;
    }
    case QMetaType::QVariantList:
        writeAmf3List(value.toList());
        return;
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        writeAmf3List(list);
        return;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        writeAmf3Map(value.toMap());
        return;
    default:
        break;
    }
    if (isIntegral(id)) {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        // A large unsigned value can turn negative when read as signed: 18446744073709551615 would
        // look like -1 and pass the range test below. It is therefore compared as unsigned first.
        const bool unsignedBig = (id == QMetaType::ULongLong || id == QMetaType::ULong)
            && value.toULongLong() > quint64(AMF3_INT_MAX);
        // 268435455 is the largest value sent as an integer; 268435456 already goes out as a
        // double.
        if (ok && !unsignedBig && v >= AMF3_INT_MIN && v <= AMF3_INT_MAX) {
            m_out.append(char(0x04));
            writeU29(quint32(qint32(v)));
        } else {
            m_out.append(char(0x05));
            writeDouble(unsignedBig ? double(value.toULongLong()) : double(v));
        }
        return;
    }
    // These types get their ids at run time, so they cannot be cases of the switch above.
    if (type == QMetaType::fromType<AmfObject>()) {
        writeAmf3Object(value.value<AmfObject>());
        return;
    }
    if (type == QMetaType::fromType<AmfArray>()) {
        writeAmf3Array(value.value<AmfArray>());
        return;
    }
    // Catches types that have a text form, such as QUrl. It must stay after the exact type tests,
    // which would otherwise lose their own encodings to it.
    if (value.canConvert<QString>()) {
        m_out.append(char(0x06));
        writeAmf3String(value.toString());
        return;
    }
    m_out.append(char(0x01));
}

void AmfEncoder::writeAmf3List(const QVariantList &list)
{
    m_out.append(char(0x09));
    writeU29((quint32(list.size()) << 1) | 1);
    ++m_objectCount;
    m_out.append(char(0x01)); // no associative part
    for (const QVariant &v : list)
        writeAmf3(v);
}

void AmfEncoder::writeAmf3Array(const AmfArray &array)
{
    m_out.append(char(0x09));
    writeU29((quint32(array.dense.size()) << 1) | 1);
    ++m_objectCount;
    // Key and value pairs come before the dense values, although the dense count is already in the
    // header. The empty string written after the loop ends them.
    for (const AmfArray::Entry &e : array.associative) {
        if (e.key.isEmpty())
            continue; // the empty key ends the part; it cannot be a key
        writeAmf3String(e.key);
        writeAmf3(e.value);
    }
    m_out.append(char(0x01));
    for (const QVariant &v : array.dense)
        writeAmf3(v);
}

void AmfEncoder::writeAmf3Map(const QVariantMap &map)
{
    writeAmf3Object(AmfObject::fromVariantMap(map));
}

void AmfEncoder::writeAmf3Object(const AmfObject &object)
{
    m_out.append(char(0x0A));
    ++m_objectCount;

    const bool external = object.isExternalizable();
    const QList<AmfObject::Member> &sealed = object.sealedMembers();
    // Two objects may share traits only if class, kind and sealed member names all agree, in the
    // same order, so all of them go into the key. Dynamic members are left out because their names
    // are written with each object.
    QString key = object.className();
    key += external ? u"|e"_s : object.isDynamic() ? u"|d"_s : u"|s"_s;
    if (!external) {
        for (const AmfObject::Member &m : sealed) {
            key += u'|';
            key += m.name;
        }
    }
    // operator[] inserts 0 for a new key, so 0 means not seen yet. The reference is used only
    // before any member value is written; nested objects insert into the same hash and could move
    // its entries.
    int &traitsSlot = m_traits[key];
    if (traitsSlot) {
        // Low bits 01 mean an inline object with traits by reference: the second traits of the
        // context, index 1, gives 5.
        writeU29((quint32(traitsSlot - 1) << 2) | 0x01);
    } else {
        // The new key is already counted in the size, so this stores index + 1. The number is
        // taken before nested values are written, because the reader numbers the outer traits
        // first.
        traitsSlot = int(m_traits.size());
        if (external) {
            writeU29(0x07);
            writeAmf3String(object.className());
        } else {
            // The count sits above four flag bits: two sealed members on a dynamic object give 32
            // + 8 + 3 = 43.
            writeU29((quint32(sealed.size()) << 4) | (object.isDynamic() ? 0x08 : 0) | 0x03);
            writeAmf3String(object.className());
            for (const AmfObject::Member &m : sealed)
                writeAmf3String(m.name);
        }
    }

    if (external) {
        writeExternal(object);
        return;
    }
    // Values follow the order of the names in the traits, since a reader pairs them by position.
    for (const AmfObject::Member &m : sealed)
        writeAmf3(m.value);
    if (object.isDynamic()) {
        for (const AmfObject::Member &m : object.dynamicMembers()) {
            // An empty name would end the dynamic part early, so such a member is left out
            // together with its value.
            if (m.name.isEmpty())
                continue;
            writeAmf3String(m.name);
            writeAmf3(m.value);
        }
        m_out.append(char(0x01));
    }
}

// An externalizable class has no member list on the wire, so the reader must know each layout by
// class name. Field order and count here are the format itself.
void AmfEncoder::writeExternal(const AmfObject &object)
{
    const QString &name = object.className();
    if (name == AmfClassNames::ARRAY_COLLECTION) {
        writeAmf3(object.value(u"source"_s).toList());
        return;
    }
    if (name == AmfClassNames::OBJECT_PROXY) {
        writeAmf3(object.value(u"object"_s));
        return;
    }
    if (name == AmfClassNames::ACKNOWLEDGE_MESSAGE_COMPACT) {
        // The layout the servers use: abstract-message flags and values
        // (ids as 16 raw bytes where they are UUIDs), then the asynchronous
        // part (the correlation id), then the acknowledge part (no fields).
        const QVariant body = object.value(u"body"_s);
        const QString clientId = object.text(u"clientId"_s);
        const QString destination = object.text(u"destination"_s);
        const QVariantMap headers = AmfObject::fromVariant(object.value(u"headers"_s)).toVariantMap();
        const QString messageId = object.text(u"messageId"_s);
        const QVariant timestamp = object.value(u"timestamp"_s);
        const QVariant timeToLive = object.value(u"timeToLive"_s);
        const QByteArray clientIdBytes = uuidBytes(clientId);
        const QByteArray messageIdBytes = uuidBytes(messageId);

        // An id goes out in one of two ways: as text, flagged in the first byte, or as 16 raw
        // bytes, flagged in the second. An empty id sets neither flag.
        quint8 first = 0;
        if (!body.isNull())
            first |= 0x01;
        if (!clientId.isEmpty() && clientIdBytes.isEmpty())
            first |= 0x02;
        if (!destination.isEmpty())
            first |= 0x04;
        if (!headers.isEmpty())
            first |= 0x08;
        if (!messageId.isEmpty() && messageIdBytes.isEmpty())
            first |= 0x10;
        if (timestamp.toLongLong() != 0)
            first |= 0x20;
        if (timeToLive.toLongLong() != 0)
            first |= 0x40;
        quint8 second = 0;
        if (!clientIdBytes.isEmpty())
            second |= 0x01;
        if (!messageIdBytes.isEmpty())
            second |= 0x02;
        // The high bit announces a second flag byte. A message with a body and two UUID ids has
        // the flags 81 03, followed by the body, the client id and the message id.
        if (second)
            first |= 0x80;
        writeUInt8(first);
        if (second)
            writeUInt8(second);
        // Values must follow the order of the flag bits, as nothing but the flags tells a reader
        // which fields are present.
        if (first & 0x01)
            writeAmf3(body);
        if (first & 0x02)
            writeAmf3(clientId);
        if (first & 0x04)
            writeAmf3(destination);
        if (first & 0x08)
            writeAmf3(headers);
        if (first & 0x10)
            writeAmf3(messageId);
        // The cast to double keeps small numbers from going out as AMF3 integers.
        if (first & 0x20)
            writeAmf3(QVariant(double(timestamp.toLongLong())));
        if (first & 0x40)
            writeAmf3(QVariant(double(timeToLive.toLongLong())));
        if (second & 0x01)
            writeAmf3(clientIdBytes);
        if (second & 0x02)
            writeAmf3(messageIdBytes);

        const QString correlationId = object.text(u"correlationId"_s);
        const QByteArray correlationBytes = uuidBytes(correlationId);
        // This part has its own flag byte, which is written even when there is no correlation id.
        if (correlationId.isEmpty()) {
            writeUInt8(0);
        } else if (correlationBytes.isEmpty()) {
            writeUInt8(0x01);
            writeAmf3(correlationId);
        } else {
            writeUInt8(0x02);
            writeAmf3(correlationBytes);
        }
        writeUInt8(0); // acknowledge part: nothing of its own
        return;
    }
    // Any other externalizable class: its members in order, which is how our
    // own decoder could never read it back; callers must not make such objects.
    for (const AmfObject::Member &m : object.sealedMembers())
        writeAmf3(m.value);
}

void AmfEncoder::writeAmf0ShortString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Length and bytes are cut at the same limit of 65535, so the prefix always matches what
    // follows.
    writeUInt16(quint16(qMin<qsizetype>(utf8.size(), 0xFFFF)));
    m_out.append(utf8.left(0xFFFF));
}

void AmfEncoder::writeAmf0(const QVariant &value)
{
    const int id = value.metaType().id();
    if (!value.isValid() || id == QMetaType::Nullptr) {
        writeUInt8(0x05);
        return;
    }
    switch (id) {
    case QMetaType::Bool:
        writeUInt8(0x01);
        writeUInt8(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writeUInt8(0x00);
        writeDouble(value.toDouble());
        return;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        if (utf8.size() <= 0xFFFF) {
            writeUInt8(0x02);
            writeUInt16(quint16(utf8.size()));
        } else {
            // The short form has a 16-bit length, so from 65536 bytes on the long string marker
            // with a 32-bit length is used.
            writeUInt8(0x0C);
            writeUInt32(quint32(utf8.size()));
        }
        m_out.append(utf8);
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        writeUInt8(0x0A);
        writeUInt32(quint32(list.size()));
        // Each element chooses its own encoding, so one list can hold native AMF0 values next to
        // elements that switch to AMF3.
        for (const QVariant &v : list)
            writeAmf0(v);
        return;
    }
    default:
        break;
    }
    if (isIntegral(id)) {
        writeUInt8(0x00);
        // AMF0 has a single number type; integers beyond 2^53 are rounded.
        writeDouble(value.toDouble());
        return;
    }
    writeUInt8(0x11);
    // The reader starts each switched value with empty tables, so an index from an earlier value
    // would point to nothing there.
    resetAmf3References();
    writeAmf3(value);
}

void AmfEncoder::resetAmf3References()
{
    // Strings and traits are cleared together because they belong to the same AMF3 context.
    m_strings.clear();
    m_traits.clear();
    m_objectCount = 0;
}

QByteArray AmfEncoder::encodeAmf3(const QVariant &value)
{
    AmfEncoder encoder;
    encoder.writeAmf3(value);
    return encoder.takeData();
}

} // namespace qtx
