#pragma once

#include "controls/ISearchComponent.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace qtx {

class SearchDatePicker;
class SearchDateRangeSkin;

// Two date pickers, a low and a high end, that filter whichever date column
// the item chosen in a parent control names: the item's "lowTable",
// "lowField", "highTable" and "highField" configure the ends ("lowLabel" and
// "highLabel" their captions, "From" and "To" without them). Without all four
// the range is disabled. Its condition is both ends' joined by AND; the high
// end's parameter is named apart, so one column can bound both ends.
class SearchDateRange : public QWidget, public ISearchComponent
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView HIGH_SUFFIX{"_to"};

    explicit SearchDateRange(QWidget *parent = nullptr);
    ~SearchDateRange() override;

    void setLinkedComponent(ISearchComponent *parent);
    [[nodiscard]] ISearchComponent *linkedComponent() const;
    // Configures the ends from an item, or from the parent's current item when none is given.
    void setRangeValues(const std::optional<QVariant> &item = std::nullopt);

    [[nodiscard]] SearchDateRangeSkin *skin() const { return m_skin; }
    [[nodiscard]] SearchDatePicker *lowPicker() const;
    [[nodiscard]] SearchDatePicker *highPicker() const;

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override { return {}; }
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override;
    [[nodiscard]] QObject *searchEventSource() override { return this; }

protected:
    void changeEvent(QEvent *event) override;

private:
    SearchDateRangeSkin *m_skin = nullptr;
    ISearchComponent *m_parent = nullptr;
    QPointer<QObject> m_parentSource;
};

} // namespace qtx
