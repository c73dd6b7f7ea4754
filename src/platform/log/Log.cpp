/*
 * Formats log messages and hands each event to the registered targets. A logger escapes line
 * breaks in the arguments, substitutes them into the message and calls dispatch, which delivers
 * under one process-wide lock. Qt's own messages take the same path once routing is installed, and
 * then go on to the handler that was active before. The target list and the routing state are
 * changed only under that lock.
 */
#include "platform/log/Log.h"

#include <QList>
#include <QMutex>
#include <QRecursiveMutex>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Recursive, because a target may itself log while handling an event; that re-enters dispatch on
// the same thread, where a plain mutex would deadlock.
QRecursiveMutex &mutex()
{
    static QRecursiveMutex m;
    return m;
}

// Holds plain pointers that are never deleted here, so a target must be removed before it is
// destroyed.
QList<LogTarget *> &targets()
{
    static QList<LogTarget *> t;
    return t;
}

QtMessageHandler s_previousHandler = nullptr;
bool s_routing = false;

LogLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Info;
    case QtWarningMsg:
        return LogLevel::Warn;
    case QtCriticalMsg:
        return LogLevel::Error;
    case QtFatalMsg:
        return LogLevel::Fatal;
    }
    return LogLevel::Info;
}

void routeQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogEvent event;
    event.level = levelOf(type);
    event.category = context.category ? QString::fromUtf8(context.category) : QStringLiteral("default");
    event.message = message;
    // The targets come before the previous handler, and Qt aborts on a fatal message only after
    // the handler returns, so they receive that one as well.
    Log::dispatch(event);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::All:
        return QStringLiteral("ALL");
    case LogLevel::Debug:
        return QStringLiteral("DEBUG");
    case LogLevel::Info:
        return QStringLiteral("INFO");
    case LogLevel::Warn:
        return QStringLiteral("WARN");
    case LogLevel::Error:
        return QStringLiteral("ERROR");
    case LogLevel::Fatal:
        return QStringLiteral("FATAL");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

void Logger::log(LogLevel level, const QString &message, const QStringList &args) const
{
    // The message is the code's own and keeps its breaks; its values may come from anywhere.
    QStringList values;
    values.reserve(args.size());
    for (const QString &arg : args)
        values.append(Log::escapeLineBreaks(arg));
    Log::dispatch(LogEvent{level, m_category, Log::substitute(message, values)});
}

QString Log::escapeLineBreaks(const QString &value)
{
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
    };
    // Most values have no breaks and are returned without building a second string.
    if (std::none_of(value.cbegin(), value.cend(), isBreak))
        return value;
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == u'\r')
            escaped += u"\\r"_s;
        else if (c == u'\n')
            escaped += u"\\n"_s;
        else if (isBreak(c))
            escaped += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            escaped += c;
    }
    return escaped;
}

void Log::addTarget(LogTarget *target)
{
    QMutexLocker lock(&mutex());
    // Registering a target twice has no effect, so it gets each event once.
    if (!targets().contains(target))
        targets().append(target);
}

void Log::removeTarget(LogTarget *target)
{
    // Waits for a delivery running on another thread, so after the return no other thread is still
    // inside this target through dispatch.
    QMutexLocker lock(&mutex());
    targets().removeAll(target);
}

void Log::dispatch(const LogEvent &event)
{
    // The variable is read at the first event only; setting it later changes nothing.
    static const bool echo = qEnvironmentVariableIsSet("QTX_LOG_STDERR");
    QMutexLocker lock(&mutex());
    if (echo) {
        std::fprintf(stderr, "[%s] %s: %s\n", qPrintable(logLevelName(event.level)),
            qPrintable(event.category), qPrintable(event.message));
    }
    for (LogTarget *target : std::as_const(targets()))
        target->logEvent(event);
}

// Makes a single pass and never rescans inserted text: "{0} {1}" with the arguments "{1}" and "b"
// gives "{1} b".
QString Log::substitute(const QString &message, const QStringList &args)
{
    if (args.isEmpty() || !message.contains(u'{'))
        return message;
    QString out;
    out.reserve(message.size() + 16);
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        if (c == u'{') {
            const qsizetype close = message.indexOf(u'}', i + 1);
            if (close > i + 1) {
                bool ok = false;
                const int index = message.mid(i + 1, close - i - 1).toInt(&ok);
                // toInt() also accepts a sign or leading spaces, so the digit test keeps "{+1}" as
                // written. An index beyond the arguments stays as written too.
                if (ok && index >= 0 && index < args.size() && message.at(i + 1).isDigit()) {
                    out += args.at(index);
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

void Log::installQtMessageRouting()
{
    QMutexLocker lock(&mutex());
    // A second installation would record routeQtMessage as its own previous handler, and each
    // message would then call it without end.
    if (s_routing)
        return;
    s_routing = true;
    s_previousHandler = qInstallMessageHandler(routeQtMessage);
}

void Log::removeQtMessageRouting()
{
    QMutexLocker lock(&mutex());
    if (!s_routing)
        return;
    s_routing = false;
    qInstallMessageHandler(s_previousHandler);
    // Cleared together with the flag, so a later installation records whichever handler is active
    // then.
    s_previousHandler = nullptr;
}

} // namespace qtx
