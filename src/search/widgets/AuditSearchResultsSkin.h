#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

class QTXVerticalList;
class SkinFade;

// The look of the older search box's results: a white bordered background
// and a content group that shows, by state, the two lists of hits under
// their captions ("normal", also "disabled" at half opacity), the message of
// a search too broad ("broadSearch") or the message of no hits
// ("emptySearch"). A list without hits is left out with its caption.
class AuditSearchResultsSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView BROAD_SEARCH{"broadSearch"};
    static constexpr QLatin1StringView EMPTY_SEARCH{"emptySearch"};

    explicit AuditSearchResultsSkin(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *background() const { return m_background; }
    [[nodiscard]] QWidget *contentGroup() const { return m_contentGroup; }
    [[nodiscard]] QTXVerticalList *dgSectionResults() const { return m_sections; }
    [[nodiscard]] QTXVerticalList *dgQuestionResults() const { return m_questions; }
    [[nodiscard]] QLabel *sectionsCaption() const { return m_sectionsCaption; }
    [[nodiscard]] QLabel *questionsCaption() const { return m_questionsCaption; }
    [[nodiscard]] QLabel *broadSearchMessage() const { return m_broadMessage; }
    [[nodiscard]] QLabel *emptySearchMessage() const { return m_emptyMessage; }
    // What the content group shows now: the lists, or one of the messages.
    [[nodiscard]] QWidget *shownGroup() const;

    [[nodiscard]] const QString &currentState() const { return m_state; }
    void setCurrentState(const QString &state);
    // The captions with the numbers found; a list of none is left out.
    void setCounts(qsizetype sections, qsizetype questions);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLists();

    QWidget *m_background = nullptr;
    QWidget *m_contentGroup = nullptr;
    QWidget *m_hits = nullptr;
    QWidget *m_broad = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_sectionsCaption = nullptr;
    QLabel *m_questionsCaption = nullptr;
    QLabel *m_broadMessage = nullptr;
    QLabel *m_emptyMessage = nullptr;
    QTXVerticalList *m_sections = nullptr;
    QTXVerticalList *m_questions = nullptr;
    SkinFade *m_fade = nullptr;
    QString m_state;
};

} // namespace qtx
