#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace qtx {

// Checks a downloaded file against the SHA-256 digest pinned in the settings,
// reading it on a thread of its own so the window keeps drawing while a
// large archive is hashed. A missing or malformed digest never matches.
class DigestCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SETTING_GENERATOR{"reports/generatorSha256"};
    static constexpr QLatin1StringView SETTING_RUNTIME{"reports/runtimeSha256"};

    explicit DigestCheck(QObject *parent = nullptr);
    // Stops a check in progress and waits for its thread.
    ~DigestCheck() override;

    // A digest as the settings hold it: 64 hexadecimal digits, any case,
    // blanks round it ignored; empty when it is not one.
    [[nodiscard]] static QString normalised(const QString &digest);
    // The file's digest in lower-case hexadecimal; empty, and why, when it
    // cannot be read.
    [[nodiscard]] static QString sha256Of(
        const QString &file, QString *why = nullptr, const std::atomic<bool> *stop = nullptr);

    // Starts the check; `finished` follows on this object's thread. One
    // check at a time.
    void start(const QString &file, const QString &expectedDigest);
    [[nodiscard]] bool isRunning() const { return m_thread != nullptr; }

Q_SIGNALS:
    // Whether the file matches; otherwise why not.
    void finished(bool matches, const QString &why);

private:
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

} // namespace qtx
