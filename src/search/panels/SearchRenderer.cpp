/*
 * Shows one hit as text in a striped row and reports a left click on it to listeners further up.
 * New data fills the label, which is then placed by hand, as there is no layout. The same inset
 * enters both the height the row asks for and the label's width, so the two calculations must
 * change together.
 */
#include "search/panels/SearchRenderer.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

SearchRenderer::SearchRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    m_inset = qRound(10 * (scale > 0 ? scale : 1));
    m_label = new QLabel(this);
    m_label->setObjectName(u"searchHitText"_s);
    m_label->setWordWrap(true);
    // Names and question texts are data, never markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    styles.applyTextStyle(m_label, u".listLabel"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString SearchRenderer::rowText(const AuditSearchResult &hit)
{
    // A related result's text takes precedence over the hit's own number: "4.1" and "Exits clear"
    // give "4.1 - Exits clear".
    const QString number = hit.relatedResult ? hit.relatedResult->text : hit.resultNumber;
    return number.isEmpty() ? hit.text : number + u" - "_s + hit.text;
}

QString SearchRenderer::text() const
{
    return m_label->text();
}

void SearchRenderer::dataChanged()
{
    m_label->setText(rowText(hit()));
    // New text can wrap to another number of lines while the row keeps its size, so the label is
    // placed again; the handler ignores its argument, so null will do.
    resizeEvent(nullptr);
    update();
}

void SearchRenderer::itemIndexChanged()
{
    update();
}

int SearchRenderer::heightForWidth(int width) const
{
    // At width 200 and inset 10 the text is measured at 180 and 40 is added to its height, which
    // centring splits into 20 above and 20 below.
    return m_label->heightForWidth(qMax(1, width - 2 * m_inset)) + 4 * m_inset;
}

QSize SearchRenderer::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void SearchRenderer::resizeEvent(QResizeEvent *)
{
    const int labelWidth = qMax(1, width() - 2 * m_inset);
    const int labelHeight = m_label->heightForWidth(labelWidth);
    m_label->setGeometry(m_inset, (height() - labelHeight) / 2, labelWidth, labelHeight);
}

void SearchRenderer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), itemIndex() % 2 ? QColor(ODD_ROW) : QColor(Qt::white));
}

void SearchRenderer::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press brings the release to this row; QWidget's own handler would pass the
    // press on to the parent.
    event->accept();
}

void SearchRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Event select(QString(ITEM_SELECT), true);
    EventTarget::dispatchEvent(this, select);
}

} // namespace qtx

#include "moc_SearchRenderer.cpp"
