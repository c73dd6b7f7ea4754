/*
 * Joins a check mark and a text label into one row and keeps its own copy of the selected state. A
 * user's tap travels from the mark's event into that copy and on as the row's own event. A change
 * by the program goes the other way, from the row to the mark.
 */
#include "controls/widgets/MobileCheckBox.h"

#include "controls/widgets/MaterialCheckBox.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qtx {

using namespace Qt::StringLiterals;

MobileCheckBox::MobileCheckBox(QWidget *parent)
    : QWidget(parent)
    , m_mark(new MaterialCheckBox(this))
    , m_label(new QLabel(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(8 * StyleRegistry::instance().scaleFactor()));
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_label, u"text14Normal"_s);
    EventTarget::addEventListener(m_mark, MaterialCheckBox::CHECK_STATE_CHANGED, this, [this](Event &) {
        // Copied before the dispatch, so a listener calling selected() gets the new state.
        m_selected = m_mark->isChecked();
        Event changed(SELECTION_CHANGE, true, false);
        EventTarget::dispatchEvent(this, changed);
    });
}

void MobileCheckBox::setChkTxt(const QString &text)
{
    if (text.isEmpty())
        return;
    m_text = text;
    m_label->setText(text);
    EventTarget::announceChange(this, u"chkTxt"_s);
}

void MobileCheckBox::setSelected(bool selected)
{
    m_selected = selected;
    // The mark dispatches its event only on a tap, so this does not come back through the listener
    // above.
    m_mark->setChecked(selected);
}

} // namespace qtx

#include "moc_MobileCheckBox.cpp"
