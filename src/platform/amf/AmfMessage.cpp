/*
 * Builds the messaging objects of a remoting exchange and converts them to and from the AMF object
 * form. The factory functions fill an AmfMessage with a fresh id, and an answer is derived from
 * the request it belongs to. Going out, toAmfObject() writes the common members first and those of
 * the kind last; coming in, fromVariant() picks the kind by class alias and reads the members back
 * by name. Empty texts and missing members are treated alike, so a message needs no separate flags
 * for what was absent.
 */
#include "platform/amf/AmfMessage.h"

#include "platform/amf/AmfClassNames.h"

#include <QUuid>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Optional ids and the source travel as null instead of an empty string. Reading them back through
// text() gives an empty string again, so the difference exists only in the AMF object.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant headersObject(const QVariantMap &headers)
{
    return AmfObject::fromVariantMap(headers).toVariant();
}

QString nameOf(QLatin1StringView alias)
{
    return alias;
}

// A time in milliseconds from the network: not a number counts as none, and
// what lies beyond the integer range is held at its end, since converting it
// would be undefined.
qint64 number(const QVariant &v)
{
    // A null or unconvertible variant gives 0 here, so a missing timestamp or time to live reads
    // as 0.
    const double value = v.toDouble();
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double while the largest qint64, 2^63 - 1, is not. Hence the upper test
    // includes the limit, and the lower one excludes it because -2^63 is itself a valid qint64.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace

QString AmfMessage::newMessageId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString AmfMessage::className(Kind kind)
{
    switch (kind) {
    case Kind::Remoting:
        return nameOf(AmfClassNames::REMOTING_MESSAGE);
    case Kind::Command:
        return nameOf(AmfClassNames::COMMAND_MESSAGE);
    case Kind::Acknowledge:
        return nameOf(AmfClassNames::ACKNOWLEDGE_MESSAGE);
    case Kind::Error:
        return nameOf(AmfClassNames::ERROR_MESSAGE);
    case Kind::Async:
        return nameOf(AmfClassNames::ASYNC_MESSAGE);
    case Kind::Unknown:
        break;
    }
    // Unknown has no alias; an object built with this empty name counts as anonymous.
    return {};
}

AmfMessage AmfMessage::remoting(
    const QString &destination, const QString &operation, const QVariantList &arguments)
{
    AmfMessage m;
    m.kind = Kind::Remoting;
    m.messageId = newMessageId();
    m.destination = destination;
    m.operation = operation;
    m.body = arguments;
    return m;
}

AmfMessage AmfMessage::command(int operation, const QVariant &body)
{
    AmfMessage m;
    m.kind = Kind::Command;
    m.messageId = newMessageId();
    m.commandOperation = operation;
    // A command without a body carries an empty dynamic object instead of null. Only an invalid
    // variant is replaced; any valid one is kept as given.
    m.body = body.isValid() ? body : QVariant::fromValue(AmfObject::fromVariantMap({}));
    return m;
}

AmfMessage AmfMessage::acknowledge(const AmfMessage &request, const QVariant &body)
{
    AmfMessage m;
    m.kind = Kind::Acknowledge;
    m.messageId = newMessageId();
    // The answer gets an id of its own and names the request's id here, which lets the receiver
    // match it to the call.
    m.correlationId = request.messageId;
    m.clientId = request.clientId;
    m.destination = request.destination;
    m.body = body;
    return m;
}

AmfMessage AmfMessage::error(const AmfMessage &request, const QString &faultCode, const QString &faultString,
    const QString &faultDetail)
{
    // A fault is addressed like an acknowledgement, with the same correlation, client id and
    // destination, but has no body. The kind has to be changed afterwards, since it decides both
    // the alias and the members written.
    AmfMessage m = acknowledge(request, {});
    m.kind = Kind::Error;
    m.faultCode = faultCode;
    m.faultString = faultString;
    m.faultDetail = faultDetail;
    return m;
}

AmfObject AmfMessage::toAmfObject() const
{
    // insert() appends new names, so the order of these calls becomes the order of the sealed
    // members.
    AmfObject o(className(kind));
    o.insert(u"body"_s, body);
    o.insert(u"clientId"_s, textOrNull(clientId));
    // A call answers nothing, so its object has no such member at all, not even a null one.
    if (kind != Kind::Remoting)
        o.insert(u"correlationId"_s, textOrNull(correlationId));
    o.insert(u"destination"_s, destination);
    o.insert(u"headers"_s, headersObject(headers));
    o.insert(u"messageId"_s, messageId);
    // Both times go out as doubles, which hold whole milliseconds exactly up to 2^53; number()
    // turns them back into integers.
    o.insert(u"timestamp"_s, double(timestamp));
    o.insert(u"timeToLive"_s, double(timeToLive));
    switch (kind) {
    case Kind::Remoting:
        o.insert(u"operation"_s, operation);
        o.insert(u"source"_s, textOrNull(source));
        break;
    case Kind::Command:
        // The same member name holds a number for commands and a text for remoting calls, so
        // fromVariant() must know the kind before reading it.
        o.insert(u"operation"_s, commandOperation);
        break;
    case Kind::Error:
        o.insert(u"faultCode"_s, faultCode);
        o.insert(u"faultString"_s, faultString);
        o.insert(u"faultDetail"_s, faultDetail);
        o.insert(u"rootCause"_s, rootCause);
        o.insert(u"extendedData"_s, extendedData);
        break;
    default:
        break;
    }
    return o;
}

AmfObject AmfMessage::toCompactAmfObject() const
{
    if (kind != Kind::Acknowledge)
        return toAmfObject();
    // The members stay those of the full form; only the alias and the externalizable flag differ.
    AmfObject o = toAmfObject();
    o.setClassName(nameOf(AmfClassNames::ACKNOWLEDGE_MESSAGE_COMPACT));
    o.setExternalizable(true);
    return o;
}

std::optional<AmfMessage> AmfMessage::fromVariant(const QVariant &value)
{
    // The type must match exactly: a plain map is refused here, although AmfObject::fromVariant()
    // would convert one. An object whose alias is none of those tested below also yields nothing.
    if (value.metaType() != QMetaType::fromType<AmfObject>())
        return std::nullopt;
    const AmfObject o = value.value<AmfObject>();
    const QString &name = o.className();
    AmfMessage m;
    if (name == AmfClassNames::REMOTING_MESSAGE)
        m.kind = Kind::Remoting;
    else if (name == AmfClassNames::COMMAND_MESSAGE)
        m.kind = Kind::Command;
    else if (name == AmfClassNames::ACKNOWLEDGE_MESSAGE)
        m.kind = Kind::Acknowledge;
    else if (name == AmfClassNames::ERROR_MESSAGE)
        m.kind = Kind::Error;
    else if (name == AmfClassNames::ASYNC_MESSAGE)
        m.kind = Kind::Async;
    else
        return std::nullopt;

    m.body = o.value(u"body"_s);
    m.messageId = o.text(u"messageId"_s);
    m.clientId = o.text(u"clientId"_s);
    m.correlationId = o.text(u"correlationId"_s);
    m.destination = o.text(u"destination"_s);
    // Headers may arrive as an object or as a map, and anything else leaves the header map empty.
    m.headers = AmfObject::fromVariant(o.value(u"headers"_s)).toVariantMap();
    m.timestamp = number(o.value(u"timestamp"_s));
    m.timeToLive = number(o.value(u"timeToLive"_s));
    if (m.kind == Kind::Remoting) {
        m.operation = o.text(u"operation"_s);
        m.source = o.text(u"source"_s);
    } else if (m.kind == Kind::Command) {
        // A missing or non-numeric operation becomes 0, which is none of the COMMAND_* values.
        m.commandOperation = o.value(u"operation"_s).toInt();
    } else if (m.kind == Kind::Error) {
        m.faultCode = o.text(u"faultCode"_s);
        m.faultString = o.text(u"faultString"_s);
        m.faultDetail = o.text(u"faultDetail"_s);
        m.rootCause = o.value(u"rootCause"_s);
        m.extendedData = o.value(u"extendedData"_s);
    }
    return m;
}

} // namespace qtx
