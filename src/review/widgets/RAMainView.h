#pragma once

#include "review/ReviewRows.h"
#include "review/ReviewSectionVO.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/widgets/ScoreGradeWaitWindow.h"
#include "shell/widgets/QTXMobileView.h"

#include <QList>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace qtx {

class Clock;
class Database;
class QTXActionBar;
class QTXIconBtn;
class QTXVerticalList;

// The review of one audit, pushed with a ReviewAuditPackage. Its General
// tab scores and grades the audit behind the wait pop-up and lists each
// top-level section's question counts, score and grade with a Totals row;
// the other three tabs list the unanswered, non-conforming and all
// questions under their section bands, and a tapped question opens the
// inline-edit question screen. Nothing is cached: every tab choice reads
// the database again, and coming back from the question screen rebuilds the
// screen on General, scored anew.
class RAMainView : public QTXMobileView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATA_TYPE_SECTION = ReviewSectionVO::DATA_TYPE_SECTION;
    static constexpr QLatin1StringView DATA_TYPE_QUESTION = ReviewSectionVO::DATA_TYPE_QUESTION;
    static constexpr QLatin1StringView FETCH_ALL_QUESTION = ReviewRows::FETCH_ALL_QUESTION;
    static constexpr QLatin1StringView FETCH_UA_QUESTION = ReviewRows::FETCH_UA_QUESTION;
    static constexpr QLatin1StringView FETCH_NC_QUESTION = ReviewRows::FETCH_NC_QUESTION;

    enum Tab { GENERAL = 0, UNANSWERED = 1, NON_CONFORMANCE = 2, ALL_QUESTIONS = 3 };

    // How long All Questions waits after showing its busy text, so the
    // overlay is drawn before the longest of the loads runs.
    static constexpr int ALL_QUESTIONS_DELAY_MS = 200;

    RAMainView(
        Database &db, const Clock &clock, ScoreGradeReportClient::Options scoring, QWidget *parent = nullptr);
    ~RAMainView() override;

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    [[nodiscard]] const QString &fetchMode() const { return m_fetchMode; }
    [[nodiscard]] QTXActionBar *toolBar() const { return m_bar; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] const QList<QTXIconBtn *> &tabButtons() const { return m_tabButtons; }
    [[nodiscard]] QLabel *noDataLabel() const { return m_noData; }
    [[nodiscard]] QWidget *tabStrip() const { return m_tabStrip; }
    // The wait pop-up of the running General load, while it shows.
    [[nodiscard]] ScoreGradeWaitWindow *waitWindow() const { return m_wait; }
    [[nodiscard]] bool isAllQuestionsPending() const { return m_allQuestionsTimer.isActive(); }

    void setAllQuestionsDelay(int ms) { m_allQuestionsTimer.setInterval(ms); }

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onTabTapped(QTXIconBtn *button);
    void loadSelected();
    void loadGeneral();
    void onScored();
    void loadQuestions();
    void showRows(const QVariantList &rows);
    void openQuestion(QObject *row);
    void useInfoRows(bool info);
    void place();

    Database &m_db;
    const Clock &m_clock;
    ScoreGradeReportClient::Options m_scoring;
    QString m_auditNumber;
    int m_selectedIndex = GENERAL;
    QTXIconBtn *m_selected = nullptr;
    QString m_fetchMode;
    bool m_infoRows = true;
    QTimer m_allQuestionsTimer;
    QPointer<ScoreGradeWaitWindow> m_wait;
    QTXActionBar *m_bar = nullptr;
    QTXVerticalList *m_list = nullptr;
    QWidget *m_tabStrip = nullptr;
    QList<QTXIconBtn *> m_tabButtons;
    QLabel *m_noData = nullptr;
};

} // namespace qtx
