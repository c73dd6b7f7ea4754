/*
 * Decodes AMF0 and AMF3 bytes into plain QVariants, AmfObject and AmfArray. The entry points run
 * the inner readers through guarded(), which turns a failure into an empty result plus an error
 * text that stops later reads. The inner readers share one position, one depth counter and the
 * reference tables, so values must be read in wire order and entered in the tables exactly as the
 * sender numbered them. An AMF0 stream can switch to AMF3 for a single value, which then starts
 * with empty AMF3 tables.
 */
#include "platform/amf/AmfDecoder.h"

#include "platform/amf/AmfArray.h"
#include "platform/amf/AmfClassNames.h"
#include "platform/amf/AmfObject.h"

#include <QDateTime>
#include <QVariantMap>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Thrown by fail() and caught in guarded(), so the inner readers may only be called from within
// guarded().
struct DecodeFailure {
    QString reason;
};

// Dates beyond this many milliseconds from the epoch are no dates a player
// or server can make; they would overflow the conversion.
constexpr double MAX_DATE_MS = 8.64e15;

// The two formats number their types differently: 0x05 is a double here but null in AMF0. A marker
// means nothing without knowing which format is being read.
enum Amf3Marker : quint8 {
    Undefined3 = 0x00,
    Null3 = 0x01,
    False3 = 0x02,
    True3 = 0x03,
    Integer3 = 0x04,
    Double3 = 0x05,
    String3 = 0x06,
    XmlDoc3 = 0x07,
    Date3 = 0x08,
    Array3 = 0x09,
    Object3 = 0x0A,
    Xml3 = 0x0B,
    ByteArray3 = 0x0C,
    VectorInt3 = 0x0D,
    VectorUInt3 = 0x0E,
    VectorDouble3 = 0x0F,
    VectorObject3 = 0x10,
    Dictionary3 = 0x11,
};

// The values 0x04 and 0x0E have no entry and end in the unknown-marker failure. ObjectEnd0 does
// too when it stands where a value is expected; only readAmf0Properties() accepts it.
enum Amf0Marker : quint8 {
    Number0 = 0x00,
    Boolean0 = 0x01,
    String0 = 0x02,
    Object0 = 0x03,
    Null0 = 0x05,
    Undefined0 = 0x06,
    Reference0 = 0x07,
    EcmaArray0 = 0x08,
    ObjectEnd0 = 0x09,
    StrictArray0 = 0x0A,
    Date0 = 0x0B,
    LongString0 = 0x0C,
    Unsupported0 = 0x0D,
    XmlDoc0 = 0x0F,
    TypedObject0 = 0x10,
    AvmPlus0 = 0x11,
};

// Sixteen bytes become upper-case hex in groups of 8, 4, 4, 4 and 12 digits: the bytes 00 to 0F
// give 00010203-0405-0607-0809-0A0B0C0D0E0F. Any other length gives undivided hex, and no bytes
// give an empty string.
QString uuidFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 16)
        return QString::fromLatin1(bytes.toHex().toUpper());
    const QByteArray hex = bytes.toHex().toUpper();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-'
        + hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QVariantMap headersFrom(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<AmfObject>())
        return value.value<AmfObject>().toVariantMap();
    return value.toMap();
}

} // namespace

AmfDecoder::AmfDecoder(QByteArray data)
    : m_data(std::move(data))
{ }

// Does not return, which readExternal() depends on by ending in this call without a return value.
void AmfDecoder::fail(const QString &reason) const
{
    throw DecodeFailure{reason};
}

// Must be called before the bytes are touched. It compares with what is left instead of adding to
// m_pos, so a huge length cannot overflow the sum. With 10 bytes and the position at 7, need(3)
// passes and need(4) fails.
void AmfDecoder::need(qsizetype bytes) const
{
    if (bytes < 0 || bytes > m_data.size() - m_pos)
        fail(u"truncated input at byte %1 (%2 more bytes needed)"_s.arg(m_pos).arg(bytes));
}

template <typename F>
auto AmfDecoder::guarded(F &&f) -> std::optional<decltype(f())>
{
    // The first error is final: later reads return nothing and leave the position and the error
    // text alone.
    if (hasError())
        return std::nullopt;
    try {
        return f();
    } catch (const DecodeFailure &failure) {
        m_error = failure.reason;
        // A throw skips the decrements of all the nested readers it leaves, so the depth is put
        // back to zero here.
        m_depth = 0;
        return std::nullopt;
    }
}

quint8 AmfDecoder::u8()
{
    need(1);
    return quint8(m_data.at(m_pos++));
}

// Big-endian, like the other fixed-width numbers: the bytes 01 02 give 258.
quint16 AmfDecoder::u16()
{
    need(2);
    const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
    m_pos += 2;
    return quint16((p[0] << 8) | p[1]);
}

quint32 AmfDecoder::u32()
{
    need(4);
    const auto *p = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
    m_pos += 4;
    // Widened before shifting, because a byte promoted to int and shifted by 24 could run into the
    // sign bit.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Collects the eight bytes into an integer, highest first, and copies its bits into the double.
// This gives the same value whatever the byte order of the machine.
double AmfDecoder::readDouble()
{
    need(8);
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | quint8(m_data.at(m_pos + i));
    m_pos += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Reads a number of up to 29 bits in one to four bytes. Each of the first three gives 7 bits, and
// its top bit says that another byte follows; a fourth gives all 8. So 05 is 5, 81 00 is 1 * 128 +
// 0 = 128, and four bytes FF give 0x1FFFFFFF.
quint32 AmfDecoder::readU29()
{
    quint32 value = 0;
    for (int i = 0; i < 3; ++i) {
        const quint8 b = u8();
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value;
    }
    return (value << 8) | u8();
}

// The length counts bytes, not characters.
QString AmfDecoder::readUtf8(qsizetype length)
{
    need(length);
    QString text = QString::fromUtf8(m_data.constData() + m_pos, length);
    m_pos += length;
    return text;
}

// A clear lowest bit marks a reference and the remaining bits are its index: header 6 means object
// 3. Header 7 announces a value written in place, with 3 left for the caller to interpret, usually
// as a length or count.
bool AmfDecoder::isObjectReference(quint32 header, QVariant &referenced) const
{
    if (header & 1)
        return false;
    const quint32 index = header >> 1;
    if (index >= quint32(m_objects.size()))
        fail(u"object reference %1 out of range"_s.arg(index));
    referenced = m_objects.at(index);
    return true;
}

QString AmfDecoder::readAmf3String()
{
    const quint32 header = readU29();
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= quint32(m_strings.size()))
            fail(u"string reference %1 out of range"_s.arg(index));
        return m_strings.at(index);
    }
    const QString text = readUtf8(header >> 1);
    // The format does not number empty strings. Entering one would shift every later string
    // reference.
    if (!text.isEmpty())
        m_strings.append(text);
    return text;
}

QVariant AmfDecoder::readAmf3Value()
{
    // Bounds the recursion, since each nested value takes stack. The matching decrement is reached
    // only on a normal return; guarded() covers the other case.
    if (++m_depth > MAX_DEPTH)
        fail(u"values nested deeper than %1"_s.arg(MAX_DEPTH));
    QVariant result;
    const quint8 marker = u8();
    switch (marker) {
    // Undefined and null both leave the result an invalid QVariant, so callers cannot tell them
    // apart.
    case Undefined3:
    case Null3:
        break;
    case False3:
        result = false;
        break;
    case True3:
        result = true;
        break;
    case Integer3: {
        const quint32 raw = readU29();
        // Bit 28 is the sign of the 29-bit integer. 0x1FFFFFFF has it set and becomes 536870911 -
        // 536870912 = -1; 0x0FFFFFFF does not and stays 268435455.
        result = int(raw & 0x10000000 ? qint32(raw) - 0x20000000 : qint32(raw));
        break;
    }
    case Double3:
        result = readDouble();
        break;
    case String3:
        result = readAmf3String();
        break;
    case XmlDoc3:
    case Xml3:
        result = readAmf3Xml();
        break;
    case Date3:
        result = readAmf3Date();
        break;
    case Array3:
        result = readAmf3Array();
        break;
    case Object3:
        result = readAmf3Object();
        break;
    case ByteArray3:
        result = readAmf3ByteArray();
        break;
    case VectorInt3:
    case VectorUInt3:
    case VectorDouble3:
    case VectorObject3:
        result = readAmf3Vector(marker);
        break;
    case Dictionary3:
        result = readAmf3Dictionary();
        break;
    default:
        fail(u"unknown AMF3 type marker 0x%1 at byte %2"_s.arg(marker, 2, 16, QLatin1Char('0'))
                 .arg(m_pos - 1));
    }
    --m_depth;
    return result;
}

QVariant AmfDecoder::readAmf3Date()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const double ms = readDouble();
    // Checked before the cast, as converting a NaN or an oversized double to an integer is
    // undefined. NaN passes the comparison with the limit, so isfinite() has to catch it.
    if (!std::isfinite(ms) || std::fabs(ms) > MAX_DATE_MS)
        fail(u"date out of range"_s);
    const QVariant date = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
    m_objects.append(date);
    return date;
}

QVariant AmfDecoder::readAmf3ByteArray()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const qsizetype length = header >> 1;
    need(length);
    const QVariant bytes = m_data.mid(m_pos, length);
    m_pos += length;
    m_objects.append(bytes);
    return bytes;
}

QVariant AmfDecoder::readAmf3Xml()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const QVariant text = readUtf8(header >> 1);
    // XML text is numbered among the objects, not the strings, although the caller receives a
    // plain string.
    m_objects.append(text);
    return text;
}

QVariant AmfDecoder::readAmf3Array()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const quint32 denseCount = header >> 1;
    const int index = int(m_objects.size());
    // The slot is taken before the elements are read, because the sender numbers an array ahead of
    // what it contains. A reference back to the array from inside itself gets this empty list.
    m_objects.append(QVariant(QVariantList{}));

    AmfArray array;
    // The keyed entries come first and end with an empty key, which is present even when there are
    // no keyed entries.
    for (;;) {
        const QString key = readAmf3String();
        if (key.isEmpty())
            break;
        array.associative.append({key, readAmf3Value()});
    }
    // Every element takes at least one byte, so a count beyond the input is a lie.
    need(denseCount);
    array.dense.reserve(denseCount);
    for (quint32 i = 0; i < denseCount; ++i)
        array.dense.append(readAmf3Value());

    const QVariant result = array.associative.isEmpty() ? QVariant(array.dense) : QVariant::fromValue(array);
    // Stored by index, as reading the elements may have grown the table in the meantime.
    m_objects[index] = result;
    return result;
}

QVariant AmfDecoder::readAmf3Object()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;

    Traits traits;
    // Bit 1 tells whether the class description is written in place. If not, the rest is an index:
    // header 5 refers to traits 1. If so, bit 2 means externalizable, bit 3 dynamic, and the rest
    // counts the members: header 0x23 is a plain class with 2 members.
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= quint32(m_traits.size()))
            fail(u"traits reference %1 out of range"_s.arg(index));
        traits = m_traits.at(index);
    } else {
        traits.externalizable = header & 4;
        traits.dynamic = header & 8;
        const quint32 memberCount = header >> 4;
        traits.className = readAmf3String();
        // Each name takes at least one byte, so an absurd count fails here before memory is
        // reserved for it.
        need(memberCount);
        traits.members.reserve(memberCount);
        for (quint32 i = 0; i < memberCount; ++i)
            traits.members.append(readAmf3String());
        // Entered before the member values are read, so that a nested object of the same class can
        // already refer to these traits.
        m_traits.append(traits);
    }

    const int index = int(m_objects.size());
    // A reference back to this object while it is still being read gets the
    // object as far as it is known: cycles cannot be held in plain values.
    m_objects.append(QVariant::fromValue(AmfObject(traits.className)));

    if (traits.externalizable) {
        QVariant external = readExternal(traits, index);
        // Replaces the placeholder with the unwrapped value, so later references get what this
        // call returns and not the wrapper.
        m_objects[index] = external;
        return external;
    }

    AmfObject object(traits.className);
    object.setDynamic(traits.dynamic);
    // The values stand on the wire without names, in the order of the traits' members.
    for (const QString &name : std::as_const(traits.members))
        object.insert(name, readAmf3Value());
    if (traits.dynamic) {
        for (;;) {
            const QString key = readAmf3String();
            if (key.isEmpty())
                break;
            object.insertDynamic(key, readAmf3Value());
        }
    }
    const QVariant result = QVariant::fromValue(object);
    m_objects[index] = result;
    return result;
}

QVariant AmfDecoder::readExternal(const Traits &traits, int objectIndex)
{
    Q_UNUSED(objectIndex);
    const QString &name = traits.className;
    if (name == AmfClassNames::ARRAY_COLLECTION) {
        // The collection is only a wrapper: callers want its source list.
        const QVariant source = readAmf3Value();
        // Only the dense part is passed on; keyed entries of the source array are dropped.
        if (source.metaType() == QMetaType::fromType<AmfArray>())
            return QVariant(source.value<AmfArray>().dense);
        // A collection without a source becomes an empty list, so callers still receive a list.
        if (source.isNull())
            return QVariant(QVariantList{});
        return source;
    }
    if (name == AmfClassNames::OBJECT_PROXY)
        return readAmf3Value();
    if (name == AmfClassNames::ACKNOWLEDGE_MESSAGE_COMPACT || name == AmfClassNames::ASYNC_MESSAGE_COMPACT
        || name == AmfClassNames::COMMAND_MESSAGE_COMPACT)
        return readCompactMessage(name);
    // The length of an unknown external form cannot be known: stop cleanly.
    fail(u"cannot read externalizable class \"%1\""_s.arg(name));
}

// The top bit of each byte announces another one: 81 02 gives two entries, the first with its top
// bit still set. At the end of the input the list stops without an error.
QList<quint8> AmfDecoder::readFlags()
{
    QList<quint8> flags;
    quint8 b = 0;
    do {
        b = u8();
        flags.append(b);
    } while ((b & 0x80) && !atEnd());
    return flags;
}

// The message comes in parts, each with all its flag bytes first and then a value for each set
// bit, lowest bit first. The abstract part and the asynchronous part are common to the three
// aliases; acknowledge and command messages add one more. The result is an AmfObject under the
// long class name, so callers need not know the compact form.
QVariant AmfDecoder::readCompactMessage(const QString &alias)
{
    AmfObject message;
    // Reads and drops the values announced by bits this reader has no field for; otherwise the
    // next field would be read from the wrong position. With flags 0x0C and a reserved position of
    // 2, bits 2 and 3 are set and two values are skipped.
    auto skipReserved = [this](quint8 flags, int reservedPosition) {
        if ((flags >> reservedPosition) == 0)
            return;
        for (int bit = reservedPosition; bit < 6; ++bit) {
            if ((flags >> bit) & 1)
                readAmf3Value();
        }
    };

    // The abstract message's part.
    QVariant body, clientId, destination, headers, messageId, timestamp, timeToLive;
    const QList<quint8> base = readFlags();
    for (int i = 0; i < base.size(); ++i) {
        const quint8 flags = base.at(i);
        int reserved = 0;
        if (i == 0) {
            if (flags & 0x01)
                body = readAmf3Value();
            if (flags & 0x02)
                clientId = readAmf3Value();
            if (flags & 0x04)
                destination = readAmf3Value();
            if (flags & 0x08)
                headers = readAmf3Value();
            if (flags & 0x10)
                messageId = readAmf3Value();
            if (flags & 0x20)
                timestamp = readAmf3Value();
            if (flags & 0x40)
                timeToLive = readAmf3Value();
            reserved = 7;
        } else if (i == 1) {
            // Here the ids come as raw bytes. They overwrite what the first flag byte may have
            // supplied.
            if (flags & 0x01)
                clientId = uuidFromBytes(readAmf3Value().toByteArray());
            if (flags & 0x02)
                messageId = uuidFromBytes(readAmf3Value().toByteArray());
            reserved = 2;
        }
        // Has to run after the known fields of the same byte, as the reserved values follow them
        // on the wire.
        skipReserved(flags, reserved);
    }

    // The asynchronous message's part.
    QVariant correlationId;
    const QList<quint8> async = readFlags();
    for (int i = 0; i < async.size(); ++i) {
        const quint8 flags = async.at(i);
        int reserved = 0;
        if (i == 0) {
            if (flags & 0x01)
                correlationId = readAmf3Value();
            if (flags & 0x02)
                correlationId = uuidFromBytes(readAmf3Value().toByteArray());
            reserved = 2;
        }
        skipReserved(flags, reserved);
    }

    QVariant operation;
    if (alias == AmfClassNames::ACKNOWLEDGE_MESSAGE_COMPACT) {
        message.setClassName(QString(AmfClassNames::ACKNOWLEDGE_MESSAGE));
        // No field of this part is known, so skipping starts at bit 0.
        for (quint8 flags : readFlags())
            skipReserved(flags, 0);
    } else if (alias == AmfClassNames::COMMAND_MESSAGE_COMPACT) {
        message.setClassName(QString(AmfClassNames::COMMAND_MESSAGE));
        const QList<quint8> command = readFlags();
        for (int i = 0; i < command.size(); ++i) {
            int reserved = 0;
            if (i == 0) {
                if (command.at(i) & 0x01)
                    operation = readAmf3Value();
                reserved = 1;
            }
            skipReserved(command.at(i), reserved);
        }
    } else {
        message.setClassName(QString(AmfClassNames::ASYNC_MESSAGE));
    }

    // These members are inserted even if their flag was not set, so every compact message has
    // them, with a null value where nothing was sent. Only operation is left out when it is null.
    message.insert(u"body"_s, body);
    message.insert(u"clientId"_s, clientId);
    message.insert(u"correlationId"_s, correlationId);
    message.insert(u"destination"_s, destination);
    message.insert(u"headers"_s, QVariant(headersFrom(headers)));
    message.insert(u"messageId"_s, messageId);
    message.insert(u"timestamp"_s, timestamp);
    message.insert(u"timeToLive"_s, timeToLive);
    if (!operation.isNull())
        message.insert(u"operation"_s, operation);
    return QVariant::fromValue(message);
}

QVariant AmfDecoder::readAmf3Vector(quint8 marker)
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const quint32 count = header >> 1;
    u8(); // fixed-length flag: of no use to a reader
    const int index = int(m_objects.size());
    m_objects.append(QVariant(QVariantList{}));
    QVariantList items;
    // Numbers in a vector carry no type marker and have a fixed width, so the whole size is
    // checked before the list grows. Object vectors hold a type name followed by ordinary values
    // with markers.
    switch (marker) {
    case VectorInt3:
        need(qsizetype(count) * 4);
        for (quint32 i = 0; i < count; ++i)
            items.append(qint32(u32()));
        break;
    case VectorUInt3:
        need(qsizetype(count) * 4);
        for (quint32 i = 0; i < count; ++i)
            items.append(u32());
        break;
    case VectorDouble3:
        need(qsizetype(count) * 8);
        for (quint32 i = 0; i < count; ++i)
            items.append(readDouble());
        break;
    default:
        readAmf3String(); // the element type name
        need(count);
        for (quint32 i = 0; i < count; ++i)
            items.append(readAmf3Value());
        break;
    }
    m_objects[index] = items;
    return items;
}

QVariant AmfDecoder::readAmf3Dictionary()
{
    const quint32 header = readU29();
    if (QVariant referenced; isObjectReference(header, referenced))
        return referenced;
    const quint32 count = header >> 1;
    u8(); // weak-keys flag
    const int index = int(m_objects.size());
    m_objects.append(QVariant::fromValue(AmfArray{}));
    // A key and a value take at least one byte each, hence twice the count.
    need(qsizetype(count) * 2);
    AmfArray dictionary;
    for (quint32 i = 0; i < count; ++i) {
        const QVariant key = readAmf3Value();
        // Keys may be of any type but are kept as text: the integer 5 becomes "5". Entries stay in
        // wire order, and an empty dictionary is still an AmfArray, not a list.
        dictionary.associative.append({key.toString(), readAmf3Value()});
    }
    const QVariant result = QVariant::fromValue(dictionary);
    m_objects[index] = result;
    return result;
}

QVariant AmfDecoder::readAmf0Properties(AmfObject &object)
{
    for (;;) {
        const QString name = readUtf8(u16());
        // An empty name ends the object only if the end marker follows, as in 00 00 09. Before any
        // other marker it is an ordinary property with an empty name.
        if (name.isEmpty() && m_pos < m_data.size() && quint8(m_data.at(m_pos)) == ObjectEnd0) {
            ++m_pos;
            break;
        }
        object.insertDynamic(name, readAmf0Value());
    }
    return QVariant::fromValue(object);
}

QVariant AmfDecoder::readAmf0Value()
{
    if (++m_depth > MAX_DEPTH)
        fail(u"values nested deeper than %1"_s.arg(MAX_DEPTH));
    QVariant result;
    const quint8 marker = u8();
    switch (marker) {
    case Number0:
        result = readDouble();
        break;
    case Boolean0:
        result = u8() != 0;
        break;
    case String0:
        result = readUtf8(u16());
        break;
    case LongString0:
    case XmlDoc0:
        result = readUtf8(u32());
        break;
    case Null0:
    case Undefined0:
    case Unsupported0:
        break;
    case Object0:
    case TypedObject0: {
        AmfObject object;
        if (marker == TypedObject0)
            object.setClassName(readUtf8(u16()));
        object.setDynamic(true);
        // AMF0 objects, keyed arrays and strict arrays share this table, separate from the AMF3
        // one. As there, the slot is taken before the contents are read, to keep the sender's
        // numbering.
        const int index = int(m_amf0Objects.size());
        m_amf0Objects.append(QVariant::fromValue(object));
        result = readAmf0Properties(object);
        m_amf0Objects[index] = result;
        break;
    }
    case EcmaArray0: {
        u32(); // the count is only a hint
        const int index = int(m_amf0Objects.size());
        m_amf0Objects.append(QVariant::fromValue(AmfArray{}));
        // Keyed arrays are laid out like object properties, so an AmfObject collects them and its
        // members are then copied into the array in order.
        AmfObject properties;
        readAmf0Properties(properties);
        AmfArray array;
        for (const AmfObject::Member &m : properties.dynamicMembers())
            array.associative.append({m.name, m.value});
        result = QVariant::fromValue(array);
        m_amf0Objects[index] = result;
        break;
    }
    case StrictArray0: {
        const quint32 count = u32();
        need(count);
        const int index = int(m_amf0Objects.size());
        m_amf0Objects.append(QVariant(QVariantList{}));
        QVariantList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.append(readAmf0Value());
        result = list;
        m_amf0Objects[index] = result;
        break;
    }
    case Reference0: {
        // Unlike in AMF3, the index is a plain 16-bit number without a flag bit.
        const quint16 index = u16();
        if (index >= m_amf0Objects.size())
            fail(u"AMF0 reference %1 out of range"_s.arg(index));
        result = m_amf0Objects.at(index);
        break;
    }
    case Date0: {
        const double ms = readDouble();
        u16(); // time zone: always written as 0, dates are UTC
        if (!std::isfinite(ms) || std::fabs(ms) > MAX_DATE_MS)
            fail(u"date out of range"_s);
        result = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
        break;
    }
    case AvmPlus0:
        // Indexes in an embedded AMF3 value count from its own start. The AMF0 table is kept, as
        // the surrounding values still refer to it.
        resetAmf3References();
        result = readAmf3Value();
        break;
    default:
        fail(u"unknown AMF0 type marker 0x%1 at byte %2"_s.arg(marker, 2, 16, QLatin1Char('0'))
                 .arg(m_pos - 1));
    }
    --m_depth;
    return result;
}

std::optional<QVariant> AmfDecoder::readAmf3()
{
    return guarded([this] { return readAmf3Value(); });
}

std::optional<QVariant> AmfDecoder::readAmf0()
{
    return guarded([this] { return readAmf0Value(); });
}

std::optional<quint8> AmfDecoder::readUInt8()
{
    return guarded([this] { return u8(); });
}

std::optional<quint16> AmfDecoder::readUInt16()
{
    return guarded([this] { return u16(); });
}

std::optional<quint32> AmfDecoder::readUInt32()
{
    return guarded([this] { return u32(); });
}

std::optional<QString> AmfDecoder::readAmf0ShortString()
{
    return guarded([this] { return readUtf8(u16()); });
}

void AmfDecoder::resetAmf3References()
{
    m_strings.clear();
    m_objects.clear();
    m_traits.clear();
}

// Clears the tables of both formats but leaves the position and any error, so it does not revive a
// decoder that has failed.
void AmfDecoder::resetReferences()
{
    resetAmf3References();
    m_amf0Objects.clear();
}

// Expects the data to hold exactly one value: bytes left over make the result empty even though
// the value itself was read. The error text may be omitted, and on success it is left untouched.
std::optional<QVariant> AmfDecoder::decodeAmf3(const QByteArray &data, QString *error)
{
    AmfDecoder decoder(data);
    std::optional<QVariant> value = decoder.readAmf3();
    if (value && !decoder.atEnd()) {
        if (error)
            *error = u"%1 bytes left after the value"_s.arg(decoder.bytesLeft());
        return std::nullopt;
    }
    if (!value && error)
        *error = decoder.errorString();
    return value;
}

} // namespace qtx
