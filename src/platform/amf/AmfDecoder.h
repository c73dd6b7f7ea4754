#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qtx {

class AmfObject;

// Reads AMF0 and AMF3 values from a byte buffer. Every malformed or truncated
// input ends in a decode error (hasError(), errorString()), never in a crash or
// an endless loop: lengths are checked against the bytes left, references
// against their tables, and nesting is bounded.
//
// The reference tables of AMF3 (strings, objects, traits) live as long as the
// decoder or until resetAmf3References(); an AMF0 value that switches to AMF3
// starts with fresh tables, as the players and servers do.
class AmfDecoder
{
public:
    static constexpr int MAX_DEPTH = 128;

    explicit AmfDecoder(QByteArray data);

    // One value of either encoding; nothing after an error.
    [[nodiscard]] std::optional<QVariant> readAmf3();
    [[nodiscard]] std::optional<QVariant> readAmf0();

    // Raw pieces of the AMF0 packet framing.
    [[nodiscard]] std::optional<quint8> readUInt8();
    [[nodiscard]] std::optional<quint16> readUInt16();
    [[nodiscard]] std::optional<quint32> readUInt32();
    [[nodiscard]] std::optional<QString> readAmf0ShortString();

    void resetAmf3References();
    // Clears the AMF0 and AMF3 tables: each packet header and body is read afresh.
    void resetReferences();

    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }
    [[nodiscard]] qsizetype position() const { return m_pos; }
    [[nodiscard]] qsizetype bytesLeft() const { return m_data.size() - m_pos; }
    [[nodiscard]] bool hasError() const { return !m_error.isEmpty(); }
    [[nodiscard]] const QString &errorString() const { return m_error; }

    // Decodes a whole buffer holding one AMF3 value; nothing (and the reason)
    // when it is malformed or bytes are left over.
    [[nodiscard]] static std::optional<QVariant> decodeAmf3(const QByteArray &data, QString *error = nullptr);

private:
    struct Traits {
        QString className;
        QStringList members;
        bool dynamic = false;
        bool externalizable = false;
    };

    QByteArray m_data;
    qsizetype m_pos = 0;
    QString m_error;
    int m_depth = 0;
    QStringList m_strings;
    QList<QVariant> m_objects;
    QList<Traits> m_traits;
    QList<QVariant> m_amf0Objects;

    // The readers below throw a private failure type that the public entry
    // points catch; nothing escapes this class.
    [[noreturn]] void fail(const QString &reason) const;
    void need(qsizetype bytes) const;
    quint8 u8();
    quint16 u16();
    quint32 u32();
    double readDouble();
    quint32 readU29();
    QString readUtf8(qsizetype length);
    QString readAmf3String();
    // True, with the value in `referenced`, when the header refers back into the object table.
    bool isObjectReference(quint32 header, QVariant &referenced) const;
    QVariant readAmf3Value();
    QVariant readAmf3Date();
    QVariant readAmf3Array();
    QVariant readAmf3Object();
    QVariant readAmf3ByteArray();
    QVariant readAmf3Xml();
    QVariant readAmf3Vector(quint8 marker);
    QVariant readAmf3Dictionary();
    QVariant readExternal(const Traits &traits, int objectIndex);
    QVariant readCompactMessage(const QString &alias);
    QList<quint8> readFlags();
    QVariant readAmf0Value();
    QVariant readAmf0Properties(AmfObject &object);
    template <typename F>
    auto guarded(F &&f) -> std::optional<decltype(f())>;
};

} // namespace qtx
