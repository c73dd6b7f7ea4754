#pragma once

#include <QString>

namespace qtx {

class NorvanStringUtil
{
public:
    // Every occurrence of search replaced by replacement, both plain text. A null or empty
    // text gives a null QString; an empty search text leaves the text as it is.
    [[nodiscard]] static QString replaceAll(
        const QString &text, const QString &search, const QString &replacement);
};

} // namespace qtx
