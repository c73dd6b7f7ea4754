/*
 * Hashes a file on a worker thread and reports through finished() whether it matches the expected
 * digest. start() normalises the expected digest, the worker runs sha256Of(), and a handler on
 * this object's thread compares the two. m_thread is set from start() until that handler runs, and
 * both isRunning() and the limit of one check at a time rest on it.
 */
#include "reports/install/DigestCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The stop flag is read once per block, so this size also bounds how much is read before a stop is
// noticed.
constexpr qint64 READ_SIZE = 1 << 20;
} // namespace

DigestCheck::DigestCheck(QObject *parent)
    : QObject(parent)
{ }

DigestCheck::~DigestCheck()
{
    if (m_thread) {
        // The flag is raised before the wait to cut it short. Disconnecting keeps the finished
        // handler from using this object, and the thread must have ended before it is deleted.
        m_stop->store(true);
        m_thread->disconnect(this);
        m_thread->wait();
        delete m_thread;
    }
}

QString DigestCheck::normalised(const QString &digest)
{
    static const QRegularExpression hex(u"^[0-9a-fA-F]{64}$"_s);
    const QString trimmed = digest.trimmed();
    // Lower case matches what toHex() gives, so start() can compare the strings directly. 63
    // digits, or a stray character, give an empty string.
    return hex.match(trimmed).hasMatch() ? trimmed.toLower() : QString();
}

QString DigestCheck::sha256Of(const QString &file, QString *why, const std::atomic<bool> *stop)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        if (why)
            *why = u"%1 cannot be read: %2"_s.arg(file, in.errorString());
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(READ_SIZE, Qt::Uninitialized);
    for (;;) {
        if (stop && stop->load()) {
            if (why)
                *why = u"the check was stopped"_s;
            return {};
        }
        const qint64 read = in.read(buffer.data(), READ_SIZE);
        if (read < 0) {
            if (why)
                *why = u"%1 cannot be read: %2"_s.arg(file, in.errorString());
            return {};
        }
        // Zero is the end of the file, so an empty file still gets a digest.
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), read));
    }
    return QString::fromLatin1(hash.result().toHex());
}

void DigestCheck::start(const QString &file, const QString &expectedDigest)
{
    // A call during a check is dropped, and no signal answers it.
    if (m_thread)
        return;
    const QString expected = normalised(expectedDigest);
    // The answer is queued, so finished() comes after start() has returned here too.
    if (expected.isEmpty()) {
        // Nothing to compare with is never a match; told at once, as a check would.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT finished(false, u"no SHA-256 digest is recorded for it"_s); },
            Qt::QueuedConnection);
        return;
    }
    m_stop = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<QString>();
    auto why = std::make_shared<QString>();
    m_thread = QThread::create(
        [file, stop = m_stop, result, why] { *result = sha256Of(file, why.get(), stop.get()); });
    connect(m_thread, &QThread::finished, this, [this, expected, result, why] {
        m_thread->deleteLater();
        // Cleared before the signal, so a slot may call start() again.
        m_thread = nullptr;
        // An empty result means no digest was made, and why holds the reason.
        if (result->isEmpty())
            Q_EMIT finished(false, *why);
        else if (*result != expected)
            Q_EMIT finished(false, u"its SHA-256 digest %1 is not the recorded one"_s.arg(*result));
        else
            Q_EMIT finished(true, {});
    });
    m_thread->start();
}

} // namespace qtx

#include "moc_DigestCheck.cpp"
