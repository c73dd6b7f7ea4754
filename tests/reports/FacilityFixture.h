#pragma once

#include "support/LiveFixture.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QVariantMap>

namespace qtx::test {

// One audit at one facility of one company, with its auditor and the
// company's primary contact, for the facility reports; sections and
// questions are added by their template keys.
class FacilityFixture : public LiveFixture
{
public:
    static constexpr int TEMPLATE = 1;
    static constexpr QLatin1StringView VISIT{"V-1"};
    static constexpr QLatin1StringView AUDIT{"A-1"};
    static constexpr QLatin1StringView FACILITY{"FAC-1"};
    static constexpr QLatin1StringView COMPANY{"CO-1"};
    static constexpr int COMPANY_SEQ = 10;
    static constexpr int FACILITY_SEQ = 11;

    // The audit of `auditType`; extra columns of the facility row and the audit row.
    explicit FacilityFixture(const QString &auditType = u"FOOD"_qs, const QVariantMap &facility = {},
        const QVariantMap &audit = {});

    // A template section and its audit section (copy 1 unless told).
    FacilityFixture &section(int ats, const QString &name, int order, const QVariantMap &templateExtra = {},
        const QVariantMap &instanceExtra = {}, int copy = 1);
    // A master question, its template question in section `ats` and its instance.
    FacilityFixture &question(int ats, int tq, const QString &number, const QString &text, int order,
        const QVariantMap &instanceExtra = {}, int copy = 1);

    [[nodiscard]] static QString questionKey(int ats, int tq, int copy = 1);
};

// The report a layout makes of the fixture's audit; empty, with a warning
// that names why, when it makes none.
template <typename Report>
[[nodiscard]] QByteArray reportOf(FacilityFixture &f)
{
    Report report(f.db());
    const QByteArray pdf = report.generateReport(QString(FacilityFixture::AUDIT));
    if (pdf.isEmpty())
        qWarning("no report: %s", qPrintable(report.errorString()));
    return pdf;
}

} // namespace qtx::test
