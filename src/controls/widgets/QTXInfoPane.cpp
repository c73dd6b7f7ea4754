/*
 * Draws a bordered panel with a title header above rows built from a content list. The title and
 * content setters only store the new value, mark it dirty and invalidate m_commit;
 * commitProperties() then rebuilds the rows or retitles the header. The two colours skip that path
 * and only ask for a repaint, because paintEvent() reads them directly.
 */
#include "controls/widgets/QTXInfoPane.h"

#include "controls/widgets/LabelledLabel.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Compares entries by position and on their two texts only, so the same entries in another order
// count as a change.
bool sameContent(const QTXInfoContentList &a, const QTXInfoContentList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i)._lblTxt != b.at(i)._lblTxt || a.at(i)._fldTxt != b.at(i)._fldTxt)
            return false;
    }
    return true;
}
} // namespace

QTXInfoPane::QTXInfoPane(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_commit(this, [this] { commitProperties(); })
{
    m_scale = StyleRegistry::instance().number({}, u"scaleFactor"_s, 1);
    m_borderWidth = 1 * m_scale;
    // Rounds up so that the children stay clear of a fractional border: at scale 1.5 the border is
    // 1.5 wide, the margin 2 and the bottom margin 2 + 15 = 17.
    const int border = qCeil(m_borderWidth);
    m_layout->setContentsMargins(border, border, border, border + qRound(10 * m_scale));
    m_layout->setSpacing(qRound(10 * m_scale));

    m_header = new LabelledLabel(this);
    m_header->setStyleName(u"white16LabelledLbl"_s);
    m_header->setShowBG(true);
    // A title longer than the pane is wide (a long language's) takes a second line.
    m_header->setMinimumHeight(qRound(40 * m_scale));
    m_header->captionLabel()->setWordWrap(true);
    m_header->valueLabel()->hide();
    m_header->rowLayout()->setContentsMargins(qRound(10 * m_scale), 0, qRound(10 * m_scale), 0);
    m_header->rowLayout()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addWidget(m_header);
    m_layout->addStretch(1);
}

void QTXInfoPane::setTitleText(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_titleText, text, u"titleText"_s, m_titleDirty))
        return;
    m_commit.invalidate();
}

void QTXInfoPane::setContentArray(const QTXInfoContentList &content)
{
    if (sameContent(content, m_content))
        return;
    m_content = content;
    m_contentDirty = true;
    EventTarget::announceChange(this, u"contentArray"_s);
    m_commit.invalidate();
    update();
}

void QTXInfoPane::setFillColor(const QColor &colour)
{
    m_fill = colour;
    update();
}

void QTXInfoPane::setBorderColor(const QColor &colour)
{
    m_border = colour;
    update();
}

void QTXInfoPane::commitProperties()
{
    if (m_contentDirty) {
        m_contentDirty = false;
        // Deletes the old row widgets at once, which also takes them out of the layout; pointers
        // obtained earlier from rows() dangle after this.
        qDeleteAll(m_rows);
        m_rows.clear();
        int index = 1; // the header stays first
        for (const QTXInfoContentVO &entry : std::as_const(m_content)) {
            auto *row = new LabelledLabel(this);
            if (!entry._lblTxt.isEmpty())
                row->setLblTxt(entry._lblTxt);
            if (!entry._fldTxt.isEmpty())
                row->setFieldTxt(entry._fldTxt);
            row->rowLayout()->setContentsMargins(qRound(10 * m_scale), 0, qRound(10 * m_scale), 0);
            row->validateNow();
            // Counting up from 1 keeps the rows in list order, after the header and before the
            // stretch that takes the spare height at the bottom.
            m_layout->insertWidget(index++, row);
            m_rows.append(row);
        }
    }
    if (m_titleDirty) {
        m_titleDirty = false;
        m_header->setLblTxt(m_titleText);
        m_header->validateNow();
    }
}

void QTXInfoPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The border is what the smaller second fill leaves uncovered, so a translucent fill colour
    // would let the border colour show through.
    p.fillRect(rect(), m_border);
    const QRectF inner
        = QRectF(rect()).adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    p.fillRect(inner, m_fill);
}

} // namespace qtx

#include "moc_QTXInfoPane.cpp"
