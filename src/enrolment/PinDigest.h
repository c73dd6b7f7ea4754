#pragma once

#include <QString>

namespace qtx {

// The stored form of a PIN: a salted PBKDF2 digest of the PIN's lower-cased,
// untrimmed text, kept as one self-describing text in `users.pin`:
// "pbkdf2-sha256$<iterations>$<salt, Base64>$<digest, Base64>". The
// iterations travel with the value, so a later change of cost still checks
// the PINs stored before it.
class PinDigest
{
public:
    static constexpr QLatin1StringView SCHEME{"pbkdf2-sha256"};
    // One check takes about a tenth of a second on a current laptop: slow
    // for guessing, unnoticed by the auditor.
    static constexpr int DEFAULT_ITERATIONS = 50000;
    // Ten times the default. A stored value above it is no PIN's cost but a
    // damaged or planted one, each check of which would hold the UI thread
    // for seconds: it matches nothing.
    static constexpr int MAX_ITERATIONS = 500000;
    static constexpr int SALT_BYTES = 16;
    static constexpr int DIGEST_BYTES = 32;

    // A PIN's letter case never matters to the auditor; other secrets kept
    // in this form (the query-page password) are compared exactly.
    enum class LetterCase { Ignored, Counts };

    explicit PinDigest(int iterations = DEFAULT_ITERATIONS, LetterCase letterCase = LetterCase::Ignored);

    // A new random salt every time.
    [[nodiscard]] QString hash(const QString &pin) const;
    // Whether the PIN gives the stored digest; false for an empty or
    // unreadable stored value.
    [[nodiscard]] static bool matches(
        const QString &pin, const QString &stored, LetterCase letterCase = LetterCase::Ignored);
    // Whether a value is in the stored form at all.
    [[nodiscard]] static bool isStoredForm(const QString &stored);
    // Whether a value of this scheme asks for more than MAX_ITERATIONS.
    [[nodiscard]] static bool exceedsMaxIterations(const QString &stored);

    [[nodiscard]] int iterations() const { return m_iterations; }

private:
    int m_iterations;
    LetterCase m_letterCase;
};

} // namespace qtx
