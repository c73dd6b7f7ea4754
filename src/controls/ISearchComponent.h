#pragma once

#include "controls/SearchParameter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;

namespace qtx {

// The contract of a search-criterion control. A control turns its own value
// into one condition on its table's column, with the named parameters that
// condition uses; a value the user typed or picked only ever travels as a
// bound parameter, never inside the condition text.
class ISearchComponent
{
public:
    virtual ~ISearchComponent() = default;

    // The condition ending in one blank, or "" while the control holds no value or is not configured.
    [[nodiscard]] virtual QString getSqlClause() const = 0;
    // The parameters of that condition in order; empty exactly when the condition is.
    [[nodiscard]] virtual QList<SearchParameter> getSearchParameters() const = 0;
    // The current value (a list's selected item, a date control's date), or an invalid variant for none.
    [[nodiscard]] virtual QVariant getCurrentValue() const = 0;
    // The selection as text, or nothing.
    [[nodiscard]] virtual std::optional<QString> getLinkedSelections() const = 0;
    // A parent control's value; a dependent list reloads for it, other controls ignore it.
    virtual void setDependantDataString(const QString &text) = 0;
    // Drops the control's value, after which it gives no condition.
    virtual void clearSelection() = 0;
    // The object that listeners are added to and events are dispatched on (through EventTarget).
    [[nodiscard]] virtual QObject *searchEventSource() = 0;
};

} // namespace qtx
