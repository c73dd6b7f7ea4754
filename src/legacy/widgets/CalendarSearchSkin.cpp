/*
 * Builds the filter form for unscheduled visits and paints its background from the style. The
 * constructor nests a content area inside a background widget and fills it with captions and two
 * lists, the state list being linked to the country list. The background is painted through an
 * event filter, and a change of the enabled flag switches the state and the dimming.
 */
#include "legacy/widgets/CalendarSearchSkin.h"

#include "legacy/widgets/SearchDropDown.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}
} // namespace

CalendarSearchSkin::CalendarSearchSkin(Database &db, QWidget *parent)
    : QWidget(parent)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_background = new QWidget(this);
    m_background->setObjectName(u"background"_s);
    // The background is a plain QWidget, so its painting is done by this skin in eventFilter().
    m_background->installEventFilter(this);
    fill->addWidget(m_background);
    auto *inside = new QVBoxLayout(m_background);
    m_content = new QWidget(m_background);
    m_content->setObjectName(u"contentGroup"_s);
    inside->addWidget(m_content);

    auto *column = new QVBoxLayout(m_content);
    const auto caption = [this, column](const char *key) {
        auto *label = new QLabel(text(key), m_content);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        column->addWidget(label);
        m_captions.append(label);
    };
    caption("CalendarSearchTitle");
    caption("CalendarSearchCountry");
    m_countries = new SearchDropDown(db, m_content);
    m_countries->setObjectName(u"drpCountries"_s);
    m_countries->setTable(u"nv_facility"_s);
    m_countries->setField(u"COU_CODE"_s);
    column->addWidget(m_countries);
    caption("CalendarSearchState");
    m_states = new SearchDropDown(db, m_content);
    m_states->setObjectName(u"drpStates"_s);
    m_states->setTable(u"nv_facility"_s);
    m_states->setField(u"STATE_CODE"_s);
    // This name must match the placeholder in STATES_SELECT, where the country's code limits the
    // states.
    m_states->setDbParamName(u":country"_s);
    m_states->setDbDynamicSource(QString(STATES_SELECT));
    m_states->setLinkedComponent(m_countries);
    column->addWidget(m_states);
    caption("CalendarSearchHint");
    column->addStretch(1);
    // The country list gets its source last, when the state list is already linked to it.
    m_countries->setDbStaticSource(QString(COUNTRIES_SELECT));
}

// Reads the style afresh at each call, and so at each paint. The alpha defaults to 1 and is
// applied only to a valid colour, so an invalid one stays invalid and nothing is drawn.
QColor CalendarSearchSkin::bgFill() const
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString style(STYLE_NAME);
    if (!styles.hasValue(style, u"backgroundColor"_s))
        return {};
    QColor fill = styles.color(style, u"backgroundColor"_s, QColor());
    if (fill.isValid())
        fill.setAlphaF(float(styles.number(style, u"backgroundAlpha"_s, 1)));
    return fill;
}

void CalendarSearchSkin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt also sends this event when a parent's enabled state changes this widget's own, so
    // disabling the surrounding group dims the skin too.
    if (event->type() == QEvent::EnabledChange)
        applyState();
}

void CalendarSearchSkin::applyState()
{
    m_state = isEnabled() ? NORMAL : DISABLED;
    if (m_state == NORMAL) {
        // The widget owns its effect: setting another one, or null as here, deletes the one
        // before, so no pointer to it is kept.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *dim = new QGraphicsOpacityEffect(this);
    dim->setOpacity(0.5);
    setGraphicsEffect(dim);
}

bool CalendarSearchSkin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_background && event->type() == QEvent::Paint) {
        const QColor fill = bgFill();
        if (fill.isValid())
            QPainter(m_background).fillRect(m_background->rect(), fill);
        // Returning true keeps the paint event from the background widget itself, even when there
        // is no fill. The content area is a child with paint events of its own and is still drawn.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_CalendarSearchSkin.cpp"
