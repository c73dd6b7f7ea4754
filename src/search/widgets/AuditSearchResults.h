#pragma once

#include "search/QuestionSearcher.h"
#include "search/SectionSearcher.h"

#include <QLatin1StringView>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <optional>

namespace qtx {

class AuditSearchResultsSkin;
class AuditSearcher;
class Database;
class QTXVerticalList;

// The pane of the older in-audit search box: each search text runs the two
// searchers, which the pane keeps for its whole life, and lists the section
// and question hits, or takes the state of a search too broad (more than 50
// hits together) or of no hits. A chosen hit goes to the box that owns the
// pane. Its skin is made the first time the pane is polished; hits found
// before that wait for the lists.
class AuditSearchResults : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView BROAD_SEARCH{"broadSearch"};
    static constexpr QLatin1StringView EMPTY_SEARCH{"emptySearch"};
    static constexpr int MIN_SIDE = 400;

    explicit AuditSearchResults(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    void setAuditNumber(const QString &auditNumber) { m_auditNumber = auditNumber; }
    // Runs a search for the text.
    void setSearchText(const QString &text);
    void setSearchOwner(AuditSearcher *owner) { m_owner = owner; }

    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] AuditSearchResultsSkin *skin() const { return m_skin; }
    // The lists, once the skin exists.
    [[nodiscard]] QTXVerticalList *dgSectionResults() const;
    [[nodiscard]] QTXVerticalList *dgQuestionResults() const;
    [[nodiscard]] const SectionSearcher &sectionSearcher() const { return m_sectionSearcher; }
    [[nodiscard]] const QuestionSearcher &questionSearcher() const { return m_questionSearcher; }

    // Four fifths of the parent's width and height, at least 400 × 400 while the parent has the room.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void attachSkin();
    void setState(const QString &state);
    void giveSections(const QVariantList &hits);
    void giveQuestions(const QVariantList &hits);

    SectionSearcher m_sectionSearcher;
    QuestionSearcher m_questionSearcher;
    QString m_auditNumber;
    QString m_state{EMPTY_SEARCH};
    QPointer<AuditSearcher> m_owner;
    AuditSearchResultsSkin *m_skin = nullptr;
    std::optional<QVariantList> m_pendingSections;
    std::optional<QVariantList> m_pendingQuestions;
    qsizetype m_sectionCount = 0;
    qsizetype m_questionCount = 0;
};

} // namespace qtx
