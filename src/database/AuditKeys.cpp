/*
 * Builds the text keys of audit rows and takes section keys apart again. Section and question keys
 * are put together purely from their parts, so equal input gives equal keys. Contact, attachment,
 * signature and activity keys are made from the clock's time and pass through one process-wide
 * record, which moves the time on until the key is new. The format functions do no such check and
 * may return the same text twice.
 */
#include "database/AuditKeys.h"

#include "platform/core/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

const QChar separator = u'-';

// Keys already handed out in this process. Keys are rare (one per contact,
// attachment or signature the auditor makes), so the record stays small; it is
// process-wide because two screens making rows in the same millisecond must not
// share a key.
class IssuedKeys
{
public:
    // The lock covers both the search and the insertion, so two threads cannot take the same key.
    // The mutex is not recursive: format and isTaken run under it and must not ask for another
    // key. The step must be large enough to change the formatted text, or the loop repeats the
    // same key.
    QString issue(qint64 msecs, const std::function<QString(qint64)> &format, qint64 step = 1,
        const std::function<bool(const QString &)> &isTaken = {})
    {
        QMutexLocker lock(&m_mutex);
        QString key = format(msecs);
        while (m_keys.contains(key) || (isTaken && isTaken(key)))
            key = format(msecs += step);
        m_keys.insert(key);
        return key;
    }

private:
    QMutex m_mutex;
    QSet<QString> m_keys;
};

IssuedKeys &issuedKeys()
{
    static IssuedKeys keys;
    return keys;
}

} // namespace

QString AuditKeys::templateKeyText(const QVariant &templateKey)
{
    // Whole numbers that arrive as doubles lose their ".0"; integers and texts
    // stand as they are.
    if (templateKey.typeId() == QMetaType::Double || templateKey.typeId() == QMetaType::Float) {
        const double number = templateKey.toDouble();
        // Below 1e15 a double holds whole numbers exactly and the cast cannot overflow. So 12.0
        // becomes "12", while 12.5, infinities and NaN go to toString().
        if (std::isfinite(number) && std::abs(number) < 1e15 && number == std::floor(number))
            return QString::number(qint64(number));
    }
    return templateKey.toString();
}

QString AuditKeys::paddedCopyNumber(int copy)
{
    // Two digits are the least, not the limit: 3 gives "03" and 123 stays "123".
    return QString::number(copy).rightJustified(2, u'0');
}

QString AuditKeys::plainCopyNumber(int copy)
{
    return QString::number(copy);
}

QString AuditKeys::sectionKey(const QString &auditNumber, const QVariant &templateSection, int copy)
{
    // Audit "A1", section 12.0 and copy 3 give "A1-12-03".
    return auditNumber + separator + templateKeyText(templateSection) + separator + paddedCopyNumber(copy);
}

QString AuditKeys::questionKey(
    const QString &auditNumber, const QVariant &templateSection, const QVariant &templateQuestion, int copy)
{
    // The copy number is not padded here, unlike in a section key: question 7 of that section in
    // copy 3 is "A1-12-7-3".
    return auditNumber + separator + templateKeyText(templateSection) + separator
        + templateKeyText(templateQuestion) + separator + plainCopyNumber(copy);
}

AuditKeys::SectionKeyParts AuditKeys::parseSectionKey(const QString &sectionKey)
{
    // The search runs from the right because the audit number may contain the separator:
    // "A-1-12-03" splits into "A-1", "12" and "03". The template section must therefore contain
    // none.
    const qsizetype copyAt = sectionKey.lastIndexOf(separator);
    // This also keeps copyAt - 1 from going negative below, which lastIndexOf() would count from
    // the end of the text.
    if (copyAt <= 0)
        return {};
    const qsizetype sectionAt = sectionKey.lastIndexOf(separator, copyAt - 1);
    if (sectionAt <= 0)
        return {};
    return {sectionKey.left(sectionAt), sectionKey.mid(sectionAt + 1, copyAt - sectionAt - 1),
        sectionKey.mid(copyAt + 1)};
}

QString AuditKeys::siblingSectionKey(const QString &sectionKey, int copy)
{
    const SectionKeyParts parts = parseSectionKey(sectionKey);
    if (!parts.isValid())
        return {};
    return parts.auditNumber + separator + parts.templateSection + separator + paddedCopyNumber(copy);
}

int AuditKeys::copyNumberOf(const QString &key)
{
    const qsizetype at = key.lastIndexOf(separator);
    if (at < 0)
        return -1;
    bool ok = false;
    const int number = key.mid(at + 1).toInt(&ok);
    // A key without a separator or with a tail that is not a number gives -1, which no real copy
    // has.
    return ok && number >= 0 ? number : -1;
}

int AuditKeys::nextCopyNumber(const QStringList &sectionKeys)
{
    // Starting at 0 outweighs the -1 of unreadable keys, so an empty list gives copy 1. Copies 1
    // and 3 give 4; gaps are not filled.
    int largest = 0;
    for (const QString &key : sectionKeys)
        largest = std::max(largest, copyNumberOf(key));
    return largest + 1;
}

QString AuditKeys::formatContactKey(const QString &userName, qint64 msecsSinceEpoch)
{
    // A name needs at least four characters to lend its first three: "Anna" gives "Ann", but "Ann"
    // gives "DEF". The length limit cuts from the end, where the fastest-changing digits of the
    // time stand.
    const QString prefix = userName.size() > 3 ? userName.left(3) : u"DEF"_s;
    return (prefix + separator + QString::number(msecsSinceEpoch)).left(CONTACT_KEY_LENGTH);
}

QString AuditKeys::formatAttachmentKey(const QString &userName, qint64 msecsSinceEpoch)
{
    return userName + QString::number(msecsSinceEpoch);
}

QString AuditKeys::formatSignatureKey(const QString &userName, qint64 msecsSinceEpoch, int position)
{
    return userName + QString::number(msecsSinceEpoch) + QString::number(position);
}

QString AuditKeys::contactKey(const QString &userName, const Clock &clock)
{
    return issuedKeys().issue(clock.now().toMSecsSinceEpoch(),
        [&userName](qint64 msecs) { return formatContactKey(userName, msecs); });
}

QString AuditKeys::attachmentKey(const QString &userName, const Clock &clock)
{
    return issuedKeys().issue(clock.now().toMSecsSinceEpoch(),
        [&userName](qint64 msecs) { return formatAttachmentKey(userName, msecs); });
}

QString AuditKeys::formatActivityKey(const QString &employeeNumber, qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime();
    // The hour after midnight is written as 24 beside the date of the day just begun, so 00:05:09
    // reads "24:05:09".
    const int hour = local.time().hour() == 0 ? 24 : local.time().hour();
    return employeeNumber + separator + local.toString(u"MMddyy"_s) + u' '
        + QString::number(hour).rightJustified(2, u'0') + local.toString(u":mm:ss"_s);
}

QString AuditKeys::activityKey(
    const QString &employeeNumber, const Clock &clock, const std::function<bool(const QString &)> &isTaken)
{
    // The key shows whole seconds, so the time moves on by 1000 ms; smaller steps would mostly
    // repeat the same text. isTaken adds the caller's own check to the record, which knows only
    // keys issued by this process.
    return issuedKeys().issue(
        clock.now().toMSecsSinceEpoch(),
        [&employeeNumber](qint64 msecs) { return formatActivityKey(employeeNumber, msecs); }, 1000, isTaken);
}

QString AuditKeys::signatureKey(const QString &userName, const Clock &clock, int position)
{
    return issuedKeys().issue(clock.now().toMSecsSinceEpoch(),
        [&userName, position](qint64 msecs) { return formatSignatureKey(userName, msecs, position); });
}

} // namespace qtx
