/*
 * Paints text rows around a selected middle one and turns drags, taps, wheel notches and arrow
 * keys into whole row steps. User input goes through turnBy() to settle(), which brings the index
 * into range, ends any pull and emits turned only if the row changed; the setters change the
 * selection silently. During a drag only m_dragOffset moves, and the selection waits for the
 * release. Row height comes from the font, so painting, size hints and tap distances all follow
 * it.
 */
#include "platform/ui/SpinnerWheel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

// A press that moves less than this is a tap, not a drag.
constexpr int DRAG_THRESHOLD = 6;

} // namespace

SpinnerWheel::SpinnerWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The height stays at the size hint, a whole number of rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SpinnerWheel::setItems(const QStringList &items)
{
    m_items = items;
    // The index is kept where the new list allows: 5 becomes 2 in a list of three. The inner max
    // keeps the upper bound at 0 for an empty list, since clamp needs its bounds in order.
    m_selected = std::clamp(m_selected, 0, std::max(0, int(m_items.size()) - 1));
    updateGeometry();
    update();
}

void SpinnerWheel::setSelectedIndex(int index)
{
    if (m_items.isEmpty())
        return;
    m_selected = normalised(index);
    update();
}

QString SpinnerWheel::selectedItem() const
{
    return m_items.isEmpty() ? QString() : m_items.at(m_selected);
}

void SpinnerWheel::setWrapping(bool wrapping)
{
    m_wrapping = wrapping;
    update();
}

void SpinnerWheel::setVisibleRows(int rows)
{
    m_visibleRows = std::max(1, rows);
    updateGeometry();
    update();
}

void SpinnerWheel::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

int SpinnerWheel::rowHeight() const
{
    return fontMetrics().height() * 2;
}

QPoint SpinnerWheel::rowCentre(int rowsFromSelection) const
{
    return QPoint(width() / 2, height() / 2 + rowsFromSelection * rowHeight());
}

QSize SpinnerWheel::sizeHint() const
{
    int widest = fontMetrics().horizontalAdvance(u"00"_s);
    for (const QString &item : m_items)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item));
    // Four average characters beyond the widest text: paintEvent takes two as margins, and two are
    // left for the selected row, whose bold text can be wider than measured here.
    return QSize(widest + 2 * fontMetrics().averageCharWidth() * 2, rowHeight() * m_visibleRows);
}

QSize SpinnerWheel::minimumSizeHint() const
{
    return QSize(fontMetrics().averageCharWidth() * 3, rowHeight() * m_visibleRows);
}

// With five rows and wrapping, -1 gives (-1 + 5) % 5 = 4 and 7 gives 2; the added count is needed
// because % keeps the sign of a negative index. Without wrapping they stop at 0 and 4. An empty
// wheel gives 0, which is no valid row.
int SpinnerWheel::normalised(int index) const
{
    const int count = int(m_items.size());
    if (count == 0)
        return 0;
    if (m_wrapping)
        return ((index % count) + count) % count;
    return std::clamp(index, 0, count - 1);
}

void SpinnerWheel::settle(int index)
{
    const int before = m_selected;
    m_selected = normalised(index);
    m_dragOffset = 0;
    update();
    // Emitted last, when the selection and offset are already final for a handler that reads them.
    if (m_selected != before)
        Q_EMIT turned(m_selected);
}

void SpinnerWheel::turnBy(int rows)
{
    if (m_items.isEmpty() || rows == 0)
        return;
    settle(m_selected + rows);
}

void SpinnerWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const int row = rowHeight();
    const int count = int(m_items.size());
    if (count == 0)
        return;
    const int middle = height() / 2 + m_dragOffset;
    // Rows to paint on each side of the middle. At height 200 and row 40 this is 200 / 80 + 2 = 4,
    // two more than fit, so rows pulled in by a drag show up.
    const int reach = height() / (2 * row) + 2;
    QFont normal = font();
    QFont selected = font();
    selected.setBold(true);
    const int margin = fontMetrics().averageCharWidth();
    for (int k = -reach; k <= reach; ++k) {
        const int index = m_selected + k;
        // A wheel that does not wrap leaves blank space past its ends; a wrapping one fills it
        // through normalised().
        if (!m_wrapping && (index < 0 || index >= count))
            continue;
        const QRect rect(margin, middle + k * row - row / 2, width() - 2 * margin, row);
        // No row is highlighted while the rows are pulled away from rest.
        const bool isSelected = k == 0 && m_dragOffset == 0;
        painter.setFont(isSelected ? selected : normal);
        painter.setPen(
            isSelected ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText));
        painter.drawText(rect, int(m_alignment), m_items.at(normalised(index)));
    }
}

void SpinnerWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragged = false;
    m_pressY = int(event->position().y());
    event->accept();
}

void SpinnerWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const int offset = int(event->position().y()) - m_pressY;
    // Once set, this stays set until the next press, so a drag brought back to its start is not
    // taken for a tap.
    if (std::abs(offset) >= DRAG_THRESHOLD)
        m_dragged = true;
    if (m_dragged) {
        m_dragOffset = offset;
        update();
    }
    event->accept();
}

void SpinnerWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    const int row = rowHeight();
    if (m_dragged) {
        // Pulling the rows down brings earlier rows to the middle.
        const int rows = int(std::lround(double(int(event->position().y()) - m_pressY) / row));
        // Cleared here because turnBy(0) returns before settle(): a short pull must still spring
        // back, which also needs the update() below. Pulled down 90 with rows of 40, 2.25 rounds
        // to 2 and the wheel turns back two rows.
        m_dragOffset = 0;
        turnBy(-rows);
        update();
    } else {
        // Distance of the tap from the middle, in rows: at height 200 and row 40, a tap at 170 is
        // 70 / 40 = 1.75, so two rows on. A tap near the middle rounds to 0 and turns nothing.
        const double fromMiddle = event->position().y() - height() / 2.0;
        turnBy(int(std::lround(fromMiddle / row)));
    }
    event->accept();
}

void SpinnerWheel::wheelEvent(QWheelEvent *event)
{
    // A wheel notch counts 120, positive when turned away from the user, so 240 moves two rows
    // back.
    const int notches = event->angleDelta().y() / 120;
    turnBy(-notches);
    event->accept();
}

void SpinnerWheel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        turnBy(-1);
        break;
    case Qt::Key_Down:
        turnBy(1);
        break;
    default:
        // Other keys go to the base class unaccepted, so a parent can still use them.
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

void SpinnerWheel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace qtx

#include "moc_SpinnerWheel.cpp"
