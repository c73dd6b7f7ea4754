#pragma once

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXVerticalList.h"
#include "search/AuditSearchResult.h"
#include "search/InAuditSearch.h"
#include "search/QuestionSearcher.h"
#include "search/SectionSearcher.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QLatin1StringView>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qtx {

class Database;

// The slide-in panel through which the auditor searches the audit being
// performed. Every change of the typed text runs both searchers again; from
// 1 to 50 hits together it lists the sections and the questions found under
// two headers, otherwise it shows one message. A tapped hit is kept in
// `currentSearchResultItem` and announced, bubbling, as "navToSection" (after
// the busy overlay "Please Wait...") or "navToQues"; the screen that opened
// the panel moves to it and closes the panel. The panel has no close control
// of its own.
class QTXSearchPopOverView : public QTXPopOverView
{
    Q_OBJECT
    Q_PROPERTY(QString auditNumber READ auditNumber WRITE setAuditNumber)
    Q_PROPERTY(qtx::AuditSearchResult currentSearchResultItem READ currentSearchResultItem)

public:
    static constexpr QLatin1StringView NAV_TO_SECTION = AuditSearchResult::NAV_TO_SECTION;
    static constexpr QLatin1StringView NAV_TO_QUES = AuditSearchResult::NAV_TO_QUES;
    static constexpr qsizetype MAX_HITS = InAuditSearch::MAX_HITS;

    explicit QTXSearchPopOverView(Database &db, QWidget *parent = nullptr);
    ~QTXSearchPopOverView() override;

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    void setAuditNumber(const QString &auditNumber);
    [[nodiscard]] const AuditSearchResult &currentSearchResultItem() const { return m_current; }

    [[nodiscard]] QLineEdit *searchInput() const { return m_input; }
    [[nodiscard]] QLabel *messageLine() const { return m_message; }
    // Present only while there are hits of their kind.
    [[nodiscard]] LabelledLabel *sectionsHeader() const { return m_sectionsHeader; }
    [[nodiscard]] QTXVerticalList *sectionsList() const { return m_sectionsList; }
    [[nodiscard]] LabelledLabel *questionsHeader() const { return m_questionsHeader; }
    [[nodiscard]] QTXVerticalList *questionsList() const { return m_questionsList; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void search(const QString &text);
    void showMessage(const QString &message);
    void listSections(const QString &text, qsizetype count);
    void listQuestions(const QString &text, qsizetype count);
    void removeSections();
    void removeQuestions();
    void arrange();
    void fitSectionsList();
    void choose(QObject *row, bool section);
    [[nodiscard]] LabelledLabel *makeHeader();
    [[nodiscard]] QTXVerticalList *makeList(bool section);

    Database &m_db;
    QString m_auditNumber;
    AuditSearchResult m_current;
    std::unique_ptr<SectionSearcher> m_sectionSearcher;
    std::unique_ptr<QuestionSearcher> m_questionSearcher;
    double m_scale = 1;

    QVBoxLayout *m_layout = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_input = nullptr;
    QPointer<LabelledLabel> m_sectionsHeader;
    QPointer<QTXVerticalList> m_sectionsList;
    QPointer<LabelledLabel> m_questionsHeader;
    QPointer<QTXVerticalList> m_questionsList;
};

} // namespace qtx
