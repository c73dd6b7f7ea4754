#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace qtx {

class Clock;

// The keys the device builds for audit sections, audit questions, contacts
// and attachments. Section and question keys join their parts with "-":
// audit number, template section, (template question,) copy number.
class AuditKeys
{
public:
    AuditKeys() = delete;

    // A section key taken apart from the right, so an audit number that
    // itself contains "-" stays whole.
    struct SectionKeyParts {
        QString auditNumber;
        QString templateSection;
        QString copy;
        [[nodiscard]] bool isValid() const { return !auditNumber.isEmpty(); }
    };

    // Template keys stand in instance keys as their decimal digits.
    [[nodiscard]] static QString templateKeyText(const QVariant &templateKey);

    // "01" to "09", then the number itself ("10", "11", ...).
    [[nodiscard]] static QString paddedCopyNumber(int copy);
    // The number without a leading zero ("2" for copy "02").
    [[nodiscard]] static QString plainCopyNumber(int copy);

    [[nodiscard]] static QString sectionKey(
        const QString &auditNumber, const QVariant &templateSection, int copy);
    [[nodiscard]] static QString questionKey(const QString &auditNumber, const QVariant &templateSection,
        const QVariant &templateQuestion, int copy);

    [[nodiscard]] static SectionKeyParts parseSectionKey(const QString &sectionKey);
    // The key of another copy of the same template section in the same audit.
    [[nodiscard]] static QString siblingSectionKey(const QString &sectionKey, int copy);
    // The last "-" piece as a number; -1 when it is none.
    [[nodiscard]] static int copyNumberOf(const QString &key);
    // One more than the largest copy number among the keys (1 for none).
    [[nodiscard]] static int nextCopyNumber(const QStringList &sectionKeys);

    // Keys built from the user name and the clock. Each is unique within the
    // process: when the clock gives a key already handed out, the time is
    // moved on until the formatted key differs.
    //
    // Contact: the first three characters of a name longer than three (else
    // "DEF"), "-", the milliseconds since 1970, all cut to 16 characters.
    [[nodiscard]] static QString contactKey(const QString &userName, const Clock &clock);
    // Attachment: the user name followed by the milliseconds since 1970.
    [[nodiscard]] static QString attachmentKey(const QString &userName, const Clock &clock);
    // Signature: the user name, the milliseconds and the audit's position in the visit.
    [[nodiscard]] static QString signatureKey(const QString &userName, const Clock &clock, int position);

    // Activity: the employee number, "-" and the local time of saving as
    // month, day, year, hour (the hour after midnight written 24), minutes and
    // seconds. One per second: a key handed out before or taken (a row that
    // holds it) moves the time on by a second, so two activities saved in one
    // second, or in the hour the clocks repeat, get two keys.
    [[nodiscard]] static QString activityKey(const QString &employeeNumber, const Clock &clock,
        const std::function<bool(const QString &)> &isTaken);
    [[nodiscard]] static QString formatActivityKey(const QString &employeeNumber, qint64 msecsSinceEpoch);
    // The formats alone, for a given time.
    [[nodiscard]] static QString formatContactKey(const QString &userName, qint64 msecsSinceEpoch);
    [[nodiscard]] static QString formatAttachmentKey(const QString &userName, qint64 msecsSinceEpoch);
    [[nodiscard]] static QString formatSignatureKey(
        const QString &userName, qint64 msecsSinceEpoch, int position);

    static constexpr int CONTACT_KEY_LENGTH = 16;
};

} // namespace qtx
