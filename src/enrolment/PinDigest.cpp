#include "enrolment/PinDigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// More than this is no PIN's cost but a damaged or planted value that would
// hold the UI thread for minutes.
constexpr int MAX_ITERATIONS = 10000000;

struct Stored {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Written against Qt Core alone so that checking a PIN does not load Qt
// Network. The bytes must stay those of QPasswordDigestor::deriveKeyPbkdf2,
// which made the digests devices already hold.
QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations, qsizetype length)
{
    if (iterations < 1)
        return {};
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
    QByteArray key;
    key.reserve(length);
    for (quint32 block = 1; key.size() < length; ++block) {
        char index[sizeof block];
        qToBigEndian(block, index);
        mac.reset();
        mac.addData(salt);
        mac.addData(index, sizeof index);
        QByteArray u = mac.result();
        QByteArray t = u;
        char *const sum = t.data();
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            const char *const next = u.constData();
            for (qsizetype j = 0; j < t.size(); ++j)
                sum[j] ^= next[j];
        }
        key.append(t.constData(), qMin(t.size(), length - key.size()));
    }
    return key;
}

QByteArray derive(
    const QString &pin, const QByteArray &salt, int iterations, PinDigest::LetterCase letterCase)
{
    // Blanks always count.
    const QString text = letterCase == PinDigest::LetterCase::Ignored ? pin.toLower() : pin;
    return pbkdf2Sha256(text.toUtf8(), salt, iterations, PinDigest::DIGEST_BYTES);
}

std::optional<Stored> parse(const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != PinDigest::SCHEME)
        return std::nullopt;
    bool ok = false;
    Stored s;
    s.iterations = parts.at(1).toInt(&ok);
    if (!ok || s.iterations < 1 || s.iterations > MAX_ITERATIONS)
        return std::nullopt;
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
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
} // namespace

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

} // namespace qtx
