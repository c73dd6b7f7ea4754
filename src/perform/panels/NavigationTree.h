#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace qtx {

class NavigationSectionRenderer;
class Section;

// The navigator's section column: one NavigationSectionRenderer per section
// in the scroller `navScroll`, stacked in its data group `navItemGroup`.
class NavigationTree : public QScrollArea
{
    Q_OBJECT

public:
    explicit NavigationTree(QWidget *parent = nullptr);

    // Null is ignored; each call draws the column anew from the sections.
    void setData(const QList<Section *> *sections);
    [[nodiscard]] const QList<QPointer<Section>> &data() const { return m_data; }
    [[nodiscard]] QList<NavigationSectionRenderer *> rows() const;
    [[nodiscard]] QWidget *navItemGroup() const { return m_group; }

private:
    QList<QPointer<Section>> m_data;
    QWidget *m_group = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

} // namespace qtx
