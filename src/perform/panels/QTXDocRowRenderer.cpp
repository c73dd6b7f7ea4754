/*
 * Lays out a document row as a label above a fixed number of caption and value pairs in a
 * two-column grid. The constructor creates the labels once; when the row's data changes,
 * dataChanged asks the subclass for the texts through textsOf and writes them into those same
 * labels. The label's whole text is kept apart from what is shown, because fitLabel may cut it and
 * has to start from the whole again after a resize.
 */
#include "perform/panels/QTXDocRowRenderer.h"

#include "platform/ui/StyleRegistry.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QLabel *selectable(QWidget *parent, const QString &style, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}
} // namespace

QTXDocRowRenderer::QTXDocRowRenderer(int pairs, bool wrapLabel, QWidget *parent)
    : QTXListItemRenderer(parent)
    , m_wrapLabel(wrapLabel)
{
    const int pad = qRound(10 * StyleRegistry::instance().scaleFactor());
    // Without this the Window colour that itemIndexChanged sets would not be painted.
    setAutoFillBackground(true);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(pad, pad / 2, pad, pad / 2);
    m_grid->setHorizontalSpacing(pad / 2);
    // Whole-number division: at scale 1 the pad is 10, the horizontal gap 5 and the vertical gap
    // 2.
    m_grid->setVerticalSpacing(pad / 4);
    m_label = selectable(this, u"text16HelveticaNormal"_s, wrapLabel);
    m_label->setObjectName(u"docLabel"_s);
    // The label spans both columns of grid row 0, so pair i sits in grid row i + 1.
    m_grid->addWidget(m_label, 0, 0, 1, 2);
    for (int i = 0; i < pairs; ++i) {
        QLabel *caption = selectable(this, u"text14Bold"_s, false);
        QLabel *shown = selectable(this, u"text14Normal"_s, true);
        m_grid->addWidget(caption, i + 1, 0, Qt::AlignTop);
        m_grid->addWidget(shown, i + 1, 1);
        m_pairs.append(std::pair<QLabel *, QLabel *>(caption, shown));
    }
    m_grid->setColumnStretch(1, 1);
}

QString QTXDocRowRenderer::labelText() const
{
    return m_labelText;
}

QString QTXDocRowRenderer::captionText(int pair) const
{
    // For an index out of range value() gives a pair of null pointers, so the answer is an empty
    // string and at() is not reached.
    return m_pairs.value(pair).first ? m_pairs.at(pair).first->text() : QString();
}

QString QTXDocRowRenderer::valueText(int pair) const
{
    return m_pairs.value(pair).second ? m_pairs.at(pair).second->text() : QString();
}

QString QTXDocRowRenderer::shownText() const
{
    QStringList lines{m_labelText};
    for (const auto &[caption, shown] : m_pairs)
        lines.append(caption->text() + shown->text());
    return lines.join(u'\n');
}

void QTXDocRowRenderer::dataChanged()
{
    // Every line is written from this row alone, empty where it has no value.
    const Texts texts = textsOf(data().toMap());
    m_labelText = texts.label;
    fitLabel();
    // Runs over the labels, not the texts: a pair beyond the constructor's count is left out, and
    // a missing one comes back empty from value() and clears what an earlier row left.
    for (int i = 0; i < m_pairs.size(); ++i) {
        m_pairs.at(i).first->setText(texts.pairs.value(i).first);
        m_pairs.at(i).second->setText(texts.pairs.value(i).second);
    }
}

void QTXDocRowRenderer::itemIndexChanged()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, itemIndex() % 2 ? QColor(ODD_ROW) : QColor(Qt::white));
    setPalette(p);
}

void QTXDocRowRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    fitLabel();
}

void QTXDocRowRenderer::fitLabel()
{
    if (m_wrapLabel) {
        m_label->setText(m_labelText);
        return;
    }
    const QMargins margins = m_grid->contentsMargins();
    // The label's own width may not be up to date yet, so the room is worked out from the row: 300
    // wide with margins of 10 leaves 280. It stays at least 1 in a row with no width.
    const int room = qMax(1, width() - margins.left() - margins.right());
    m_label->setText(m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight, room));
}

int QTXDocRowRenderer::heightForWidth(int width) const
{
    // Left to the layout, since wrapped texts need more height as the width shrinks.
    return m_grid->totalHeightForWidth(width);
}

QSize QTXDocRowRenderer::sizeHint() const
{
    return m_grid->totalSizeHint();
}

} // namespace qtx

#include "moc_QTXDocRowRenderer.cpp"
