#pragma once

#include "database/Transaction.h"

#include <QByteArray>
#include <QString>

namespace qtx {

class Clock;

// The files an auditor attaches to a whole audit (an audit report, for one):
// what is refused before anything is written, and the row that stores one.
class AuditAttachments
{
public:
    // 15 MiB; a file of exactly this size is still accepted.
    static constexpr qsizetype MAX_FILE_BYTES = 15728640;
    static constexpr QLatin1StringView NO_TYPE_ERROR{"Please select an attachment type"};
    static constexpr QLatin1StringView NO_FILE_ERROR{"Please attach a file"};
    static constexpr QLatin1StringView TOO_LARGE_ERROR{"File exceeds maximum size"};

    // What the attachment pane hands over when the auditor attaches a file.
    struct File {
        // The index of the picked attachment type; below 0 when there is none to pick.
        int typeIndex = 0;
        QString typeValue = {};
        QByteArray data = {};
        QString fileName = {};
        QString comments = {};
    };

    // Where the file goes and who attaches it; the facility and employee
    // number stay null when they were not found.
    struct Owner {
        QString auditNumber;
        QVariant facilityCode = {};
        QVariant employeeNumber = {};
    };

    // The first refusal in the order the auditor is told of them, or an empty
    // text when the file may be stored.
    [[nodiscard]] static QString check(const File &file);
    // Thousands of bytes with their fraction: 2500 bytes are "2.5".
    [[nodiscard]] static QString sizeText(qsizetype bytes);

    AuditAttachments(const Clock &clock, const QString &userName);

    // One transaction inserting the file's row.
    [[nodiscard]] Transaction insertTransaction(const Owner &owner, const File &file) const;

private:
    const Clock &m_clock;
    QString m_userName;
};

} // namespace qtx
