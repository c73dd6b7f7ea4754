#pragma once

#include <QByteArray>
#include <QString>

namespace qtx {

// Base64 of RFC 4648, section 4, with the wire's decoding rules: characters
// outside the alphabet are skipped wherever they stand, and an "=" in the
// third or fourth place of a group ends decoding at once (so two padded texts
// joined decode to the first alone). Decoding never fails.
class Base64Encoder
{
public:
    [[nodiscard]] static QString encode(const QByteArray &bytes);
    [[nodiscard]] static QByteArray encodeToBytes(const QByteArray &bytes);
    [[nodiscard]] static QByteArray decode(QStringView text);
    [[nodiscard]] static QByteArray decode(const QByteArray &text);
    [[nodiscard]] static QString decodeToString(QStringView text);
};

} // namespace qtx
