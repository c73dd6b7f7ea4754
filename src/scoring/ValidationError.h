#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace qtx {

// One finding of a pre-submission validator.
class ValidationError
{
public:
    ValidationError() = default;
    ValidationError(
        QString auditNumber, QVariant question, std::optional<QString> message, bool navigateToAudit = true)
        : m_auditNumber(std::move(auditNumber))
        , m_question(std::move(question))
        , m_message(std::move(message))
        , m_navigateToAudit(navigateToAudit)
    { }

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    // The SEQ of the nv_audit_sec_questions row the finding points at; null when none.
    [[nodiscard]] const QVariant &question() const { return m_question; }
    // Nothing when the bundle has no text for the finding's key.
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    [[nodiscard]] bool navigateToAudit() const { return m_navigateToAudit; }

    // The message, or an empty text when there is none.
    [[nodiscard]] QString toString() const { return m_message.value_or(QString()); }

    bool operator==(const ValidationError &other) const = default;

private:
    QString m_auditNumber;
    QVariant m_question;
    std::optional<QString> m_message;
    bool m_navigateToAudit = true;
};

} // namespace qtx
