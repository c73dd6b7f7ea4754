#pragma once

#include "controls/QTXAlertVO.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXVisitSearchComp.h"
#include "search/widgets/QTXVisitSearchPopOver.h"
#include "shell/widgets/QTXMobileView.h"

#include <QPointer>
#include <QStringList>

class QScrollArea;
class QVBoxLayout;

namespace qtx {

class Database;
class MobileMenuHost;
class QTXActionBar;
class QTXIconBtn;

// Home's search of the audits and visits on the device: the criteria of the
// current tab (Audits or Visits) under a bar with Submit and Clear, the tabs
// along the bottom. Submit runs the tab's query, made of the catalogue's
// pieces and the condition and parameters the form assembles, and slides the
// rows in as a panel; a row opens its visit. Each tab's form keeps its
// criteria while the screen lives. Back closes a result panel before it
// leaves the screen.
class QTXHomeSearchView : public QTXMobileView
{
    Q_OBJECT

public:
    struct Delays {
        // Before the first tab shows, and between the busy overlay and the queries.
        int renderMs = 150;
        int searchMs = 150;
        // The result panels' slides.
        int panelSlideMs = 1000;
    };

    static constexpr int AUDITS_TAB = 0;
    static constexpr int VISITS_TAB = 1;

    QTXHomeSearchView(Database &db, Delays delays, QWidget *parent = nullptr);
    explicit QTXHomeSearchView(Database &db, QWidget *parent = nullptr);
    ~QTXHomeSearchView() override;

    [[nodiscard]] int currentTabIndex() const { return m_currentTabIndex; }
    [[nodiscard]] QTXActionBar *actionBar() const { return m_actionBar; }
    [[nodiscard]] QList<QTXIconBtn *> tabButtons() const { return m_tabs; }
    [[nodiscard]] QTXAuditSearchComp *auditSearchView() const { return m_auditForm; }
    [[nodiscard]] QTXVisitSearchComp *visitSearchView() const { return m_visitForm; }
    [[nodiscard]] QTXSearchAuditPopOver *auditsSearchPopOver() const { return m_auditsPanel; }
    [[nodiscard]] QTXVisitSearchPopOver *visitsSearchPopOver() const { return m_visitsPanel; }
    [[nodiscard]] HomeSearchForm *currentForm() const;
    [[nodiscard]] const QTXAlertVO &alertData() const { return m_alertData; }

    void performSearch();
    void performClearSearch();
    void popView() override;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setTabData(int index);
    void onTabSelectionChange(int index);
    void applyTitle();
    void searchHelper();
    void processSearch(const QString &columns, const QString &from, const QString &baseWhere);
    void onAuditSelection(const QTXAlertVO &row);
    void place();
    [[nodiscard]] static QString text(const char *key);

    Database &m_db;
    Delays m_delays;
    int m_currentTabIndex = AUDITS_TAB;
    QStringList m_tabStrings;
    QList<QTXIconBtn *> m_tabs;
    QTXActionBar *m_actionBar = nullptr;
    QScrollArea *m_formArea = nullptr;
    QWidget *m_formHolder = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    QWidget *m_tabRow = nullptr;
    QPointer<QTXAuditSearchComp> m_auditForm;
    QPointer<QTXVisitSearchComp> m_visitForm;
    QPointer<QTXSearchAuditPopOver> m_auditsPanel;
    QPointer<QTXVisitSearchPopOver> m_visitsPanel;
    MobileMenuHost *m_menus = nullptr;
    QTXAlertVO m_alertData;
};

} // namespace qtx
