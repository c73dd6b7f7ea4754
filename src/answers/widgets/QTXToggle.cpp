/*
 * Builds a tile for each answer option that has a detail row and tracks which one is selected.
 * Setters mark what changed and request a commit, which rebuilds the tiles, then applies a new
 * width, then measures the height. A tapped tile announces itself before it changes state, and the
 * group uses that moment to clear the previous tile and record the new index. Indexes are
 * positions in the skin's tile list, not row numbers of the items.
 */
#include "answers/widgets/QTXToggle.h"

#include "answers/AnswerOptionReads.h"
#include "answers/widgets/QTXToggleItem.h"
#include "answers/widgets/QTXToggleSkin.h"
#include "perform/SectionUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.answers.QTXToggle"_s);
    return logger;
}

bool isLandscape()
{
    return AuditConstants::APP_ORIENTATION() == QLatin1StringView(AuditConstants::LANDSCAPE_MODE);
}

// The re-measure after a width change waits for the tiles' own passes.
constexpr int REMEASURE_DELAY_MS = 50;
} // namespace

QTXToggle::QTXToggle(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_skin(new QTXToggleSkin(this))
    , m_commit(this, [this] { commitProperties(); })
{
    m_skin->setObjectName(u"toggleSkin"_s);
    const double scale = StyleRegistry::instance().scaleFactor();
    if (scale > 0)
        m_scale = scale;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

QTXToggle::~QTXToggle() = default;

// With width 1000 and padding 10 a landscape tile gets 250 - 30 = 220 and a portrait tile 500 - 40
// = 460; fractions are cut off. A very narrow width can give a negative result, which buildTiles()
// raises to 0.
int QTXToggle::tileWidth(int width, bool landscape, double padding)
{
    return int(landscape ? width / 4.0 - 3 * padding : width / 2.0 - 4 * padding);
}

void QTXToggle::setItems(const std::optional<QList<QVariantMap>> &items)
{
    // No value keeps the present tiles, whereas an empty list goes through and removes them at the
    // commit.
    if (!items)
        return;
    m_items = items;
    m_itemsDirty = true;
    EventTarget::announceChange(this, u"items"_s);
    m_commit.invalidate();
}

void QTXToggle::setLabelField(const QString &field)
{
    if (EventTarget::changeProperty(this, m_labelField, field, u"labelField"_s, m_itemsDirty))
        m_commit.invalidate();
}

void QTXToggle::setSelectedItemIndex(int index)
{
    m_selectedItemIndex = index;
    EventTarget::announceChange(this, u"selectedItemIndex"_s);
}

QList<QTXToggleItem *> QTXToggle::tiles() const
{
    return m_skin->tiles();
}

// The order matters: the group's commit creates the tiles, their own commits create the labels,
// and only then can the height take the label text into account.
void QTXToggle::validateNow()
{
    m_commit.validateNow();
    for (QTXToggleItem *tile : tiles())
        tile->validateNow();
    measure();
}

void QTXToggle::commitProperties()
{
    // The flags are cleared before the work starts, so a change made during it marks them again.
    // Tiles come before widths, so that a pending width also reaches tiles built in this pass.
    if (std::exchange(m_itemsDirty, false))
        buildTiles();
    if (std::exchange(m_widthDirty, false)) {
        for (QTXToggleItem *tile : tiles())
            tile->setMinimumWidth(m_itemWidth);
        m_skin->layoutTiles();
        // With the group as context object, the timer's call is dropped if the group is destroyed
        // first.
        QTimer::singleShot(REMEASURE_DELAY_MS, this, [this] { measure(); });
    }
    measure();
}

void QTXToggle::buildTiles()
{
    if (!m_items)
        return;
    m_skin->removeAllTiles();
    m_selectedItem = nullptr;
    const int gap = qRound(5 * m_scale);
    m_skin->setGaps(gap, gap);
    m_skin->setRequestedColumnCount(-1);
    // The old index refers to tiles that are gone; it is -1 until a tile below matches the initial
    // selection.
    setSelectedItemIndex(-1);

    const double padding = AuditConstants::QUESTION_PADDING();
    const int minimumWidth = tileWidth(AuditConstants::APP_WIDTH(), isLandscape(), padding);
    const int minimumHeight = qRound(AuditConstants::ANSWER_BTN_HEIGHT() * m_scale);
    const AnswerOptionReads reads(m_db);
    for (const QVariantMap &row : std::as_const(*m_items)) {
        const QList<QVariantMap> details = reads.details(row.value(u"SEQ"_s), m_qDbSeq);
        if (details.isEmpty()) {
            // One unreadable option must not hide the answers after it.
            log().warn(u"buildTiles:option {0} of question {1} has no detail row"_s,
                row.value(u"SEQ"_s).toString(), m_qDbSeq);
            continue;
        }
        auto *tile = new QTXToggleItem;
        tile->setObjectName(u"toggleItem"_s);
        // Counted from the tiles already added: if the second of three options is skipped, the
        // third gets index 1, which is its place in tiles().
        const int index = int(m_skin->tiles().size());
        tile->setItemIndex(index);
        tile->setMinimumSize(qMax(0, minimumWidth), minimumHeight);
        tile->setLabelField(m_labelField);
        tile->setDataItem(row);
        const QString value = row.value(m_valueField).toString();
        // An empty value never matches, not even an empty initial selection.
        const bool selected = !value.isEmpty() && m_initialSelection && value == *m_initialSelection;
        tile->setIsSelected(selected);
        const QList<quint32> colors = SectionUtil::getQuestionColors(details.first(), false);
        tile->setBgColors(colors);
        tile->setBgColor(colors.value(0));
        if (selected) {
            setSelectedItemIndex(index);
            m_selectedItem = tile;
        }
        EventTarget::addEventListener(tile, QString(QTXToggleItem::SELECTION_STATE_CHANGE), this,
            [this, tile](Event &) { tileSelecting(tile); });
        m_skin->addTile(tile);
    }
    const QList<QTXToggleItem *> built = tiles();
    for (QTXToggleItem *tile : built) {
        tile->setIsFirstBtn(tile == built.first());
        tile->setIsLastBtn(tile == built.last());
    }
    updateGeometry();
}

// Runs inside the tapped tile's own event, while that tile is still unselected. A former choice is
// looked up by index and cleared, and the tapped tile marks itself after this returns. With no
// former choice it is marked here, and its own later call finds nothing to change. The index and
// selectedItem() are set before the change event, so listeners should read those.
void QTXToggle::tileSelecting(QTXToggleItem *tile)
{
    if (m_selectedItemIndex != -1) {
        if (QTXToggleItem *previous = tiles().value(m_selectedItemIndex))
            previous->setIsSelected(false);
    } else {
        tile->setIsSelected(true);
    }
    setSelectedItemIndex(tile->itemIndex());
    m_selectedItem = tile;
    Event change(QString(ITEM_OPTION_CHANGE), true, false);
    EventTarget::dispatchEvent(this, change);
}

void QTXToggle::setIsResized(bool)
{
    const int w = width() > 0 ? width() : AuditConstants::APP_WIDTH();
    const int next = tileWidth(w, isLandscape(), AuditConstants::QUESTION_PADDING());
    // The argument is not used: the call itself asks for a new width, and it is announced even
    // when the width stays the same.
    EventTarget::announceChange(this, u"isResized"_s);
    if (next == m_itemWidth)
        return;
    m_itemWidth = next;
    m_widthDirty = true;
    m_commit.invalidate();
}

void QTXToggle::measure()
{
    const int height = m_skin->contentHeight(width() > 0 ? width() : AuditConstants::APP_WIDTH());
    // Stopping at an unchanged height ends the round of resize, measure and new geometry once the
    // layout settles.
    if (height == m_itemsHeight)
        return;
    m_itemsHeight = height;
    EventTarget::announceChange(this, u"itemsHeight"_s);
    updateGeometry();
}

int QTXToggle::heightForWidth(int width) const
{
    return m_skin->contentHeight(width);
}

QSize QTXToggle::sizeHint() const
{
    const int w = width() > 0 ? width() : AuditConstants::APP_WIDTH();
    return {w, heightForWidth(w)};
}

QSize QTXToggle::minimumSizeHint() const
{
    // The last measured height keeps a layout from squeezing the tiles, while width 0 lets the
    // group shrink sideways.
    return {0, m_itemsHeight};
}

void QTXToggle::resizeEvent(QResizeEvent *)
{
    m_skin->setGeometry(rect());
    m_skin->layoutTiles();
    measure();
}

} // namespace qtx

#include "moc_QTXToggle.cpp"
