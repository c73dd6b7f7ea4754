/*
 * Answers questions about the platform from compile-time checks, Qt and one environment variable.
 */
#include "platform/core/RuntimeInfo.h"

#include <QSysInfo>

namespace qtx {

QString RuntimeInfo::runtimeVersion()
{
    // Tests for presence, not content: a variable set to an empty text still overrides.
    if (qEnvironmentVariableIsSet("QTX_RUNTIME_VERSION"))
        return qEnvironmentVariable("QTX_RUNTIME_VERSION");
#if defined(Q_OS_MACOS)
    const QString code = QStringLiteral("MAC");
#elif defined(Q_OS_WIN)
    const QString code = QStringLiteral("WIN");
#elif defined(Q_OS_IOS)
    const QString code = QStringLiteral("IOS");
#elif defined(Q_OS_ANDROID)
    const QString code = QStringLiteral("AND");
#else
    const QString code = QStringLiteral("LNX");
#endif
    // qVersion() gives the version of the Qt library loaded at run time, not the one compiled
    // against.
    return code + u' ' + QString::fromLatin1(qVersion());
}

QString RuntimeInfo::deviceOS()
{
    return QSysInfo::prettyProductName();
}

bool RuntimeInfo::canStartProcesses()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#else
    return true;
#endif
}

} // namespace qtx
