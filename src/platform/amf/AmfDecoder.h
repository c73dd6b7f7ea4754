#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qtx {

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

    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }
    [[nodiscard]] qsizetype position() const { return m_pos; }
    [[nodiscard]] qsizetype bytesLeft() const { return m_data.size() - m_pos; }
    [[nodiscard]] bool hasError() const { return !m_error.isEmpty(); }
    [[nodiscard]] const QString &errorString() const { return m_error; }

    // Decodes a whole buffer holding one AMF3 value; nothing (and the reason)
    // when it is malformed or bytes are left over.
    [[nodiscard]] static std::optional<QVariant> decodeAmf3(const QByteArray &data, QString *error = nullptr);

private:
    friend class AmfDecoderPrivate;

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
};

} // namespace qtx
