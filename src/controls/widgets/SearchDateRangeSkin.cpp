/*
 * Builds the two stacked pickers and dims them when the range is disabled. The state set by
 * setCurrentState determines two alpha factors, whose product is applied to each picker as an
 * opacity effect. The pickers belong to the content widget, which is named "contentGroup".
 */
#include "controls/widgets/SearchDateRangeSkin.h"

#include "controls/widgets/SearchDatePicker.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
void setAlpha(QWidget *widget, double alpha)
{
    if (alpha >= 1) {
        // Passing null makes Qt delete the installed effect, so a fully opaque widget is painted
        // directly again.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(alpha);
    // The widget takes ownership of the effect and deletes the one it had before.
    widget->setGraphicsEffect(effect);
}
} // namespace

SearchDateRangeSkin::SearchDateRangeSkin(QWidget *host)
    : QWidget(host)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    fill->addWidget(m_content);
    auto *ends = new QVBoxLayout(m_content);
    ends->setContentsMargins(0, 0, 0, 0);
    m_low = new SearchDatePicker(m_content);
    m_low->setObjectName(u"lowPicker"_s);
    m_high = new SearchDatePicker(m_content);
    m_high->setObjectName(u"highPicker"_s);
    ends->addWidget(m_low);
    ends->addWidget(m_high);
}

void SearchDateRangeSkin::setCurrentState(QLatin1StringView state)
{
    if (m_state == state)
        return;
    // The state is stored first because both alpha functions read it.
    m_state = state;
    // Opacity effects do not nest: each picker gets the product of the
    // skin's alpha and its own, which is what the two layers would draw.
    const double alpha = skinAlpha() * pickerAlpha();
    // Disabled, each picker gets 0.5 * 0.75 = 0.375; in the normal state the product is 1 and the
    // effect is removed.
    setAlpha(m_low, alpha);
    setAlpha(m_high, alpha);
}

double SearchDateRangeSkin::skinAlpha() const
{
    return m_state == DISABLED ? 0.5 : 1.0;
}

double SearchDateRangeSkin::pickerAlpha() const
{
    return m_state == DISABLED ? 0.75 : 1.0;
}

} // namespace qtx

#include "moc_SearchDateRangeSkin.cpp"
