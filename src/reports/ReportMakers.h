#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qtx {

class Database;
class ReportBase;

// A maker of one kind of document for an audit: a new generator, or nothing
// when the audit has none.
using ReportMaker = std::function<std::unique_ptr<ReportBase>(Database &, const QString &auditNumber)>;

// What the screens that make documents are handed by the composition root
// (CustomReportUtil's selections in the application): the audit report,
// made after scoring and grading, and the non-conformity form. A screen
// without a maker says the step is not available.
struct ReportMakers {
    ReportMaker auditReport;
    ReportMaker ncForm;
};

} // namespace qtx
