#pragma once

#include "controls/ColumnSearchComponent.h"
#include "controls/widgets/DatePicker.h"

#include <QLatin1StringView>
#include <QPointer>

namespace qtx {

class SearchCondition;

// A date picker that is a date criterion: its column compared, by the
// comparison its `operator` names, with the picked day. The day is bound as
// rows show their dates (a UTC day), from its start, or to its end for "<="
// and ">". A parent control (`linkedComponent`) may give it its table and
// column with the item it announces.
class SearchDatePicker : public DatePicker, public ColumnSearchComponent
{
    Q_OBJECT

public:
    explicit SearchDatePicker(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    void setOperator(const QString &name);
    [[nodiscard]] QLatin1StringView comparison() const { return m_comparison; }
    void setLinkedComponent(ISearchComponent *parent);
    [[nodiscard]] ISearchComponent *linkedComponent() const;
    // Added to the parameter's name, so that the two ends of a range on one
    // column bind two values.
    void setParameterSuffix(const QString &suffix) { m_suffix = suffix; }

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override;
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override { setDate({}); }
    [[nodiscard]] QObject *searchEventSource() override { return this; }

private:
    [[nodiscard]] SearchCondition condition() const;

    QLatin1StringView m_comparison{"="};
    QString m_suffix;
    ISearchComponent *m_parent = nullptr;
    QPointer<QObject> m_parentSource;
};

} // namespace qtx
