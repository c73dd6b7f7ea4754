#pragma once

#include <QString>

namespace qtx {

// What a database failure's reason says about its cause, so the advice shown
// for it fits: a damaged file is not a full disk, and neither is a file
// another copy of the application holds.
class DatabaseFailure
{
public:
    enum class Kind { Damaged, StorageFull, NotWritable, InUse, Other };

    [[nodiscard]] static Kind kindOf(const QString &reason);
};

} // namespace qtx
