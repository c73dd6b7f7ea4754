#pragma once

#include <QLatin1StringView>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qtx {

class AuditSearchResults;
class AuditSearcherSkin;
class Database;

// The older in-audit search box: a search icon that widens a text input out
// of nothing, and a pane of hits that pops up under it while a text is typed.
// Choosing a hit closes the pane and empties the input; the box tells nobody
// which hit it was. It announces, without bubbling, "displayPopOpen" at every
// search the pane shows and "displayPopClose" when the pane is closed from
// outside or the icon is tapped, so a screen can cover its content meanwhile.
// Its skin is made the first time the box is polished.
class AuditSearcher : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DISPLAY_POP_OPEN{"displayPopOpen"};
    static constexpr QLatin1StringView DISPLAY_POP_CLOSE{"displayPopClose"};
    // Declared for the screens that name it; the box never sends it.
    static constexpr QLatin1StringView DISPLAY_SEARCH_INPUT{"displaySearchInput"};
    static constexpr int EXPANDED_WIDTH = 150;

    explicit AuditSearcher(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] bool isSearchExpanded() const { return m_expanded; }
    // Announces "isSearchExpandedChange", widens or collapses the input and,
    // collapsing, closes the pane.
    void setIsSearchExpanded(bool expanded);
    void setAuditNumber(const QString &auditNumber);

    void reactToSelectedSection(const QString &sectionSeq, const QString &sectionText);
    void reactToSelectedQuestion(const QString &questionSeq);
    // Empties the input, hides the pane and announces "displayPopClose"; nothing while the pane is hidden.
    void closeDisplayPopUp();

    [[nodiscard]] AuditSearchResults *results() const { return m_results; }
    [[nodiscard]] AuditSearcherSkin *skin() const { return m_skin; }
    [[nodiscard]] bool isPaneShown() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachSkin();
    void searchTextChanged(const QString &text);
    void showPane(bool shown);
    void applyInputWidth();
    void announce(QLatin1StringView type);

    AuditSearchResults *m_results = nullptr;
    AuditSearcherSkin *m_skin = nullptr;
    bool m_expanded = false;
    bool m_iconPressed = false;
};

} // namespace qtx
