#pragma once

#include "shell/widgets/QTXPopOverView.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace qtx {

class Database;
class NavigationContainer;
class Section;

// The slide-up navigator over a question screen: the audit's top-level
// sections with their status bars beside the questions of the section whose
// arrow was tapped. A choice raises "changeSectionFromNav" or
// "changeQuesFromNav" with the fields the host reads set; it only reads the
// database. The host sets `auditNumber` and `sectionIndex` before opening it.
class QTXNavPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATA_LOADED{"dataloaded"};
    static constexpr QLatin1StringView CHANGE_SECTION_FROM_NAV{"changeSectionFromNav"};
    static constexpr QLatin1StringView CHANGE_QUES_FROM_NAV{"changeQuesFromNav"};

    explicit QTXNavPopOverView(Database &db, QWidget *parent = nullptr);
    ~QTXNavPopOverView() override;

    QString auditNumber;
    int sectionIndex = 0;
    QPointer<Section> selectedSection;
    int tempSectionIndex = 0;
    int tempQuesIndex = 0;
    QPointer<Section> currentSectionData;
    QVariantMap currentQuestionData;

    // The strip at the top that the panel leaves to the host: the host's own
    // tool bar shows through it and takes its taps, so the pull-menu button
    // that opened the panel can close it again. 0 covers the whole host.
    void setTopInset(int inset);
    [[nodiscard]] int topInset() const { return m_topInset; }

    [[nodiscard]] NavigationContainer *container() const { return m_container; }
    [[nodiscard]] const std::vector<std::unique_ptr<Section>> &sections() const { return m_sections; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createChildren();
    void loadSections();
    void sectionChosen(QObject *row);
    void questionChosen(QObject *row);
    void applyInset();

    Database &m_db;
    NavigationContainer *m_container = nullptr;
    int m_topInset = 0;
    std::vector<std::unique_ptr<Section>> m_sections;
};

} // namespace qtx
