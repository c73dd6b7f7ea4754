/*
 * Adds a caption to the base drop-down and turns its selection into a search condition.
 * captionRoom() ties the layout together: sizeHint() adds it to the height and boxRect() cuts it
 * from the top, so both must use the same value. The clause and its parameters both come from
 * condition(), built afresh from the current selection on each call.
 */
#include "controls/widgets/QTXLabelledMobileDropDown.h"

#include "controls/DropDownCriterion.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>

namespace qtx {

using namespace Qt::StringLiterals;

QTXLabelledMobileDropDown::QTXLabelledMobileDropDown(QWidget *parent)
    : MobileDropDown(parent)
    , m_caption(new QLabel(this))
{
    m_caption->setTextFormat(Qt::PlainText);
    // Lets presses on the caption fall through to this control.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleRegistry::instance().applyTextStyle(m_caption, u"text14Normal"_s);
    QPalette p = m_caption->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    m_caption->setPalette(p);
    m_caption->lower();
}

void QTXLabelledMobileDropDown::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s, m_lblTxtDirty))
        return;
    invalidateProperties();
}

int QTXLabelledMobileDropDown::captionRoom() const
{
    return m_caption->sizeHint().height() + qRound(5 * scale());
}

QSize QTXLabelledMobileDropDown::sizeHint() const
{
    // With a caption 20 high and a scale of 2 the height is 20 + 10 + 84 = 114.
    return {qRound(292 * scale()), captionRoom() + qRound(42 * scale())};
}

QRect QTXLabelledMobileDropDown::boxRect() const
{
    return rect().adjusted(0, captionRoom(), 0, 0);
}

SearchCondition QTXLabelledMobileDropDown::condition() const
{
    if (isTrigger || selectedIndex() < 0)
        return {};
    return DropDownCriterion::condition(table(), field(), selectedItem());
}

QString QTXLabelledMobileDropDown::getSqlClause() const
{
    return condition().clause();
}

QList<SearchParameter> QTXLabelledMobileDropDown::getSearchParameters() const
{
    return condition().parameters();
}

void QTXLabelledMobileDropDown::clearSelection()
{
    setSelectedIndex(-1);
    // condition() tests only the index, but the item is cleared too so that the old record does
    // not stay readable.
    setSelectedItem(QVariant());
}

void QTXLabelledMobileDropDown::commitProperties()
{
    MobileDropDown::commitProperties();
    if (m_lblTxtDirty) {
        m_lblTxtDirty = false;
        m_caption->setText(m_lblTxt);
        // Follows setText() because the size hint depends on the caption's new height through
        // captionRoom().
        updateGeometry();
        placeParts();
        update();
    }
}

void QTXLabelledMobileDropDown::resizeEvent(QResizeEvent *event)
{
    MobileDropDown::resizeEvent(event);
    m_caption->setGeometry(0, 0, width(), m_caption->sizeHint().height());
}

} // namespace qtx

#include "moc_QTXLabelledMobileDropDown.cpp"
