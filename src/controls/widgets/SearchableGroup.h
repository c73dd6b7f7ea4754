#pragma once

#include "controls/SearchQueryAssembler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <optional>

namespace qtx {

class ISearchComponent;

// A container of criteria controls that assembles their conditions into one
// query condition. Its look and its content area come from a skin; the
// criteria inside the content area are gathered once, when the skin attaches
// it: a criterion is taken whole (a range is one criterion, its pickers are
// not looked into), a group or form item is looked into depth first, anything
// else is passed over. Criteria added later are not gathered.
class SearchableGroup : public QWidget
{
    Q_OBJECT

public:
    explicit SearchableGroup(QWidget *parent = nullptr);

    // The base condition, a complete condition with its own "WHERE".
    QString queryBaseWhere;

    // The skin fills the group; its part "contentGroup", when it has one, is
    // the content area where the criteria stand.
    void setSkin(QWidget *skin);
    [[nodiscard]] QWidget *skin() const { return m_skin; }
    void setContentGroup(QWidget *content);
    [[nodiscard]] QWidget *contentGroup() const { return m_content; }

    [[nodiscard]] QString generateQueryLogic();
    [[nodiscard]] std::optional<QStringList> getParamNames() const;
    [[nodiscard]] std::optional<QVariantList> getParamValues() const;
    [[nodiscard]] const QString &lastQuery() const { return m_query.text; }
    void clearSearchers();

    [[nodiscard]] QList<ISearchComponent *> searchers() const { return liveSearchers(); }

    // The criteria inside a widget, in the gathering order above.
    [[nodiscard]] static QList<ISearchComponent *> gather(QWidget *content);

private:
    [[nodiscard]] QList<ISearchComponent *> liveSearchers() const;

    QPointer<QWidget> m_skin;
    QPointer<QWidget> m_content;
    bool m_gathered = false;
    QList<ISearchComponent *> m_searchers;
    QList<QPointer<QObject>> m_sources;
    SearchQueryAssembler::Query m_query;
};

} // namespace qtx
