#pragma once

#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

namespace qtx {

class Database;
class QTXMobileView;
class QTXNavPopOverView;
class QTXPopOverView;
class QTXRelatedDocsPopOverView;

// The panels a section's question screen opens over itself from its bar:
// the navigator, the in-audit search and the related documents. It makes
// them, sizes them to the application, slides them at the screen's pace and
// lets each go once it has slid out; what a choice in one of them means is
// the screen's.
class SectionPanels
{
public:
    struct Options {
        // Makes the search panel; without it the screen has no search.
        std::function<QTXPopOverView *()> searchPanel = {};
        int panelSlideMs = -1; // the panels' own pace when negative
        std::function<void()> navigatorSectionChosen = {};
        std::function<void()> navigatorQuestionChosen = {};
        std::function<void()> searchQuestionHit = {};
        std::function<void()> searchSectionHit = {};
    };

    SectionPanels(QTXMobileView &host, Database &db, Options options);

    [[nodiscard]] QTXNavPopOverView *navigator() const;
    [[nodiscard]] QTXPopOverView *search() const;
    [[nodiscard]] QTXRelatedDocsPopOverView *docs() const;
    [[nodiscard]] bool isAnyOpen() const;

    // The size of the application, or of the screen before it is known.
    [[nodiscard]] QSize appSize() const;
    // Sized to the application and sliding at the screen's pace.
    void prepare(QTXPopOverView *panel) const;
    // Gone once it has slid out; its host may live on for long.
    static void dismiss(QTXPopOverView *panel);

    // Opens below `topInset`, so the bar's pull-menu button can close it again.
    void openNavigator(int sectionIndex, const QString &auditNumber, int topInset);
    void closeNavigator();
    void openSearch(const QString &auditNumber);
    void closeSearch();
    void openDocs(const QString &auditNumber);
    void closeDocs();

private:
    QTXMobileView &m_host;
    Database &m_db;
    Options m_options;
    QPointer<QTXNavPopOverView> m_nav;
    QPointer<QTXRelatedDocsPopOverView> m_docs;
    QPointer<QTXPopOverView> m_search;
};

} // namespace qtx
