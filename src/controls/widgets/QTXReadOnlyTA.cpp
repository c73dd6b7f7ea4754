/*
 * Shows a read-only text in a rounded frame, cut to a fixed number of wrapped lines. setText()
 * stores the text and schedules a commit; the commit breaks it into lines for the label's current
 * width. A resize goes through placeLabel(), which sets the label's width and breaks the text
 * again if that width changed. The frame is painted from the label's geometry, so it follows the
 * label.
 */
#include "controls/widgets/QTXReadOnlyTA.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXReadOnlyTA::QTXReadOnlyTA(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QVBoxLayout(this))
    , m_notesTA(new QLabel(this))
    , m_commit(this, [this] { commitProperties(); })
{
    m_stack->setSpacing(5);
    m_stack->setContentsMargins(0, 5, 0, 5);
    m_stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_stack->addWidget(m_notesTA, 0, Qt::AlignLeft);
    m_notesTA->setTextFormat(Qt::PlainText);
    m_notesTA->setWordWrap(true);
    m_notesTA->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // White comes from the frame's fill, so the label never covers the frame's line.
    m_notesTA->setAutoFillBackground(false);
    m_notesTA->setMinimumHeight(qRound(80 * scale()));
    StyleRegistry::instance().applyTextStyle(m_notesTA, u"text14Normal"_s);
}

double QTXReadOnlyTA::scale()
{
    // Sizes and pen widths are multiplied by this, so a zero or negative factor falls back to 1.
    const double s = AuditConstants::APP_SCALE_FACTOR();
    return s > 0 ? s : 1;
}

void QTXReadOnlyTA::setText(const QString &text)
{
    const QString stored = text.isNull() ? u""_s : text;
    // Set before the comparison: a first "" equals the untouched m_text and returns below, yet it
    // still counts as a text that was set.
    m_textSet = true;
    if (stored == m_text)
        return;
    m_text = stored;
    EventTarget::announceChange(this, u"text"_s);
    m_commit.invalidate();
}

void QTXReadOnlyTA::commitProperties()
{
    // Until setText() has been called, the label keeps whatever it holds.
    if (m_textSet)
        refreshLabel();
}

QString QTXReadOnlyTA::shownText() const
{
    return m_notesTA->text();
}

void QTXReadOnlyTA::refreshLabel()
{
    // Cut to whole lines here, so no eleventh line shows half-way.
    const int width = qMax(1, m_notesTA->width());
    QStringList lines;
    const QStringList paragraphs = m_text.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        if (lines.size() >= MAX_LINES)
            break;
        // A blank line in the text takes up one of the ten.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, m_notesTA->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Stops when the paragraph is used up or the limit is reached, even in mid-paragraph.
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < MAX_LINES;
             line = layout.createLine()) {
            // Must come before textStart() and textLength() are used, since the width decides
            // where the line breaks.
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    m_notesTA->setText(lines.join(u'\n'));
}

void QTXReadOnlyTA::placeLabel()
{
    // An item 300 wide gets a label of 270.
    const int width = qRound(this->width() * 0.9);
    if (m_notesTA->width() != width) {
        m_notesTA->setFixedWidth(width);
        // The old line breaks were made for the former width.
        if (m_textSet)
            refreshLabel();
    }
    const int left = labelLeft();
    m_stack->setContentsMargins(left, 5 + captionRoom(), 0, 5);
}

void QTXReadOnlyTA::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabel();
}

QRectF QTXReadOnlyTA::frameRect() const
{
    const QRect label = m_notesTA->geometry();
    // A label at (10, 5) sized 270 x 80 in an item 300 wide gives (0, -5, 300, 90): ten pixels
    // above the label, and ending level with its bottom at 85.
    return {label.x() - 10.0, label.y() - 10.0, double(width()), label.height() + 10.0};
}

void QTXReadOnlyTA::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scale();
    // The 0.6 inset used below is half this pen's width, so the whole stroke stays inside the
    // item.
    QPen pen(QColor(0xD5D5D5), 1.2 * s);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    // The frame reaches ten pixels past the label's top and left edges; what falls outside the item is cut.
    const QRectF frame
        = frameRect().intersected(QRectF(rect()).adjusted(0.6 * s, 0.6 * s, -0.6 * s, -0.6 * s));
    painter.drawRoundedRect(frame, 4.5 * s, 4.5 * s); // a corner ellipse 9 × scale wide
}

} // namespace qtx

#include "moc_QTXReadOnlyTA.cpp"
