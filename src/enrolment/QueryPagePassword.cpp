/*
 * Checks a typed password against a configured PBKDF2 digest and slows down repeated wrong tries.
 * check is the entry that keeps the rules: it asks isConfigured, then msToWait, and only then pays
 * for the derivation in matches. The run of wrong tries and the time of the next one are members
 * of the object, so they last as long as it does. digest produces the text that matches reads, and
 * both use the same derive.
 */
#include "enrolment/QueryPagePassword.h"

#include "platform/core/Clock.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int SALT_BYTES = 16;
constexpr int DIGEST_BYTES = 32;
// More than this is no password's cost but a planted value that would hold
// the UI thread for minutes.
constexpr int MAX_ITERATIONS = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, DIGEST_BYTES);
}
} // namespace

QueryPagePassword::QueryPagePassword(QString stored, const Clock &clock)
    : m_stored(std::move(stored))
    , m_clock(clock)
{ }

bool QueryPagePassword::isConfigured() const
{
    return !m_stored.trimmed().isEmpty();
}

qint64 QueryPagePassword::msToWait() const
{
    // An invalid time means that no wrong try is pending, either at the start or after an accepted
    // password.
    if (!m_nextTry.isValid())
        return 0;
    return qMax<qint64>(0, m_clock.now().msecsTo(m_nextTry));
}

QueryPagePassword::Outcome QueryPagePassword::check(const QString &typed)
{
    if (!isConfigured())
        return Outcome::NotConfigured;
    // A try during the wait is turned away unchecked and uncounted, so even the right password has
    // to wait, and the wait does not grow.
    if (msToWait() > 0)
        return Outcome::Waiting;
    if (matches(typed, m_stored)) {
        m_wrongTries = 0;
        m_nextTry = {};
        return Outcome::Accepted;
    }
    ++m_wrongTries;
    // The first wrong try waits FIRST_DELAY_MS, the second twice and the third four times that, up
    // to MAX_DELAY_MS. The shift is done in 64 bits and stops at 20, so a long run cannot overflow
    // it.
    const qint64 delay = qMin<qint64>(qint64(FIRST_DELAY_MS) << qMin(m_wrongTries - 1, 20), MAX_DELAY_MS);
    m_nextTry = m_clock.now().addMSecs(delay);
    return Outcome::Refused;
}

QString QueryPagePassword::digest(const QString &password, int iterations)
{
    // Kept within the limits that matches enforces, otherwise the text made here could never be
    // accepted.
    iterations = qBound(1, iterations, MAX_ITERATIONS);
    quint32 words[SALT_BYTES / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char *>(words), SALT_BYTES);
    return u"%1$%2$%3$%4"_s.arg(SCHEME)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
            QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool QueryPagePassword::matches(const QString &typed, const QString &stored)
{
    // Blanks around the stored text are dropped, but the typed password is taken exactly as it is.
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts.at(0) != SCHEME)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > MAX_ITERATIONS)
        return false;
    const auto salt
        = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected
        = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() != DIGEST_BYTES)
        return false;
    const QByteArray actual = derive(typed, salt.decoded, iterations);
    // Takes as long whichever byte differs.
    unsigned char diff = 0;
    // The size check above guarantees that expected holds DIGEST_BYTES bytes, the length derive
    // asks for, so the index fits both arrays.
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual.at(i) ^ expected.decoded.at(i));
    return diff == 0;
}

} // namespace qtx
