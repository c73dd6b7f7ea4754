#pragma once

#include <QString>

namespace qtx {

class Database;

// The length a text column declares in the live database ("VARCHAR2(240)"
// gives 240), so a field stops where the server would refuse the upload.
// 0 for a column without one (CLOB, NUMBER) or that does not exist.
class ColumnLength
{
public:
    [[nodiscard]] static int declared(Database &db, const QString &table, const QString &column);
};

} // namespace qtx
