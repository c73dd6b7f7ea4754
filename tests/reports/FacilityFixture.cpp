/*
 * Fills a test database with one audit and the rows it refers to, then lets a test add sections
 * and questions in chained calls. The constructor writes the template, both customers, the
 * facility, the state, the auditor, the visit and the audit, tied together by shared keys.
 * Sections and questions each have a template side, written once, and an audit side, written for
 * every copy.
 */
#include "FacilityFixture.h"

using namespace Qt::StringLiterals;

namespace qtx::test {

// The base class gets a fixed UTC time, so the fixture does not depend on the day or time zone of
// the run.
FacilityFixture::FacilityFixture(
    const QString &auditType, const QVariantMap &facility, const QVariantMap &audit)
    : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
{
    FixtureBuilder &b = builder();
    b.addTemplate(TEMPLATE, auditType);
    b.addCustomer(COMPANY_SEQ, QString(COMPANY), u"Acme Holdings"_s);
    b.addCustomer(FACILITY_SEQ, QString(FACILITY), u"Corner Store"_s);
    b.addFacility(QString(FACILITY), FACILITY_SEQ,
        FixtureBuilder::merged(
            {{u"ADDRESS_LINE1"_s, u"1 Main Street"_s}, {u"CITY"_s, u"Portland"_s}, {u"STATE_CODE"_s, u"OR"_s},
                {u"POSTAL_CODE"_s, u"97201"_s}, {u"PRIM_PH"_s, u"555-0100"_s}, {u"FAX"_s, u"555-0101"_s},
                {u"CONTACT_EMAIL_ADDRESS"_s, u"store@example.org"_s}},
            facility));
    b.insert(u"states"_s, {{u"CODE"_s, u"OR"_s}, {u"NAME"_s, u"Oregon"_s}, {u"ABBREV"_s, u"OR"_s}});
    // The number must equal the auditor number in the audit row below, which is how the audit
    // leads to this name.
    b.insert(u"employees"_s, {{u"EMP_NO"_s, u"E-7"_s}, {u"NAME"_s, u"Jane Doe"_s}});
    b.addVisit(QString(VISIT));
    b.addAudit(QString(AUDIT), QString(VISIT), QString(FACILITY), auditType,
        FixtureBuilder::merged({{u"CO_CODE"_s, QString(COMPANY)}, {u"AUDITOR_EMP_NO"_s, u"E-7"_s}}, audit));
    b.addPerform(QString(AUDIT), QString(VISIT), TEMPLATE);
}

FacilityFixture &FacilityFixture::section(int ats, const QString &name, int order,
    const QVariantMap &templateExtra, const QVariantMap &instanceExtra, int copy)
{
    // Further copies reuse the template section of copy 1. Asking for copy 2 alone would write an
    // audit section whose template section was not added here.
    if (copy == 1)
        builder().addSection(ats, TEMPLATE, name, order,
            FixtureBuilder::merged({{u"SCORE_APPLICABLE_FLG"_s, u"Y"_s}}, templateExtra));
    builder().addAuditSection(
        QString(AUDIT), ats, copy, {}, FixtureBuilder::merged({{u"SECTION_NAME"_s, name}}, instanceExtra));
    return *this;
}

FacilityFixture &FacilityFixture::question(int ats, int tq, const QString &number, const QString &text,
    int order, const QVariantMap &instanceExtra, int copy)
{
    if (copy == 1) {
        builder().addQuestion(tq, text, u"RADIO"_s);
        // The one number serves as the key of both the master question and the template question,
        // so each may be used once per fixture for copy 1.
        builder().addTemplateQuestion(tq, ats, tq, order, {{u"QUES_DSP_ID"_s, number}});
    }
    builder().addAuditQuestion(QString(AUDIT), ats, tq, copy, instanceExtra);
    return *this;
}

QString FacilityFixture::questionKey(int ats, int tq, int copy)
{
    return FixtureBuilder::questionKey(QString(AUDIT), ats, tq, copy);
}

} // namespace qtx::test
