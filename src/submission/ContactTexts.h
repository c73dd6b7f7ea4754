#pragma once

#include <QString>
#include <QVariantMap>

namespace qtx {

// The two lines a contact's row shows, from its nv_contact_address row.
class ContactTexts
{
public:
    static constexpr QLatin1StringView SEPARATOR{" | "};

    // Salutation, first and last name, each present one but the last name followed by a blank.
    [[nodiscard]] static QString name(const QVariantMap &row);
    // Job title, e-mail address and phone, each present one but the phone followed by the separator.
    [[nodiscard]] static QString details(const QVariantMap &row);
};

} // namespace qtx
