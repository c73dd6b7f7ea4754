#pragma once

#include <QByteArray>

namespace qtx::test {

// Bytes written as hex pairs, blanks allowed between them ("0A 00 01"), the
// way wire encodings are spelt out in tests.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace qtx::test
