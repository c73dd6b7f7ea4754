/*
 * Puts a text at the left and a Yes/No switch at the right, and mirrors the switch's state in
 * m_selected. A toggle by the user is copied here, announced as a property change and then sent on
 * as a bubbling selection event. setSelected goes the other way: it passes the state to the switch
 * and announces the property, but sends no selection event itself.
 */
#include "controls/widgets/QTXDetailToggleSwitch.h"

#include "controls/widgets/QTXToggleSwitch.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qtx {

using namespace Qt::StringLiterals;

QTXDetailToggleSwitch::QTXDetailToggleSwitch(QWidget *parent)
    : QWidget(parent)
    , m_switchLabel(new QLabel(this))
    , m_ts(new QTXToggleSwitch(this))
{
    const StyleRegistry &styles = StyleRegistry::instance();
    // Falls back to 1 when the style holds no scale factor; at 1.5 the gap below becomes 15
    // pixels.
    const double s = styles.number(u"QTXDetailToggleSwitch"_s, u"scaleFactor"_s, 1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_switchLabel->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(
        m_switchLabel, styles.text(u"QTXDetailToggleSwitch"_s, u"lblStyleName"_s, u"text14Bold"_s));
    row->addWidget(m_switchLabel, 0, Qt::AlignVCenter);
    // The group between the text and the switch: at least a gap, and whatever room is left.
    row->addSpacing(qRound(10 * s));
    row->addStretch(1);
    m_ts->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_ts, 0, Qt::AlignVCenter);
    // The detail-view skin's two sides.
    m_ts->setSelectedText(u"Yes"_s);
    m_ts->setUnselectedText(u"No"_s);
    connect(m_ts, &QTXToggleSwitch::toggledByUser, this, [this](bool on) {
        // Stored before the announcement, so that listeners asking for the state get the new one.
        m_selected = on;
        EventTarget::announceChange(this, u"selected"_s);
        Event change(SELECTION_CHANGE, true, false);
        EventTarget::dispatchEvent(this, change);
    });
}

void QTXDetailToggleSwitch::setSwitchLbl(const QString &text)
{
    if (text == m_switchLbl)
        return;
    m_switchLbl = text;
    m_switchLabel->setText(text);
    EventTarget::announceChange(this, u"switchLbl"_s);
}

void QTXDetailToggleSwitch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_ts->setSelected(selected);
    EventTarget::announceChange(this, u"selected"_s);
}

} // namespace qtx

#include "moc_QTXDetailToggleSwitch.cpp"
