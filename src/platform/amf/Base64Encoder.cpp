/*
 * Converts between bytes and Base64 text in the standard alphabet. Encoding pads to full groups of
 * four characters, while decoding skips foreign characters such as line breaks and accepts text
 * without padding. Both text forms share one decoder template.
 */
#include "platform/amf/Base64Encoder.h"

#include <type_traits>

namespace qtx {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for characters outside the alphabet, -2 for the padding character.
struct DecodeTable {
    signed char values[256];
    constexpr DecodeTable()
        : values()
    {
        // Everything starts as foreign; the alphabet and the padding character then overwrite
        // their own entries.
        for (int i = 0; i < 256; ++i)
            values[i] = -1;
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<signed char>(i);
        values[static_cast<unsigned char>('=')] = -2;
    }
};
constexpr DecodeTable TABLE;

template <typename Char>
QByteArray decodeChars(const Char *text, qsizetype length)
{
    QByteArray out;
    out.reserve(length / 4 * 3 + 3);
    int sextets[4];
    int place = 0;
    for (qsizetype i = 0; i < length; ++i) {
        // Without the unsigned type, a char above 127 could be negative and index before the
        // table. UTF-16 units from 256 up have no entry and count as foreign.
        const auto code = static_cast<std::make_unsigned_t<Char>>(text[i]);
        const int v = code < 256 ? TABLE.values[code] : -1;
        if (v == -2) {
            // Padding ends the text in the third or fourth place; before
            // that it is as foreign as any other character.
            if (place >= 2)
                return out;
            continue;
        }
        if (v < 0)
            continue;
        // Each byte is written as soon as its bits are complete, so an unpadded end is not lost:
        // "TWE" has the values 19, 22, 4 and gives 77 and 97, "Ma". A single leftover character
        // holds only six bits and yields nothing.
        sextets[place++] = v;
        if (place == 2) {
            out.append(char((sextets[0] << 2) | (sextets[1] >> 4)));
        } else if (place == 3) {
            out.append(char(((sextets[1] & 0x0F) << 4) | (sextets[2] >> 2)));
        } else if (place == 4) {
            out.append(char(((sextets[2] & 0x03) << 6) | sextets[3]));
            place = 0;
        }
    }
    return out;
}

} // namespace

QByteArray Base64Encoder::encodeToBytes(const QByteArray &bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray out;
    // Rounds up to whole groups, so 4 bytes need (4 + 2) / 3 * 4 = 8 characters. The writes below
    // fill exactly this size.
    out.resize((n + 2) / 3 * 4);
    char *o = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes form 24 bits, cut into four sextets: 77, 97, 110 give 19, 22, 5, 46, which
        // is "TWFu".
        const quint32 group = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8) | in[i + 2];
        *o++ = ALPHABET[(group >> 18) & 0x3F];
        *o++ = ALPHABET[(group >> 12) & 0x3F];
        *o++ = ALPHABET[(group >> 6) & 0x3F];
        *o++ = ALPHABET[group & 0x3F];
    }
    // One byte left fills two characters, the second with its low bits zero: 77 gives 19 and 16,
    // "TQ==". With nothing left, no padding is written.
    if (n - i == 1) {
        *o++ = ALPHABET[in[i] >> 2];
        *o++ = ALPHABET[(in[i] & 0x03) << 4];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        *o++ = ALPHABET[in[i] >> 2];
        *o++ = ALPHABET[((in[i] & 0x03) << 4) | (in[i + 1] >> 4)];
        *o++ = ALPHABET[(in[i + 1] & 0x0F) << 2];
        *o++ = '=';
    }
    return out;
}

QString Base64Encoder::encode(const QByteArray &bytes)
{
    return QString::fromLatin1(encodeToBytes(bytes));
}

QByteArray Base64Encoder::decode(QStringView text)
{
    return decodeChars(text.utf16(), text.size());
}

QByteArray Base64Encoder::decode(const QByteArray &text)
{
    return decodeChars(text.constData(), text.size());
}

QString Base64Encoder::decodeToString(QStringView text)
{
    // The decoded bytes are taken as UTF-8; for binary content use decode(), since invalid
    // sequences do not survive the conversion.
    return QString::fromUtf8(decode(text));
}

} // namespace qtx
