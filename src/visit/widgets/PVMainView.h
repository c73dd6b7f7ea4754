#pragma once

#include "reports/ReportMaker.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/ValidationError.h"
#include "shell/widgets/QTXMobileView.h"
#include "submission/widgets/QTXAddContactPopOverView.h"
#include "submission/widgets/VisitTabBody.h"
#include "visit/widgets/QTXAttemptedPopUp.h"
#include "visit/widgets/QTXAuditsListView.h"
#include "visit/widgets/QTXNotesPopOverView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class Event;
class FileChooser;
class PreSubmissionValidators;
class QTXActionBar;
class QTXIconBtn;
class QTXAttachmentComp;
class QTXPopOverView;
class QuestionPopOverView;
class Session;
class TransactionList;

// The screen on which a visit is performed, pushed with the visit number or
// a PerformVisitPackage. Opening it queues, in one step on its own write
// queue, the preparing transaction of every audit of the visit, and shows
// the Info tab at once; the Audits and Sign & Submit tabs wait for that run,
// since before it ends an audit may not be instantiated yet and its rows and
// flags are stale. Leaving Info or Sign & Submit saves their changes first;
// entering Sign & Submit runs the pre-submission validators, and Submit is
// offered only when they find nothing.
class PVMainView : public QTXMobileView
{
    Q_OBJECT

public:
    enum Tab { INFO = 0, CONTACTS = 1, AUDITS = 2, SIGN_SUBMIT = 3 };
    static constexpr QLatin1StringView TITLE{"Perform Visit"};
    static constexpr QLatin1StringView INFO_SAVE_ERROR{
        "Error saving facility information, please contact support"};
    static constexpr int ATTACHMENT_REREAD_DELAY_MS = 200;

    // Without a factory the screen builds its own bodies.
    PVMainView(Database &database, Session &session, const Clock &clock, VisitTabBodyFactory bodies = {},
        QWidget *parent = nullptr);
    ~PVMainView() override;

    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    // A new visit is prepared at once; the same one changes nothing.
    void setVisitNumber(const QString &visitNumber);

    [[nodiscard]] int currentTab() const { return m_currentTab; }
    [[nodiscard]] bool isPreparing() const { return m_preparing; }
    [[nodiscard]] QTXActionBar *actionBar() const { return m_bar; }
    [[nodiscard]] const QList<QTXIconBtn *> &tabButtons() const { return m_tabButtons; }
    [[nodiscard]] VisitTabBody *tabBody(int tab) const;
    [[nodiscard]] QTXAuditsListView *auditsBody() const { return m_auditsBody; }
    [[nodiscard]] const QList<QVariantMap> &auditRows() const { return m_auditRows; }
    [[nodiscard]] const QList<ValidationError> &findings() const { return m_findings; }
    [[nodiscard]] QTXNotesPopOverView *notesPopUp() const { return m_notes; }
    [[nodiscard]] QTXAttemptedPopUp *attemptedPopUp() const { return m_attempted; }
    [[nodiscard]] QTXAddContactPopOverView *contactEditor() const { return m_contactEditor; }
    [[nodiscard]] QTXPopOverView *signaturePopUp() const { return m_signaturePanel; }
    // An audit's attachments, while they are shown.
    [[nodiscard]] QuestionPopOverView *attachmentsPopOver() const;
    // What Report and Submit score and report with; without a report builder
    // Report only says it is not available.
    void setScoringOptions(ScoreGradeReportClient::Options options) { m_scoring = std::move(options); }
    [[nodiscard]] const ScoreGradeReportClient::Options &scoringOptions() const { return m_scoring; }
    // Where Sign & Submit's Browse asks for an image; the platform's dialog when unset.
    void setFileChooser(FileChooser *chooser) { m_fileChooser = chooser; }
    // How long the panels take to slide; tests shorten it.
    void setPanelSlideDuration(int milliseconds) { m_slideMs = milliseconds; }
    // What NC Form makes an audit's form with; without one NC Form says it is not available.
    void setNCFormMaker(ReportMaker maker) { m_ncFormMaker = std::move(maker); }

    // Closes the topmost open panel, else leaves the screen; nothing is saved.
    void popView() override;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The screen's own bodies, when no factory was handed in.
    [[nodiscard]] VisitTabBody *makeBody(int tab);
    void prepareAudits();
    void onPreparingDone(bool failed, const QString &message);
    void onTabTapped(int tab);
    void leaveTab(int left, int tapped);
    void saveInfo(const std::function<void()> &afterSuccess, const std::function<void()> &keepInfo);
    // Starts the body's save and hands its outcome over once; false when the body refused to start.
    bool startSave(VisitTabBody *body, const std::function<void(bool saved)> &outcome);
    void markTab(int tab);
    void showTab(int tab);
    void resetBar(int tab);
    void takeOffBodiesBut(int tab);
    void addBody(int tab);
    void loadAudits();
    void enterSignSubmit();
    void onBodyLoaded();
    void confirmSubmit();
    void submitVisit();
    void openSubmitWindow();
    void openReportWindow(const QString &auditNumber);
    void openSignaturePanel();
    void listenToRows();
    void onRowEvent(Event &event);
    void pushDelayed(const QString &screen, const QVariant &data);
    // Empty: a new contact.
    void openContactEditor(const QString &seq);
    void openPanel(QTXPopOverView *panel);
    void closePanel(QTXPopOverView *panel);
    void notAvailable(const QString &title, const QString &missing);
    void whenQueueDone(std::function<void(bool failed, const QString &message)> next);
    void openAttachments(const QString &auditNumber);
    void attachAuditFile(QTXAttachmentComp *pane);
    void confirmAuditDelete(QTXAttachmentComp *pane);
    void deleteAuditFile(const QString &id);
    void rereadAttachments(bool failed, const QString &message);
    // The pane's Done: an open viewer first, else the pop-over.
    void closeAttachments();
    void makeNCForm(const QString &auditNumber);
    void place();

    Database &m_db;
    Session &m_session;
    const Clock &m_clock;
    VisitTabBodyFactory m_bodyFactory;
    QString m_visitNumber;
    int m_currentTab = INFO;
    int m_leftTab = -1;
    bool m_tabChangeSave = false;
    DatabaseTransactionManager *m_queue = nullptr;
    TransactionList *m_transactions = nullptr;
    bool m_preparing = false;
    QString m_prepareError;
    std::unique_ptr<PreSubmissionValidators> m_validators;
    QList<ValidationError> m_findings;
    QTXActionBar *m_bar = nullptr;
    QWidget *m_bodyArea = nullptr;
    QWidget *m_tabStrip = nullptr;
    QList<QTXIconBtn *> m_tabButtons;
    QPointer<VisitTabBody> m_bodies[4];
    QPointer<QTXAuditsListView> m_auditsBody;
    QList<QVariantMap> m_auditRows;
    QPointer<QTXNotesPopOverView> m_notes;
    QPointer<QTXAttemptedPopUp> m_attempted;
    QPointer<QTXAddContactPopOverView> m_contactEditor;
    QPointer<QTXPopOverView> m_signaturePanel;
    // The last attachments request: its audit, facility and employee stay
    // for the next request when a read finds none.
    QPointer<QuestionPopOverView> m_attachments;
    QPointer<QTXAttachmentComp> m_attacher;
    QString m_attachAudit;
    QVariant m_attachFacility;
    QVariant m_attachEmployee;
    int m_slideMs = 1000;
    FileChooser *m_fileChooser = nullptr;
    ScoreGradeReportClient::Options m_scoring = ScoreGradeReportClient::Options::platform();
    ReportMaker m_ncFormMaker;
};

} // namespace qtx
