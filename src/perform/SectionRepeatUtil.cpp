/*
 * Builds the transaction that repeats a section with all sections nested below it.
 * repeatTransaction() stores the audit number, looks up the parent and starts copySection(), which
 * adds the statements for one section and then calls itself for each nested one. The database is
 * only read here; the writes wait in the transaction, which repeatSection() hands to the feeder
 * list.
 */
#include "perform/SectionRepeatUtil.h"

#include "database/AuditKeys.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/TransactionList.h"
#include "perform/PerformAuditPrepper.h"

using namespace Qt::StringLiterals;

namespace qtx {

// The name is cut to the user column's length because it is written as the create and modify user
// of the copied questions.
SectionRepeatUtil::SectionRepeatUtil(Database &db, const QString &userName)
    : m_db(db)
    , m_user(userName.left(PerformAuditPrepper::USER_COLUMN_LENGTH))
{ }

// Looks in the audit held in m_auditNumber, which repeatTransaction() sets, so the result belongs
// to the audit of the last repeat.
int SectionRepeatUtil::copyNumberOf(const QString &sectionSeq) const
{
    const QList<QVariantMap> rows = m_db.executeQuery(AuditMasterSql::GET_OTHER_SECTIONS_FROM_TEMPLATE,
                                            {u":audit_no"_s, u":param"_s}, {m_auditNumber, sectionSeq})
                                        .toMaps();
    if (rows.isEmpty())
        return 2;
    QStringList keys;
    keys.reserve(rows.size());
    for (const QVariantMap &row : rows)
        keys.append(row.value(u"SEQ"_s).toString());
    return AuditKeys::nextCopyNumber(keys);
}

Transaction SectionRepeatUtil::repeatTransaction(
    const QString &sectionSeq, const QString &auditNumber, QString *newSectionSeq)
{
    // Must come before copySection(), whose copyNumberOf() calls bind this number.
    m_auditNumber = auditNumber;
    const QList<QVariantMap> parent
        = m_db.executeQuery(AuditMasterSql::GET_PARENT_SECTION, {u":seq"_s}, {sectionSeq}).toMaps();
    Transaction transaction;
    // The copy goes under the same parent as its source; without a parent row a null is bound.
    copySection(transaction, sectionSeq,
        parent.isEmpty() ? QVariant() : parent.first().value(u"PARENT_AUS_SEQ"_s), 0);
    // Parsed from the right, so an audit number holding "-" stays whole.
    if (newSectionSeq)
        *newSectionSeq = AuditKeys::siblingSectionKey(sectionSeq, copyNumberOf(sectionSeq));
    return transaction;
}

QString SectionRepeatUtil::repeatSection(const QString &sectionSeq, const QString &auditNumber)
{
    QString newSectionSeq;
    // The new key can be worked out already: none of the statements has run, so copyNumberOf()
    // still gives the number the copy was built with.
    const Transaction transaction = repeatTransaction(sectionSeq, auditNumber, &newSectionSeq);
    if (transactionFeeder)
        transactionFeeder->append(transaction);
    return newSectionSeq;
}

void SectionRepeatUtil::copySection(
    Transaction &transaction, const QString &sectionSeq, const QVariant &parentSeq, int depth)
{
    // The section tree comes with the data: a nesting that never ends is cut.
    if (depth >= MAX_NESTING)
        return;
    // Each nested section takes the next number of its own copies, which may differ from its
    // parent's: with a highest copy of 3 it becomes 4.
    const int copy = copyNumberOf(sectionSeq);
    const QString padded = AuditKeys::paddedCopyNumber(copy);
    transaction.addStatement(AuditMasterSql::NV_AUDIT_SECTIONS,
        {{u":suffix"_s, padded}, {u":parent_seq"_s, parentSeq}, {u":section_id"_s, sectionSeq}});
    transaction.addStatement(AuditMasterSql::NV_AUDIT_SEC_QUESTIONS,
        {{u":suffix"_s, AuditKeys::plainCopyNumber(copy)}, {u":full_suffix"_s, padded},
            {u":create_user"_s, m_user}, {u":modify_user"_s, m_user}, {u":section_id"_s, sectionSeq}});
    // Nested copies get the new section's key as parent, not the source's, and their statements
    // follow those that create that parent.
    const QString copyKey = AuditKeys::siblingSectionKey(sectionSeq, copy);
    for (const auto &nested :
        m_db.executeQuery(AuditMasterSql::GET_NESTED_SECTIONS, {u":seq"_s}, {sectionSeq}))
        copySection(transaction, nested.text(u"SEQ"_s), copyKey, depth + 1);
}

bool SectionRepeatUtil::nestedSectionsExist(const QString &sectionSeq) const
{
    return !m_db.executeQuery(AuditMasterSql::NESTED_SECTIONS_EXIST, {u":seq"_s}, {sectionSeq}).isEmpty();
}

} // namespace qtx
