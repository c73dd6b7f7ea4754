/*
 * Converts log arguments of many types to text and hands them, with a level, to one common log()
 * call. Each level method expands its arguments through the logdetail::text overloads into a list
 * whose order gives the placeholder numbers. The conversion happens at the call, whatever the
 * targets later filter out.
 */
#pragma once

#include "platform/log/LogLevel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <type_traits>

namespace qtx {

namespace logdetail {
inline QString text(const QString &v)
{
    return v;
}
inline QString text(QStringView v)
{
    return v.toString();
}
// Without this overload a string literal would convert to bool and be logged as "true".
inline QString text(const char *v)
{
    return QString::fromUtf8(v);
}
inline QString text(const QByteArray &v)
{
    return QString::fromUtf8(v);
}
inline QString text(const QVariant &v)
{
    return v.toString();
}
// An exact non-template match beats the arithmetic template, so the word is written instead of a
// number.
inline QString text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString text(QChar v)
{
    return QString(v);
}
// The whole list fills one placeholder: "a" and "b" become "a,b".
inline QString text(const QStringList &v)
{
    return v.join(u',');
}
// Seventeen significant digits let a double be read back exactly, so 0.1 appears as
// 0.10000000000000001.
template <typename T>
requires std::is_arithmetic_v<T> QString text(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return QString::number(v, 'g', 17);
    else
        return QString::number(v);
}
} // namespace logdetail

// A named logger. Messages take "{0}", "{1}" ... placeholders that are
// replaced by the further arguments before the line reaches any target.
class Logger
{
public:
    explicit Logger(QString category)
        : m_category(std::move(category))
    { }

    [[nodiscard]] const QString &category() const { return m_category; }

    template <typename... Args>
    void debug(const QString &message, const Args &...args) const
    {
        log(LogLevel::Debug, message, {logdetail::text(args)...});
    }
    template <typename... Args>
    void info(const QString &message, const Args &...args) const
    {
        log(LogLevel::Info, message, {logdetail::text(args)...});
    }
    template <typename... Args>
    void warn(const QString &message, const Args &...args) const
    {
        log(LogLevel::Warn, message, {logdetail::text(args)...});
    }
    template <typename... Args>
    void error(const QString &message, const Args &...args) const
    {
        log(LogLevel::Error, message, {logdetail::text(args)...});
    }
    template <typename... Args>
    void fatal(const QString &message, const Args &...args) const
    {
        log(LogLevel::Fatal, message, {logdetail::text(args)...});
    }

    void log(LogLevel level, const QString &message, const QStringList &args) const;

private:
    QString m_category;
};

} // namespace qtx
