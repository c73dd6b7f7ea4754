/*
 * Turns a secret into a salted, self-describing text and checks typed secrets against such texts.
 * hash draws a salt, derives the digest and joins the four fields with '$'; matches runs the same
 * derivation with the salt and iterations that parse reads back. Both go through derive, so a
 * change to the text preparation there makes digests already stored stop matching. The letter case
 * is not part of the stored text, so the caller of matches must pass the one used for hashing.
 */
#include "enrolment/PinDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
struct Stored {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

QByteArray derive(
    const QString &pin, const QByteArray &salt, int iterations, PinDigest::LetterCase letterCase)
{
    // Blanks always count.
    const QString text = letterCase == PinDigest::LetterCase::Ignored ? pin.toLower() : pin;
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, text.toUtf8(), salt, iterations, PinDigest::DIGEST_BYTES);
}

// Yields a value only when every field is usable, so callers need no checks of their own before
// deriving. An empty text splits into one part and is refused at the count.
std::optional<Stored> parse(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != PinDigest::SCHEME)
        return std::nullopt;
    bool ok = false;
    Stored s;
    s.iterations = parts.at(1).toInt(&ok);
    if (!ok || s.iterations < 1 || s.iterations > PinDigest::MAX_ITERATIONS)
        return std::nullopt;
    // Strict decoding makes a stray character fail the whole value instead of being skipped, which
    // would yield other bytes.
    const auto salt
        = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest
        = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != PinDigest::DIGEST_BYTES)
        return std::nullopt;
    s.salt = salt.decoded;
    s.digest = digest.decoded;
    return s;
}

// Takes as long whichever byte differs.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered with OR and the loop has no early exit: 0x0F against 0x0D leaves
    // 0x02 in diff, and no later byte can clear it.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
} // namespace

// Clamped to the range parse accepts, so hash never writes a value that matches would refuse: 0
// becomes 1 and 600000 becomes 500000.
PinDigest::PinDigest(int iterations, LetterCase letterCase)
    : m_iterations(qBound(1, iterations, MAX_ITERATIONS))
    , m_letterCase(letterCase)
{ }

QString PinDigest::hash(const QString &pin) const
{
    quint32 words[SALT_BYTES / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char *>(words), SALT_BYTES);
    const QByteArray digest = derive(pin, salt, m_iterations, m_letterCase);
    return u"%1$%2$%3$%4"_s.arg(SCHEME)
        .arg(m_iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool PinDigest::matches(const QString &pin, const QString &stored, LetterCase letterCase)
{
    const std::optional<Stored> s = parse(stored);
    return s && sameBytes(derive(pin, s->salt, s->iterations, letterCase), s->digest);
}

bool PinDigest::isStoredForm(const QString &stored)
{
    return parse(stored).has_value();
}

// Tells a too costly value from a damaged one, which parse refuses alike, and does so without
// deriving anything. 500000 gives false and 500001 true; salt and digest are not looked at.
bool PinDigest::exceedsMaxIterations(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != SCHEME)
        return false;
    const QString &count = parts.at(1);
    bool digits = !count.isEmpty();
    for (const QChar c : count)
        digits = digits && c.isDigit();
    // More digits than an int holds is above the cap as well.
    return digits && (count.size() > 9 || count.toInt() > MAX_ITERATIONS);
}

} // namespace qtx
