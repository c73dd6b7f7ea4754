#pragma once

#include "controls/ColumnSearchComponent.h"
#include "legacy/widgets/QtxDropDownList.h"

#include <QPointer>

namespace qtx {

class Database;
class SearchCondition;

// The older drop-down list as a list criterion: its items are the rows of a
// select over the local database (their "label" shown, their "value"
// matched), read once (`dbStaticSource`) or anew for each value its parent
// control announces (`dbDynamicSource`, bound under `dbParamName`). It finds
// the rows whose column equals the chosen item's value, else its label; a
// list marked isTrigger only drives its dependants. It is enabled exactly
// while it has items. A choice is announced as "searchValueSet" on the list,
// only while somebody listens for it.
class SearchDropDown : public QtxDropDownList, public ColumnSearchComponent
{
    Q_OBJECT

public:
    explicit SearchDropDown(Database &db, QWidget *parent = nullptr);

    bool isTrigger = false;

    void setDbStaticSource(const QString &select);
    void setDbDynamicSource(const QString &select);
    [[nodiscard]] bool isDependent() const { return m_dependent; }
    void setDbParamName(const QString &name) { m_paramName = name; }
    [[nodiscard]] const QString &dbParamName() const { return m_paramName; }
    void setLinkedComponent(ISearchComponent *parent);
    [[nodiscard]] ISearchComponent *linkedComponent() const;

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override { return selectedItem(); }
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override;
    void setDependantDataString(const QString &value) override;
    void clearSelection() override;
    [[nodiscard]] QObject *searchEventSource() override { return this; }

private:
    [[nodiscard]] SearchCondition condition() const;
    void setItems(const QVariantList &items);
    void load(const QString &select, const QStringList &names, const QVariantList &values);
    void chosen();

    Database &m_db;
    QString m_select;
    QString m_paramName;
    bool m_dependent = false;
    ISearchComponent *m_parent = nullptr;
    QPointer<QObject> m_parentSource;
};

} // namespace qtx
