#pragma once

#include "database/Transaction.h"

#include <QString>

namespace qtx {

class Clock;
class Database;

// Builds the write transactions that change an audit's instance rows: the
// instantiation from its template, the completion flag, the trigger
// questions of an answer, and the attempted-audit changes. It runs nothing
// itself apart from the completion reads; callers queue what it returns.
//
// Every write is set-based: a handful of INSERT ... SELECT and UPDATE
// statements per audit, whatever the size of its template, and each insert
// skips the rows whose key exists, so preparing an audit again adds only what
// is missing and keeps every answer.
class PerformAuditPrepper
{
public:
    // The user name is stored in the server's 30-character columns, so only
    // its first 30 characters are kept.
    PerformAuditPrepper(Database &db, const Clock &clock, const QString &userName);

    // Template choice, sections, questions, section parents, question
    // parents and, when the stored flag is out of date, the completion flag.
    [[nodiscard]] Transaction getPrepperTransaction(const QString &auditNumber);
    // The completion flag as recomputed now. Empty when the completion read
    // fails, so a flag is never rewritten from a failed read.
    [[nodiscard]] Transaction getCompletionTransaction(const QString &auditNumber);
    // After a non-conforming answer: inserts the children that the chosen
    // option links, then removes (with their predefined notes and question
    // attachments, each removal recorded for the server) the rows of the
    // children that only another option of the question links. One
    // transaction, so a failure leaves nothing behind.
    [[nodiscard]] Transaction getTrigggerQuestionTransaction(const QString &auditNumber,
        const QString &parentQuestionSeq, const QVariant &templateQuestionSeq,
        const QVariant &answerOptionSeq);
    // Marks the audit attempted and removes everything performed.
    [[nodiscard]] Transaction getAuditAttemptedTransaction(const QString &auditNumber, const QString &reason);
    // Instantiates an attempted audit from the template of the attempted-audit
    // type that its agreement names.
    [[nodiscard]] Transaction getAuditSpecialTemplateTransactions(const QString &auditNumber);
    [[nodiscard]] Transaction getAuditEditAttemptedTransaction(
        const QString &auditNumber, const QString &reason);

    [[nodiscard]] QString lastAuditNumber() const { return m_auditNumber; }
    [[nodiscard]] QString userName() const { return m_user; }

    static constexpr int USER_COLUMN_LENGTH = 30;

    static const QString UPDATE_NV_AUDIT_PERFORM;
    static const QString NV_AUDIT_SECTIONS;
    static const QString NV_AUDIT_SEC_QUESTIONS;
    static const QString UPDATE_SECTIONS_SET_PARENT;
    static const QString UPDATE_QUESTIONS_SET_PARENT;
    static const QString GET_COMPLETED;
    static const QString UPDATE_SET_COMPLETED;
    static const QString NV_AUDIT_SEC_QUESTIONS_TRIGGERS;
    static const QString RECORD_PN_TRIGGERS;
    static const QString DELETE_PN_TRIGGERS;
    static const QString RECORD_ATTACHMENTS_TRIGGERS;
    static const QString DELETE_ATTACHMENTS_TRIGGERS;
    static const QString RECORD_QUESTIONS_TRIGGERS;
    static const QString DELETE_QUESTIONS_TRIGGERS;
    static const QString UPDATE_SET_ATTEMPTED;
    static const QString RECORD_ATTEMPTED_ATTACHMENTS;
    static const QString DELETE_ATTEMPTED_ATTACHMENTS;
    static const QString RECORD_ATTEMPTED_PN;
    static const QString DELETE_ATTEMPTED_PN;
    static const QString RECORD_ATTEMPTED_QUESTIONS;
    static const QString DELETE_ATTEMPTED_QUESTIONS;
    static const QString RECORD_ATTEMPTED_SECTIONS;
    static const QString DELETE_ATTEMPTED_SECTIONS;
    static const QString UPDATE_NV_AUDIT_PERFORM_ATTEMPTED_TEMPLATE;
    static const QString NV_AUDIT_SECTIONS_UTP;
    static const QString UPDATE_EDIT_ATTEMPTED;

private:
    // Binds every parameter a statement of this class may name: the audit,
    // now, the user, the deletion record's user and date, and `extra`.
    [[nodiscard]] SqlStatement statement(
        const QString &sql, const QString &auditNumber, const QVariantMap &extra = {}) const;

    Database &m_db;
    const Clock &m_clock;
    QString m_user;
    QString m_auditNumber;
};

} // namespace qtx
