#pragma once

#include "reports/ReportBase.h"

#include <QString>

#include <memory>

namespace qtx {

class Database;

// Chooses an audit's report by its type: the client programmes with layouts
// of their own get theirs, every other audit (and one whose row cannot be
// read) the default facility report. Each call makes a new object.
class CustomReportUtil
{
public:
    CustomReportUtil() = delete;

    [[nodiscard]] static std::unique_ptr<ReportBase> getCustomReportInstance(
        Database &database, const QString &auditNumber);
    // The bytes of the audit's report as the selection makes it; empty, and
    // why in `error`, when it cannot be made. The score/grade/report client's builder.
    [[nodiscard]] static QByteArray makeReport(
        Database &database, const QString &auditNumber, QString *error);
    // A new non-conformity form generator for an audit that has a row, whatever
    // its type; nothing for one that has none or cannot be read.
    [[nodiscard]] static std::unique_ptr<ReportBase> getNCFormInstance(
        Database &database, const QString &auditNumber);

    static const QString GET_AUDIT_TYPE;
};

} // namespace qtx
