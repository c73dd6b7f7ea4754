#pragma once

#include <QString>

namespace qtx {

// A function a formula calls in braces; its result replaces the call.
class IScoringFunctions
{
public:
    virtual ~IScoringFunctions() = default;

    [[nodiscard]] virtual QString performFunction(const QString &componentKey, const QString &additionalKey,
        const QString &applicableComponent, const QString &arguments)
        = 0;
};

} // namespace qtx
