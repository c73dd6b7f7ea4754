/*
 * Shows wrapped text whose height depends on its width. Until the row has a real width, the height
 * is measured against an assumed one; each resize then lays the label out again and asks for a new
 * geometry if the wrapped height came out different.
 */
#include "controls/widgets/MultiLineLabelItemRenderer.h"

#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>

#include <cmath>

namespace qtx {

using namespace Qt::StringLiterals;

MultiLineLabelItemRenderer::MultiLineLabelItemRenderer(int densityClass, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    // A first guess at the row's width, replaced by the real one in layoutContents().
    m_measuringWidth = densityClass == 320 ? 640 : densityClass == 240 ? 480 : 320;
    // The row's rule gives its paddings (design pixels) and alignment; a caller may still set them.
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    auto padding = [&](const QString &name) { return qRound(styles.number(STYLE_NAME, name, 0) * scale); };
    m_left = padding(u"paddingLeft"_s);
    m_right = padding(u"paddingRight"_s);
    m_top = padding(u"paddingTop"_s);
    m_bottom = padding(u"paddingBottom"_s);
    m_align = styles.text(STYLE_NAME, u"verticalAlign"_s, m_align);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask heightForWidth() for the height at the width it offers.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MultiLineLabelItemRenderer::setText(const QString &text)
{
    // Styled before it is measured, so the wrapped height is the one the row will show.
    if (!text.isEmpty())
        StyleRegistry::instance().applyTextStyle(m_label, STYLE_NAME);
    m_label->setText(text);
    updateGeometry();
}

void MultiLineLabelItemRenderer::setPadding(int left, int right, int top, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    updateGeometry();
}

// Takes effect at the next layout; nothing is moved here.
void MultiLineLabelItemRenderer::setVerticalAlign(const QString &align)
{
    m_align = align;
}

int MultiLineLabelItemRenderer::preferredLabelHeight(int width) const
{
    if (width <= 0)
        return 0;
    const int h = m_label->heightForWidth(width);
    // QLabel answers -1 when it has no height for a width; its size hint is used then.
    return h >= 0 ? h : m_label->sizeHint().height();
}

QSize MultiLineLabelItemRenderer::measure() const
{
    const int hPad = m_left + m_right;
    // With an assumed width of 480 and paddings of 10 on each side, the text wraps at 460.
    const int labelWidth = qMax(0, m_measuringWidth - hPad);
    return {qMin(m_label->sizeHint().width(), labelWidth) + hPad,
        preferredLabelHeight(labelWidth) + m_top + m_bottom};
}

int MultiLineLabelItemRenderer::heightForWidth(int width) const
{
    return preferredLabelHeight(qMax(0, width - m_left - m_right)) + m_top + m_bottom;
}

// Returns true when the label's height differs from the one measured before, so the row needs
// another height.
bool MultiLineLabelItemRenderer::layoutContents(int w, int h)
{
    // The share of the free space that goes above the label: with a height of 100, vertical
    // paddings of 20 in all and a label of 40, the middle alignment puts 20 between top padding
    // and label.
    const double factor = m_align == u"top"_s ? 0 : m_align == u"bottom"_s ? 1 : 0.5;
    const int hPad = m_left + m_right;
    const int vPad = m_top + m_bottom;
    const int available = qMax(0, w - hPad);
    if (available == 0) {
        Placement::setGeometry(m_label, m_left, m_top + qRound(factor * (h - vPad)), m_label->width(), 0);
        return false;
    }
    // Must be measured before m_measuringWidth takes the new width, or the two heights could not
    // differ.
    const int before = preferredLabelHeight(qMax(0, m_measuringWidth - hPad));
    m_measuringWidth = w;
    const int after = preferredLabelHeight(available);
    Placement::setGeometry(m_label, m_left, m_top + qRound(factor * (h - vPad - before)), available, before);
    if (after != before) {
        m_label->resize(available, after);
        Placement::move(m_label, m_left, m_top + qRound(factor * (h - vPad - after)));
        // A second pass at the same width finds equal heights and asks for nothing, so the layout
        // settles.
        updateGeometry();
        return true;
    }
    return false;
}

void MultiLineLabelItemRenderer::resizeEvent(QResizeEvent *)
{
    layoutContents(width(), height());
}

} // namespace qtx

#include "moc_MultiLineLabelItemRenderer.cpp"
