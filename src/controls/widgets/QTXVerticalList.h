#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>
#include <QVector>

#include <functional>

class QVBoxLayout;

namespace qtx {

class QTXListItemRenderer;
class QTXVerticalScrollBarSkin;

// The list the screens put their rows in: rows of varying height stacked in
// a data group, no horizontal scrolling by default, and the application's
// thin vertical scroll bar. The two scroll switches act at the next commit.
//
// Rows come either one by one (addRow) or from a data provider: a list of
// items and a factory of item renderers, one row per item, each told its
// item and its position. Without virtual layout every row is built and the
// data group is as tall as all of them; with it only the rows in view exist
// and are handed other items while the list scrolls. A virtual list measures
// a row when it first shows and gives every row not yet shown the mean height
// of those measured, so opening a list of thousands costs a screen of rows;
// the rows in view keep their place on the screen while the estimates above
// them are corrected. A virtual list sized to its rows measures every row
// instead, through one row kept for measuring. Each layout pass ends in
// "updateComplete".
class QTXVerticalList : public QScrollArea
{
    Q_OBJECT

public:
    explicit QTXVerticalList(QWidget *parent = nullptr);

    [[nodiscard]] bool disableVScroll() const { return m_disableV; }
    void setDisableVScroll(bool disable);
    [[nodiscard]] bool disableHScroll() const { return m_disableH; }
    void setDisableHScroll(bool disable);

    // The list owns the rows; they stack in the order added.
    void addRow(QWidget *row);
    void clearRows();
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] QWidget *dataGroup() const { return m_dataGroup; }
    [[nodiscard]] QTXVerticalScrollBarSkin *scrollBarSkin() const { return m_skin; }
    void validateNow() { m_commit.validateNow(); }

    static constexpr QLatin1StringView UPDATE_COMPLETE{"updateComplete"};

    using ItemRendererFactory = std::function<QTXListItemRenderer *()>;
    void setItemRenderer(ItemRendererFactory factory);
    [[nodiscard]] const QVariantList &dataProvider() const { return m_items; }
    // The rows follow at the next layout pass.
    void setDataProvider(const QVariantList &items);
    [[nodiscard]] bool useVirtualLayout() const { return m_virtual; }
    void setUseVirtualLayout(bool on);
    // For a virtual list whose height follows its rows' (a short list of
    // hits): every row is measured at each pass, so itemRect is exact.
    [[nodiscard]] bool measuresEveryRow() const { return m_measureEvery; }
    void setMeasuresEveryRow(bool every);
    // Lays the rows out again at the next pass (a new width, edited items).
    void invalidateLayout();
    // Redraws the rows that show items edited in place and measures again.
    void itemsUpdated();
    // Scrolls the least distance that shows the row of the item; an index
    // past the last scrolls to the last row.
    void ensureIndexIsVisible(int index);
    // The rows that exist, in item order; with virtual layout the rows in view.
    [[nodiscard]] QList<QTXListItemRenderer *> itemRenderers() const;
    // The row showing the item, or none (not built, or out of view).
    [[nodiscard]] QTXListItemRenderer *rendererAt(int index) const;
    // Where the item's row lies in the data group (also for rows not built);
    // in a virtual list a row not yet shown has an estimated place and height.
    [[nodiscard]] QRect itemRect(int index) const;
    [[nodiscard]] int layoutPasses() const { return m_passes; }

Q_SIGNALS:
    void updateComplete();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitProperties();
    void layoutItems();
    void measureItems(int width);
    // Returns the row that keeps its place on the screen, or -1 without rows.
    [[nodiscard]] int layoutEstimated(int width);
    // Places the rows the view shows; the row kept, when given, stays where it stands in the view.
    void placeRowsInView(int keep = -1);
    [[nodiscard]] bool isEstimating() const { return m_virtual && !m_measureEvery; }
    void measureRow(int index);
    void rebuildOffsets();
    [[nodiscard]] int rowAt(int y) const;
    void sizeDataGroup();
    void scrollQuietly(int value);
    [[nodiscard]] QTXListItemRenderer *takeRenderer();
    void fill(QTXListItemRenderer *row, int index);
    [[nodiscard]] int heightOf(QTXListItemRenderer *row, int width) const;

    QWidget *m_dataGroup = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QTXVerticalScrollBarSkin *m_skin = nullptr;
    bool m_disableV = false;
    bool m_disableH = false;
    bool m_vPending = false;
    bool m_hPending = false;

    ItemRendererFactory m_factory;
    QVariantList m_items;
    bool m_virtual = false;
    bool m_measureEvery = false;
    bool m_scrolling = false;
    bool m_layoutPending = false;
    bool m_measured = false;
    int m_measuredWidth = -1;
    int m_passes = 0;
    QVector<int> m_offsets;
    // While estimating: each item's measured height, -1 until its row shows.
    QVector<int> m_heights;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    // The row last scrolled to, until the view is moved otherwise.
    int m_kept = -1;
    // Rows by the item they show; with virtual layout only those in view.
    QHash<int, QTXListItemRenderer *> m_shown;
    QList<QTXListItemRenderer *> m_spare;
    QTXListItemRenderer *m_measurer = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
