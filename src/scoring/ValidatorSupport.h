#pragma once

#include "database/SqlResult.h"
#include "scoring/ValidationError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

class Database;

// What every pre-submission validator shares: the audits of a visit and the
// texts of its findings.
class ValidatorSupport
{
public:
    ValidatorSupport() = delete;

    // AUDIT_NO of each audit of the visit.
    [[nodiscard]] static SqlResult auditsOfVisit(Database &db, const QString &visitNumber);
    // AUDIT_NO, AT_SEQ and ATTACH_DOC_FLG of each audit that has a perform row and a template.
    [[nodiscard]] static SqlResult auditsWithTemplate(Database &db, const QString &visitNumber);

    // The bundle's text for the key, or nothing.
    [[nodiscard]] static std::optional<QString> bundleText(const QString &key);
    // The bundle's text for the key the current profile puts in its place, or nothing.
    [[nodiscard]] static std::optional<QString> profileText(const QString &key);

    // What a validator returns: the findings, or nothing for none (never an empty list).
    [[nodiscard]] static std::optional<QList<ValidationError>> result(const QList<ValidationError> &findings);

    // Replaces each placeholder at its first occurrence, in the order given; a
    // missing text stays missing.
    [[nodiscard]] static std::optional<QString> fill(
        std::optional<QString> text, const QList<QPair<QString, QString>> &values);
};

} // namespace qtx
