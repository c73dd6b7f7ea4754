#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qtx {

class Database;
class ReportBase;

// A maker of one kind of document for an audit: a new generator, or nothing
// when the audit has none. The composition root hands screens the real
// selections of CustomReportUtil; a screen without a maker says the step is
// not available.
using ReportMaker = std::function<std::unique_ptr<ReportBase>(Database &, const QString &auditNumber)>;

} // namespace qtx
