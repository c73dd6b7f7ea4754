#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qtx {

class Database;
class NavigationTree;
class QTXVerticalList;
class Section;

// The navigator's two columns side by side: the section column
// (`lstTree`) and the question column (`lst`), which lists the top-level
// questions of the section whose arrow was tapped last. It enters its one
// state, "expanded", at its first commit and tells its owner so.
class NavigationContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView EXPANDED{"expanded"};

    NavigationContainer(Database &db, QWidget *parent = nullptr);

    void setNavData(const QList<Section *> &sections);
    [[nodiscard]] const QList<Section *> &navData() const { return m_navData; }
    [[nodiscard]] Section *selectedSection() const { return m_selectedSection; }
    void setSelectedSection(Section *section) { m_selectedSection = section; }
    [[nodiscard]] int selectedSectionIndex() const { return m_selectedSectionIndex; }
    // Also sets sectionNxtCol.
    void setSelectedSectionIndex(int index);
    [[nodiscard]] int sectionNxtCol() const { return m_sectionNxtCol; }
    [[nodiscard]] const QString &currentState() const { return m_state; }

    [[nodiscard]] NavigationTree *lstTree() const { return m_tree; }
    [[nodiscard]] QTXVerticalList *lst() const { return m_list; }
    [[nodiscard]] QWidget *cover() const { return m_cover; }
    [[nodiscard]] QVariantMap questionAt(int index) const;

    // Runs when the container has entered a state.
    std::function<void(const QString &state)> onStateChanged;

private:
    void commitProperties();
    void showQuestionsOf(int index);

    Database &m_db;
    QList<Section *> m_navData;
    QPointer<Section> m_selectedSection;
    int m_selectedSectionIndex = -1;
    int m_sectionNxtCol = 0;
    QString m_state;
    NavigationTree *m_tree = nullptr;
    QTXVerticalList *m_list = nullptr;
    QWidget *m_cover = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
