/*
 * Writes and reads the envelope around the messages: version, counted headers, counted bodies, all
 * in one fixed sequence. encode() and decode() must keep the same field order, as nothing in the
 * data names the fields. Decoding gives a whole packet or none.
 */
#include "platform/amf/AmfPacket.h"

#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Each value gets an encoder of its own, for two reasons: its size must be known before the length
// field is written, and its references must not point into an earlier value. decode() resets its
// references to match.
QByteArray encodeValue(const QVariant &value)
{
    AmfEncoder encoder;
    encoder.writeAmf0(value);
    return encoder.takeData();
}
} // namespace

QByteArray AmfPacket::encode() const
{
    AmfEncoder out;
    out.writeUInt16(version);
    out.writeUInt16(quint16(headers.size()));
    for (const Header &h : headers) {
        const QByteArray value = encodeValue(h.value);
        out.writeAmf0ShortString(h.name);
        out.writeUInt8(h.mustUnderstand ? 1 : 0);
        // Counts the bytes of the encoded value alone, without the name and the flag before it.
        out.writeUInt32(quint32(value.size()));
        out.writeRaw(value);
    }
    out.writeUInt16(quint16(bodies.size()));
    for (const Body &b : bodies) {
        const QByteArray value = encodeValue(b.value);
        out.writeAmf0ShortString(b.targetUri);
        out.writeAmf0ShortString(b.responseUri);
        out.writeUInt32(quint32(value.size()));
        out.writeRaw(value);
    }
    return out.takeData();
}

std::optional<AmfPacket> AmfPacket::decode(const QByteArray &data, QString *error)
{
    AmfDecoder in(data);
    AmfPacket packet;
    // The decoder's own error text takes precedence. The fallback is used only when the reads
    // succeeded but their content is refused, which is why failed reads pass an empty one.
    auto failed = [&](const QString &fallback) -> std::optional<AmfPacket> {
        if (error)
            *error = in.hasError() ? in.errorString() : fallback;
        return std::nullopt;
    };

    const auto version = in.readUInt16();
    if (!version)
        return failed({});
    // Only 0 and 3 are accepted; a packet starting with 1 fails as "unknown packet version 1".
    if (*version != 0 && *version != AMF3_VERSION)
        return failed(u"unknown packet version %1"_s.arg(*version));
    packet.version = *version;

    const auto headerCount = in.readUInt16();
    if (!headerCount)
        return failed({});
    for (int i = 0; i < *headerCount; ++i) {
        Header h;
        const auto name = in.readAmf0ShortString();
        const auto must = in.readUInt8();
        // Read to get past the field; the value's own encoding decides where it ends.
        const auto length = in.readUInt32();
        // Must come before each value, since reference indexes count from the start of that value.
        in.resetReferences();
        const auto value = in.readAmf0();
        if (!name || !must || !length || !value)
            return failed({});
        h.name = *name;
        h.mustUnderstand = *must != 0;
        h.value = *value;
        packet.headers.append(h);
    }

    const auto bodyCount = in.readUInt16();
    if (!bodyCount)
        return failed({});
    for (int i = 0; i < *bodyCount; ++i) {
        Body b;
        const auto target = in.readAmf0ShortString();
        const auto response = in.readAmf0ShortString();
        const auto length = in.readUInt32(); // may be -1 ("unknown"): the value is self-delimiting
        in.resetReferences();
        const auto value = in.readAmf0();
        if (!target || !response || !length || !value)
            return failed({});
        b.targetUri = *target;
        b.responseUri = *response;
        b.value = *value;
        packet.bodies.append(b);
    }
    // Leftover bytes mean that the counts and the data disagree, so the packet is refused even
    // though each body could be read.
    if (!in.atEnd())
        return failed(u"%1 bytes left after the last body"_s.arg(in.bytesLeft()));
    return packet;
}

} // namespace qtx
