/*
 * Draws one section as a list row and turns a tap on it into an event. New data reaches
 * dataChanged(), which builds the texts and calls place(); a resize calls place() again, which
 * cuts the name anew from the full text in m_name. The bar colours are not kept: painting and
 * tapping both ask section() again and use its state at that moment. heightForWidth() and place()
 * add up the same paddings, so they have to change together.
 */
#include "perform/widgets/PASectionRenderer.h"

#include "perform/AuditComponentEvent.h"
#include "perform/Section.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QLatin1StringView NAME_STYLE{"text16HelveticaNormal"};
constexpr QLatin1StringView COUNTS_STYLE{"text14Normal"};
const QString SEPARATOR = u"   |   "_s;

// Reads the first map of sectionInfo only. An empty list, a missing key or a value that is no
// number gives 0.
int count(const Section &section, const QString &key)
{
    return section.sectionInfo.isEmpty() ? 0 : section.sectionInfo.first().value(key).toInt();
}
} // namespace

PASectionRenderer::PASectionRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    m_bar = qRound(10 * scale);
    m_pad = qRound(10 * scale);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(u"sectionName"_s);
    styles.applyTextStyle(m_nameLabel, QString(NAME_STYLE));
    m_counts = new QLabel(this);
    m_counts->setObjectName(u"sectionCounts"_s);
    m_counts->setWordWrap(true);
    styles.applyTextStyle(m_counts, QString(COUNTS_STYLE));
    // Qt then skips clearing the background, so paintEvent() has to fill the whole rectangle
    // itself, even for a row without a section.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Section *PASectionRenderer::section() const
{
    return qobject_cast<Section *>(data().value<QObject *>());
}

QString PASectionRenderer::countsText() const
{
    return m_counts->text();
}

void PASectionRenderer::dataChanged()
{
    const Section *s = section();
    if (!s)
        return;
    m_name = s->displayName();
    const int total = count(*s, u"QuestionsTotal"_s);
    const int completed = count(*s, u"QuestionsCompleted"_s);
    // Unanswered is derived, not read: a total of 12 with 5 completed shows 7.
    m_counts->setText(u"Total: "_s + QString::number(total) + SEPARATOR
        + ResourceManager::instance().getString(u"AuditPerformGeneralPaneDataTableColumnAnswered"_s) + u": "_s
        + QString::number(completed) + SEPARATOR + u"Unanswered:"_s + QString::number(total - completed));
    // New data need not bring a resize, so the labels are laid out here too.
    place();
    update();
}

int PASectionRenderer::heightForWidth(int width) const
{
    // At scale 1 the bar and the padding are 10 each, so a width of 320 leaves 320 - 20 - 10 = 290
    // for the text. The floor of 1 keeps the width positive in a very narrow row.
    const int textWidth = qMax(1, width - textLeft() - m_pad);
    return m_pad + m_nameLabel->fontMetrics().height() + m_pad / 2 + m_counts->heightForWidth(textWidth)
        + m_pad;
}

QSize PASectionRenderer::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void PASectionRenderer::place()
{
    const int textWidth = qMax(1, width() - textLeft() - m_pad);
    const int nameHeight = m_nameLabel->fontMetrics().height();
    // One line: a name longer than the row ends in an ellipsis.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, textWidth));
    Placement::setGeometry(m_nameLabel, textLeft(), m_pad, textWidth, nameHeight);
    const int countsTop = m_pad + nameHeight + m_pad / 2;
    Placement::setGeometry(m_counts, textLeft(), countsTop, textWidth, m_counts->heightForWidth(textWidth));
}

void PASectionRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    place();
}

void PASectionRenderer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xCACACA));
    const Section *s = section();
    if (!s)
        return;
    // The top colour unmixed over the upper half, then the blend to the bottom colour.
    QLinearGradient bar(0, 0, 0, height());
    bar.setColorAt(0, QColor::fromRgb(s->barColorTop));
    bar.setColorAt(127.0 / 255.0, QColor::fromRgb(s->barColorTop));
    bar.setColorAt(1, QColor::fromRgb(s->barColorBottom));
    // The status colour marks the edge where the row's text starts.
    p.fillRect(Placement::mirrored(this, QRect(0, 0, m_bar, height())), bar);
}

void PASectionRenderer::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row the mouse grabber, so the release arrives here even after
    // the pointer has left the row.
    event->accept();
}

void PASectionRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    QTXListItemRenderer::mouseReleaseEvent(event);
    const Section *s = section();
    // A release outside the row cancels the tap.
    if (!s || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    AuditComponentEvent selected;
    selected.componentId = s->seq;
    selected.componentName = s->name;
    EventTarget::dispatchEvent(this, selected);
}

} // namespace qtx

#include "moc_PASectionRenderer.cpp"
