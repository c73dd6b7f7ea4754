#include "database/AuditSqlFragments.h"

using namespace Qt::StringLiterals;

namespace qtx {

// Texts of an audit follow the language of its facility customer: the
// translation row of the item whose LOCALE is one of the locales the customer's
// language type names. A NULL language type names none, so the table's own text
// is shown.
//
// The translation views ("_vw") are the untranslated table (LOCALE NULL) and its
// "_tl" table of translations put together. These reads join the "_tl" table,
// and count untranslated items in the table itself: the same rows the views
// give, found through the tables' keys. Joined as a view, the whole view would
// be built on every read, so a question list would take time in proportion to
// every question and translation on the device.
QString AuditSqlFragments::translationLocales(const QString &customerAlias)
{
    return uR"((SELECT lrc.RV_ABBREVIATION FROM norvan_ref_codes lrc
        WHERE lrc.RV_DOMAIN = 'LANGUAGE TYPE' AND lrc.RV_LOW_VALUE = %1.LANGUAGE_TYPE))"_s.arg(customerAlias);
}

QString AuditSqlFragments::customerThroughFacility(const QString &auditAlias)
{
    return uR"( JOIN nv_facility fac ON fac.CUS_CODE = %1.FACILITY_CODE
    JOIN customers cus ON cus.SEQ = fac.CUS_SEQ)"_s.arg(auditAlias);
}

} // namespace qtx
