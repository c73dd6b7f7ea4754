/*
 * Stacks rows of differing heights in a scroll area and, with virtual layout, keeps widgets only
 * for the rows in view. Changes to items, renderer or switches are recorded and m_commit is
 * invalidated; its callback, commitProperties, sets the scroll bars and then runs a due layout
 * pass. A pass fills m_offsets, in which row i spans m_offsets[i] up to m_offsets[i + 1], then
 * sizes the data group and places the rows from it. While estimating, m_offsets is rebuilt from
 * m_heights as rows are measured, and the view is moved along so that an anchor row stays put on
 * the screen.
 */
#include "controls/widgets/QTXVerticalList.h"

#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qtx {

using namespace Qt::StringLiterals;

QTXVerticalList::QTXVerticalList(QWidget *parent)
    : QScrollArea(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_skin = new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), this);
    setVerticalScrollBar(m_skin);
    m_dataGroup = new QWidget;
    m_rows = new QVBoxLayout(m_dataGroup);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch keeps added rows at the top and stays the last layout item, which is why addRow
    // inserts at count() - 1 and rowCount subtracts one.
    m_rows->addStretch(1);
    setWidget(m_dataGroup);
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Set while the list itself moves the bar. Placing rows from here then would re-enter
        // placeRowsInView in the middle of its measuring.
        if (m_scrolling)
            return;
        // Moved by a person: the row scrolled to need no longer stay where it was.
        m_kept = -1;
        // With a pass pending the offsets may belong to other items or another width, so the rows
        // wait for that pass.
        if (m_virtual && m_measured && !m_layoutPending)
            placeRowsInView();
    });
}

void QTXVerticalList::setDisableVScroll(bool disable)
{
    if (!EventTarget::changeProperty(this, m_disableV, disable, u"disableVScroll"_s, m_vPending))
        return;
    m_commit.invalidate();
}

void QTXVerticalList::setDisableHScroll(bool disable)
{
    if (!EventTarget::changeProperty(this, m_disableH, disable, u"disableHScroll"_s, m_hPending))
        return;
    m_commit.invalidate();
}

void QTXVerticalList::addRow(QWidget *row)
{
    m_rows->insertWidget(m_rows->count() - 1, row);
}

void QTXVerticalList::clearRows()
{
    while (m_rows->count() > 1) {
        // takeAt hands over the layout item but not its widget's deletion, so both are deleted.
        // The loop stops when only the stretch is left.
        QLayoutItem *item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
}

int QTXVerticalList::rowCount() const
{
    return m_rows->count() - 1;
}

void QTXVerticalList::setItemRenderer(ItemRendererFactory factory)
{
    m_factory = std::move(factory);
    m_kept = -1;
    // The list sizes its data group itself, so the scroll range follows each pass at once.
    setWidgetResizable(false);
    // Rows made by the former factory cannot serve the new one, so the shown, spare and measuring
    // rows all go, and later passes build others.
    qDeleteAll(m_shown);
    m_shown.clear();
    qDeleteAll(m_spare);
    m_spare.clear();
    delete m_measurer;
    m_measurer = nullptr;
    invalidateLayout();
}

void QTXVerticalList::setDataProvider(const QVariantList &items)
{
    m_items = items;
    // The kept index pointed into the former items.
    m_kept = -1;
    invalidateLayout();
}

void QTXVerticalList::setUseVirtualLayout(bool on)
{
    if (on == m_virtual)
        return;
    m_virtual = on;
    invalidateLayout();
}

void QTXVerticalList::setMeasuresEveryRow(bool every)
{
    if (every == m_measureEvery)
        return;
    m_measureEvery = every;
    invalidateLayout();
}

void QTXVerticalList::invalidateLayout()
{
    // Clearing m_measured bars the scroll handler from using outdated offsets; m_layoutPending
    // makes the next commit run layoutItems. Both are plain flags, so several calls before a
    // commit ask for one pass.
    m_measured = false;
    m_layoutPending = true;
    m_commit.invalidate();
}

void QTXVerticalList::itemsUpdated()
{
    for (QTXListItemRenderer *row : std::as_const(m_shown))
        row->redraw();
    invalidateLayout();
}

void QTXVerticalList::ensureIndexIsVisible(int index)
{
    if (m_items.isEmpty())
        return;
    // The row positions used below must match the present items, so a due pass runs now.
    if (m_layoutPending)
        m_commit.validateNow();
    index = std::clamp(index, 0, int(m_items.size()) - 1);
    // Its own height, not the estimate, decides where the view must go.
    const bool estimated = isEstimating() && m_measured && m_heights.value(index, 0) < 0;
    if (estimated) {
        measureRow(index);
        rebuildOffsets();
        sizeDataGroup();
    }
    // With a view 300 high at 100, a row from 380 to 429 scrolls to 429 + 1 - 300 = 130. If that
    // row were 400 high, std::min would pick its top, 380, so that a row taller than the view
    // shows its beginning.
    const QRect row = itemRect(index);
    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value();
    const int seen = viewport()->height();
    int value = top;
    if (row.top() < top)
        value = row.top();
    else if (row.bottom() >= top + seen)
        value = std::min(row.top(), row.bottom() + 1 - seen);
    if (!isEstimating()) {
        bar->setValue(value);
        return;
    }
    // A plain setValue would reach the scroll handler, which clears m_kept. After the quiet move
    // the rows have to be placed here, around the row asked for.
    scrollQuietly(value);
    m_kept = index;
    placeRowsInView(index);
}

QList<QTXListItemRenderer *> QTXVerticalList::itemRenderers() const
{
    // The hash has no order, so the indexes are sorted first.
    QList<int> indexes = m_shown.keys();
    std::sort(indexes.begin(), indexes.end());
    QList<QTXListItemRenderer *> rows;
    for (int i : indexes)
        rows.append(m_shown.value(i));
    return rows;
}

QTXListItemRenderer *QTXVerticalList::rendererAt(int index) const
{
    return m_shown.value(index);
}

QRect QTXVerticalList::itemRect(int index) const
{
    // A row needs its own offset and the next one; before the first pass there are none and the
    // rectangle is empty.
    if (index < 0 || index + 1 >= m_offsets.size())
        return {};
    return {0, m_offsets.at(index), m_dataGroup->width(), m_offsets.at(index + 1) - m_offsets.at(index)};
}

void QTXVerticalList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_factory)
        invalidateLayout();
}

bool QTXVerticalList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Resize && m_factory) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A new width can change row heights and calls for a full pass. With the same width the
        // offsets still hold, so a virtual list can fill newly exposed space at once.
        if (resize->size().width() != m_measuredWidth)
            invalidateLayout();
        else if (m_virtual && !m_layoutPending)
            placeRowsInView();
    }
    return QScrollArea::eventFilter(watched, event);
}

int QTXVerticalList::heightOf(QTXListItemRenderer *row, int width) const
{
    const int h = row->hasHeightForWidth() ? row->heightForWidth(width) : -1;
    // An invalid size hint of -1 becomes 0. Heights must not be negative, since rowAt searches
    // m_offsets as a sorted list.
    return std::max(0, h >= 0 ? h : row->sizeHint().height());
}

QTXListItemRenderer *QTXVerticalList::takeRenderer()
{
    // A spare still carries its former item and is hidden, so callers fill the row, and placing it
    // shows it.
    QTXListItemRenderer *row = m_spare.isEmpty() ? m_factory() : m_spare.takeLast();
    row->setParent(m_dataGroup);
    return row;
}

void QTXVerticalList::fill(QTXListItemRenderer *row, int index)
{
    row->setItemIndex(index);
    row->setData(m_items.at(index));
}

// Measures each item exactly: a row on show measures itself, the others share one hidden row that
// is refilled for each. Heights of 40, 60 and 50 give the offsets 0, 40, 100 and 150, the last
// being the total height.
void QTXVerticalList::measureItems(int width)
{
    const int n = int(m_items.size());
    m_offsets.resize(n + 1);
    m_offsets[0] = 0;
    for (int i = 0; i < n; ++i) {
        QTXListItemRenderer *row = m_shown.value(i);
        if (!row) {
            if (!m_measurer) {
                m_measurer = m_factory();
                m_measurer->setParent(this);
                m_measurer->hide();
            }
            row = m_measurer;
        }
        fill(row, i);
        m_offsets[i + 1] = m_offsets[i] + heightOf(row, width);
    }
    m_measuredWidth = width;
    m_measured = true;
}

void QTXVerticalList::layoutItems()
{
    // Cleared first, so that an invalidation during the pass stays recorded and asks for another.
    m_layoutPending = false;
    if (!m_factory)
        return;
    const int n = int(m_items.size());
    const int width = viewport()->width();
    // Rows whose item is gone go back to the spares.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() >= n) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_virtual) {
        for (int i = 0; i < n; ++i) {
            QTXListItemRenderer *row = m_shown.value(i);
            if (!row)
                m_shown.insert(i, row = takeRenderer());
            fill(row, i);
        }
        // Each item has its own row now, so no spare will be needed.
        qDeleteAll(m_spare);
        m_spare.clear();
    }
    int keep = -1;
    if (isEstimating()) {
        keep = layoutEstimated(width);
    } else {
        measureItems(width);
        sizeDataGroup();
    }
    if (m_virtual) {
        placeRowsInView(keep);
    } else {
        for (int i = 0; i < n; ++i) {
            QTXListItemRenderer *row = m_shown.value(i);
            row->setGeometry(itemRect(i));
            row->show();
        }
    }
    ++m_passes;
    Event done{QString(UPDATE_COMPLETE)};
    EventTarget::dispatchEvent(this, done);
    Q_EMIT updateComplete();
}

int QTXVerticalList::layoutEstimated(int width)
{
    const int n = int(m_items.size());
    // The row that keeps its place on the screen: the one scrolled to, while
    // the view has not moved since (the rows around it may still be growing),
    // or else the one at the top of the view.
    int anchor = 0;
    int shift = 0;
    if (n > 0 && m_offsets.size() > 1) {
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        const bool keptInView = m_kept >= 0 && m_kept < n && m_kept + 1 < m_offsets.size()
            && m_offsets.at(m_kept) < bottom && m_offsets.at(m_kept + 1) > top;
        anchor = keptInView ? m_kept : std::min(rowAt(top), n - 1);
        // The distance from the view's top to the anchor, taken from the old offsets before they
        // are rebuilt. An anchor at 480 under a view at 500 gives -20; if it then moves to 600,
        // the view goes to 620.
        shift = m_offsets.value(anchor, top) - top;
    }
    // Items or width may have changed, so earlier heights and their mean are dropped.
    // m_measuredWidth must be set before measureRow reads it.
    m_heights.fill(-1, n);
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_measuredWidth = width;
    m_measured = true;
    if (n == 0) {
        rebuildOffsets();
        sizeDataGroup();
        return -1;
    }
    // The first row measured gives the estimate for all the others.
    measureRow(anchor);
    rebuildOffsets();
    sizeDataGroup();
    scrollQuietly(m_offsets.at(anchor) - shift);
    return anchor;
}

// Expects a row whose height is still -1, as a second call would count it twice in the mean. The
// row enters m_shown even when it is out of view; placeRowsInView later moves it to the spares.
void QTXVerticalList::measureRow(int index)
{
    QTXListItemRenderer *row = m_shown.value(index);
    if (!row)
        m_shown.insert(index, row = takeRenderer());
    fill(row, index);
    const int h = heightOf(row, m_measuredWidth);
    m_heights[index] = h;
    m_measuredSum += h;
    ++m_measuredCount;
}

void QTXVerticalList::rebuildOffsets()
{
    const int n = int(m_items.size());
    // The mean is rounded down: heights of 40, -1 and 61 give an estimate of 50 and the offsets 0,
    // 40, 90 and 151.
    const int estimate = m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : 0;
    m_offsets.resize(n + 1);
    m_offsets[0] = 0;
    for (int i = 0; i < n; ++i) {
        const int h = m_heights.at(i);
        m_offsets[i + 1] = m_offsets[i] + (h >= 0 ? h : estimate);
    }
}

int QTXVerticalList::rowAt(int y) const
{
    // The first row whose bottom is below y.
    const int n = int(m_offsets.size()) - 1;
    // Searches the row bottoms, so the lower edge belongs to the next row: with offsets 0, 40, 100
    // and 150, y = 40 finds row 1 and y = 150 is clamped to the last row, 2.
    const int found
        = int(std::upper_bound(m_offsets.cbegin() + 1, m_offsets.cend(), y) - m_offsets.cbegin()) - 1;
    return std::clamp(found, 0, std::max(0, n - 1));
}

void QTXVerticalList::sizeDataGroup()
{
    // A shorter group pulls the view up with it: that is no person's scrolling.
    const bool quiet = std::exchange(m_scrolling, true);
    // A minimum height would keep resize from shortening the group.
    m_dataGroup->setMinimumHeight(0);
    m_dataGroup->resize(viewport()->width(), std::max(m_offsets.last(), viewport()->height()));
    m_scrolling = quiet;
}

void QTXVerticalList::scrollQuietly(int value)
{
    const bool quiet = std::exchange(m_scrolling, true);
    verticalScrollBar()->setValue(value);
    m_scrolling = quiet;
}

void QTXVerticalList::placeRowsInView(int keep)
{
    const int n = int(m_offsets.size()) - 1;
    if (n <= 0) {
        for (QTXListItemRenderer *row : std::as_const(m_shown)) {
            row->hide();
            m_spare.append(row);
        }
        m_shown.clear();
        return;
    }
    // Rows coming into view are measured first. The row asked for (or else
    // the first in view that was measured before, or else the top one)
    // keeps its place on the screen while the heights and the estimate
    // change around it, and a view at the end stays at the end; moving the
    // view for that can bring other rows in, so until none is new.
    while (isEstimating()) {
        const int top = verticalScrollBar()->value();
        const int seen = viewport()->height();
        const int bottom = top + seen;
        const int first = rowAt(top);
        bool anchored = keep >= 0 && keep < n;
        const bool atEnd = !anchored && top > 0 && bottom >= m_offsets.last();
        int anchor = anchored ? keep : first;
        int shift = m_offsets.at(anchor) - top;
        bool measured = false;
        int y = m_offsets.at(first);
        // Walks by measured heights, not estimates: in a view of 100, rows estimated at 50 but
        // really 20 high need five rows, not two. The first row is taken even if the view has no
        // height.
        for (int i = first; i < n && (i == first || y < bottom); ++i) {
            if (m_heights.at(i) < 0) {
                measureRow(i);
                measured = true;
            } else if (!anchored) {
                // When no row was asked for, the first one already measured becomes the anchor,
                // with its shift read before the offsets change.
                anchored = true;
                anchor = i;
                shift = m_offsets.at(i) - top;
            }
            y += m_heights.at(i);
        }
        // A further round happens only after at least one new height was found, so the loop ends.
        if (!measured)
            break;
        rebuildOffsets();
        sizeDataGroup();
        scrollQuietly(atEnd ? std::max(0, m_offsets.last() - seen) : m_offsets.at(anchor) - shift);
    }
    // Read again, because the loop may have moved the view.
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The first row whose bottom is below the top of the view, through the last that starts above its bottom.
    const int first = rowAt(top);
    int last = first;
    while (last + 1 < n && m_offsets.at(last + 1) < bottom)
        ++last;
    // Rows out of view are released before new ones are taken, so the loop below can reuse them.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            m_spare.append(it.value());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last && i < n; ++i) {
        QTXListItemRenderer *row = m_shown.value(i);
        if (!row)
            m_shown.insert(i, row = takeRenderer());
        fill(row, i);
        row->setGeometry(itemRect(i));
        row->show();
    }
}

void QTXVerticalList::commitProperties()
{
    // Switched back on, a direction is always scrollable, not automatic.
    if (m_hPending && horizontalScrollBar()) {
        setHorizontalScrollBarPolicy(m_disableH ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        horizontalScrollBar()->setEnabled(!m_disableH);
        m_hPending = false;
    }
    if (m_vPending && verticalScrollBar()) {
        setVerticalScrollBarPolicy(m_disableV ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setEnabled(!m_disableV);
        m_vPending = false;
    }
    m_dataGroup->setAttribute(Qt::WA_InputMethodEnabled);
    // Comes after the policies, because showing a scroll bar can narrow the viewport the rows are
    // measured against.
    if (m_layoutPending)
        layoutItems();
}

} // namespace qtx

#include "moc_QTXVerticalList.cpp"
