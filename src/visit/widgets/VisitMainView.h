#pragma once

#include "shell/widgets/QTXMobileView.h"
#include "visit/VisitBarRules.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class QScrollArea;
class QVBoxLayout;

namespace qtx {

class Clock;
class Event;
class Database;
class DatabaseTransactionManager;
class TransactionList;
class QTXActionBar;
class QTXCARDocsPopOverView;
class QTXIconBtn;
class QTXViewVisitMiscDocsComp;
class QTXViewVistDocscomp;
class ReportLoadSyncClient;
class QTXViewVisitAuditIem;
class QuestionPopOverView;
class QTXVisitViewInfoPane;
class Session;

// One scheduled visit before it is performed, opened with its number: the
// Information tab's boxes and audit blocks, the Related tab, and a bar that
// leads to performing or rescheduling the visit under the business unit's
// rules. Every tab change and every return to the screen reads the
// database anew. Job Attachments lists the job's files in the evidence
// pop-over, to look at only: nothing is attached or deleted from here.
class VisitMainView : public QTXMobileView
{
    Q_OBJECT

public:
    // The deferrals that let the busy overlay be drawn before the work.
    struct Delays {
        int navigateMs = 150;
        int prepareBlocksMs = 100;
        int appendBlocksMs = 300;
        int paneContactsMs = 100;
        int paneAddMs = 300;
        int reportLoadMs = 100;
        // The report pop-over's slide.
        int slideMs = 1000;
    };

    static constexpr int INFO_TAB = 0;
    static constexpr int RELATED_TAB = 1;

    VisitMainView(Database &database, Session &session, const Clock &clock, QWidget *parent = nullptr);
    VisitMainView(
        Database &database, Session &session, const Clock &clock, Delays delays, QWidget *parent = nullptr);
    ~VisitMainView() override;

    [[nodiscard]] QString visitNumber() const { return data().toString(); }
    [[nodiscard]] int currentTab() const { return m_currentTab; }
    [[nodiscard]] QTXActionBar *bar() const { return m_bar; }
    [[nodiscard]] QList<QTXIconBtn *> tabButtons() const { return m_tabButtons; }
    [[nodiscard]] QTXVisitViewInfoPane *infoPane() const { return m_infoPane; }
    [[nodiscard]] QList<QTXViewVisitAuditIem *> auditBlocks() const;
    [[nodiscard]] const VisitBarState &barState() const { return m_barState; }
    // The Related tab's lists; null while the tab does not show them.
    [[nodiscard]] QTXViewVistDocscomp *docsComp() const;
    [[nodiscard]] QTXViewVisitMiscDocsComp *miscDocsComp() const;
    // The report pop-over of the kind ("carReports" or "prReports"), while it exists.
    [[nodiscard]] QTXCARDocsPopOverView *reportPopOver(const QString &kind) const;
    // How many times a tab's content was loaded.
    [[nodiscard]] int loadCount() const { return m_loads; }
    // The job's attachments, while they are shown.
    [[nodiscard]] QuestionPopOverView *jobAttachmentsPanel() const;

    // Closes an open image viewer, else the job's attachments, else leaves.
    void popView() override;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTabTapped(int tab);
    void markTab(int tab);
    void loadTab();
    void addInfoComp();
    void fetchDocuments();
    void clearContent();
    void dropPendingBlocks();
    void prepareAuditBlocks();
    void appendAuditBlocks();
    void setButtonStatus();
    void placeContent();
    void navigateLater(const QString &screen);
    void performNow();
    void onPerformNowDone(bool failed);
    void onDocumentRow(Event &event);
    void openReportPopOver(const QString &kind, const QVariantMap &row);
    void loadReports();
    void syncReports();
    void onReportsLoaded(bool failed);
    void showJobAttachments();

    Database &m_database;
    Session &m_session;
    const Clock &m_clock;
    Delays m_delays;
    QTXActionBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_tabStrip = nullptr;
    QList<QTXIconBtn *> m_tabButtons;
    QTXVisitViewInfoPane *m_infoPane = nullptr;
    QList<QVariantMap> m_masterRows;
    QString m_jobNumber;
    bool m_hasPerformNow = false;
    VisitBarState m_barState;
    int m_currentTab = INFO_TAB;
    int m_loads = 0;
    // The audit blocks built but not yet shown; dropped on a tab change.
    QList<QPointer<QWidget>> m_pendingBlocks;
    QPointer<QTXViewVistDocscomp> m_docsComp;
    QPointer<QTXViewVisitMiscDocsComp> m_miscComp;
    QPointer<QTXCARDocsPopOverView> m_carPopOver;
    QPointer<QTXCARDocsPopOverView> m_prPopOver;
    QPointer<ReportLoadSyncClient> m_reportLoad;
    QPointer<QuestionPopOverView> m_jobAttachments;
    TransactionList *m_transactions = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QTimer m_prepareTimer;
    QTimer m_appendTimer;
};

} // namespace qtx
