#pragma once

#include "controls/SearchQueryAssembler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace qtx {

class Database;
class ISearchComponent;
class QTXFormTiLabelled;
class QTXLabelledMobileDropDown;

// What the two criteria forms of the home search share: two groups of
// criteria, `vla` then `vlb`, whose direct children that are criteria give
// their conditions in that order behind the base condition the screen sets;
// Clear empties them. Enter in a text criterion asks the screen to search.
class HomeSearchForm : public QWidget
{
    Q_OBJECT

public:
    explicit HomeSearchForm(Database &db, QWidget *parent = nullptr);

    QString queryBaseWhere;

    [[nodiscard]] QString generateQueryLogic();
    [[nodiscard]] std::optional<QStringList> getParamNames() const;
    [[nodiscard]] std::optional<QVariantList> getParamValues() const;
    [[nodiscard]] const QString &query() const { return m_query.text; }
    void clearSearch();
    // Lays both groups out for the application's current width: side by side
    // where two columns fit, one above the other on a narrow screen.
    void resizeView();

    [[nodiscard]] QWidget *vla() const { return m_vla; }
    [[nodiscard]] QWidget *vlb() const { return m_vlb; }
    // The criteria of both groups, in condition order.
    [[nodiscard]] QList<ISearchComponent *> criteria() const;

Q_SIGNALS:
    void submitRequested();

protected:
    // A drop-down of the form announced a pick of a new row.
    virtual void onDropDownItemSelected(QObject *dropDown, int index) = 0;

    [[nodiscard]] QTXFormTiLabelled *addText(QWidget *group, const QString &name, const char *captionKey,
        const QString &table, const QString &field, bool matchExact);
    [[nodiscard]] QTXLabelledMobileDropDown *addDropDown(QWidget *group, const QString &name,
        const char *captionKey, const QString &table, const QString &field);
    void addCriterion(QWidget *group, QWidget *criterion);
    // The rows of a list statement as drop-down items; nothing for no rows or a failed read.
    [[nodiscard]] QVariantList items(
        const QString &statement, const QStringList &names = {}, const QVariantList &values = {}) const;
    // A dependent list: enabled exactly when it has rows.
    static void fill(QTXLabelledMobileDropDown *dropDown, const QVariantList &rows);
    [[nodiscard]] double scale() const { return m_scale; }
    [[nodiscard]] static QString text(const char *key);

    Database &m_db;

private:
    QWidget *m_vla = nullptr;
    QWidget *m_vlb = nullptr;
    QBoxLayout *m_groups = nullptr;
    double m_scale = 1;
    SearchQueryAssembler::Query m_query;
};

} // namespace qtx
