#pragma once

#include "perform/PerformAuditPackage.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QPointer>

#include <functional>

namespace qtx {

class Clock;
class Database;
class PASectionRenderer;
class QTXActionBar;
class QTXSectionFooter;
class QTXVerticalList;

// The first screen of performing one audit, pushed with a
// `PerformAuditPackage`: the audit's top-level sections with their display
// ids, counts and status colours, the audit's answered and total questions
// in the footer, and the way to a section's question list by a tap or by the
// in-audit search. It writes nothing. Built anew each time it comes back on
// top, so counts and colours show what was saved meanwhile.
class PASectionView : public QTXMobileView
{
    Q_OBJECT

public:
    // Makes the in-audit search panel; without one the search icon is left out.
    using SearchPanelFactory = std::function<QTXPopOverView *()>;

    PASectionView(
        Database &db, const Clock &clock, SearchPanelFactory searchPanel = {}, QWidget *parent = nullptr);

    [[nodiscard]] QTXActionBar *toolBar() const { return m_bar; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QTXSectionFooter *footer() const { return m_footer; }
    [[nodiscard]] QList<PASectionRenderer *> rows() const;
    [[nodiscard]] const QList<QPointer<Section>> &sections() const { return m_built.sections; }

    // Recomputes the footer counts; the argument is not read.
    void setSectionFooterData(const QVariant &ignored = {});

    void popView() override;

protected:
    void createChildren() override;

private:
    void load();
    void openSection(const QString &seq, const QString &name);
    void openSearch();
    void onSectionHit();
    void onQuestionHit();
    void push(PerformAuditPackage package);
    [[nodiscard]] PerformAuditPackage package() const;

    Database &m_db;
    const Clock &m_clock;
    SearchPanelFactory m_searchFactory;
    QString m_auditNumber;
    // Holds the sections; the packages handed on share them.
    PerformAuditPackage m_built;
    QTXActionBar *m_bar = nullptr;
    QTXVerticalList *m_list = nullptr;
    QTXSectionFooter *m_footer = nullptr;
    QPointer<QTXPopOverView> m_search;
    QVariant m_hit;
};

} // namespace qtx
