/*
 * Draws one documents row: a single line of audit details above two buttons whose labels, state
 * and events depend on which reports are stored. dataChanged works out the state, and setButton
 * applies it to a button together with the event name to raise. Taps go through one connection per
 * button, made in the constructor, which asks eventOf for the current name and sends it from the
 * row. The full label text is kept apart from the shown text, so it can be cut afresh at each
 * resize.
 */
#include "visit/widgets/QTXViewVisitDocsRenderer.h"

#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "state/ProfileLabelProcessor.h"
#include "visit/VisitDocuments.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr double DISABLED_OPACITY = 0.4;

QString profileText(const QString &key)
{
    return ProfileLabelProcessor::getString(u"LocalizedStrings"_s, key);
}
} // namespace

QTXViewVisitDocsRenderer::QTXViewVisitDocsRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    const int pad = qRound(10 * scale);
    // Needed for the row colour, which itemIndexChanged sets through the Window palette entry.
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad / 2, pad, pad / 2);
    column->setSpacing(pad / 2);
    m_label = new QLabel(this);
    m_label->setObjectName(u"docLabel"_s);
    StyleRegistry::instance().applyTextStyle(m_label, u"text16HelveticaNormal"_s);
    column->addWidget(m_label);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(pad);
    for (QTXIconBtn **button : {&m_car, &m_reports}) {
        *button = new QTXIconBtn(this);
        (*button)->setShowIcon(false);
        (*button)->setShowLabel(true);
        (*button)->setStyleName(u"viewBtn"_s);
        (*button)->setBGRequired(true);
        buttons->addWidget(*button);
        // The captured pointer is the address of m_car or m_reports, not of the loop variable, so
        // it stays valid as long as the row does.
        connect(*button, &QTXIconBtn::tapped, this, [this, button] {
            // Looked up at the tap, so new row data needs no reconnecting.
            const QString type = eventOf(*button);
            if (type.isEmpty())
                return;
            Event event(type, true, false);
            EventTarget::dispatchEvent(this, event);
        });
    }
    m_car->setObjectName(u"carButton"_s);
    m_reports->setObjectName(u"reportsButton"_s);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

QString QTXViewVisitDocsRenderer::eventOf(const QTXIconBtn *button) const
{
    // isHidden() is true only for a button hidden explicitly. A shown button whose row is not on
    // screen yet still reports its event, which isVisible() would not allow.
    if (!button->isEnabled() || button->isHidden())
        return {};
    return button == m_car ? m_carEvent : m_reportsEvent;
}

void QTXViewVisitDocsRenderer::dataChanged()
{
    const QVariantMap row = data().toMap();
    m_labelText = profileText(u"VisitRelatedGridAuditNumber"_s) + u": "_s
        + row.value(QString(AuditConstants::AUDIT_NO)).toString() + u"    "_s
        + profileText(u"VisitRelatedGridAuditType"_s) + u": "_s
        + row.value(QString(AuditConstants::AUDIT_TYPE)).toString();
    fitLabel();

    // Every commit starts from no buttons and no handlers.
    m_carEvent.clear();
    m_reportsEvent.clear();
    m_car->hide();
    m_reports->hide();
    // Four cases follow from the two flags. With CAR ids only, the first button is active and
    // "Previous Reports" shows faded without an event; with both, both are active; with neither,
    // the first button becomes "Get Reports" and the second stays hidden.
    const bool car = VisitDocuments::hasIds(row, QString(VisitDocuments::CAR_REPORTS));
    const bool ar = VisitDocuments::hasIds(row, QString(VisitDocuments::PR_REPORTS));
    if (!car && !ar) {
        setButton(m_car, u"Get Reports"_s, true, QString(FETCH_CAR_CLICK));
    } else {
        setButton(m_car, u"CAR Reports"_s, car, QString(CAR_CLICK));
        setButton(m_reports, u"Previous Reports"_s, ar, QString(PREPORTS_CLICK));
    }
    // Showing or hiding buttons can change the row's size hint, so the parent layout is told to
    // ask again.
    updateGeometry();
}

// Sets label, enabled state, fade and event together, so a disabled button cannot keep the event
// of earlier data.
void QTXViewVisitDocsRenderer::setButton(
    QTXIconBtn *button, const QString &label, bool enabled, const QString &event)
{
    button->setLabelText(label);
    button->setEnabled(enabled);
    // The tile draws no disabled look of its own; faded, it does not invite a tap.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect());
    // The effect is created once per button and reused on later commits; the button takes
    // ownership of it.
    if (!fade) {
        fade = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(fade);
    }
    fade->setOpacity(enabled ? 1.0 : DISABLED_OPACITY);
    button->validateNow();
    (button == m_car ? m_carEvent : m_reportsEvent) = enabled ? event : QString();
    button->show();
}

void QTXViewVisitDocsRenderer::itemIndexChanged()
{
    QPalette p = palette();
    // Index 0 is white and index 1 takes ODD_ROW. QColor ignores the alpha bits of a QRgb, so the
    // constant gives an opaque colour without them.
    p.setColor(QPalette::Window, itemIndex() % 2 ? QColor(ODD_ROW) : QColor(Qt::white));
    setPalette(p);
}

void QTXViewVisitDocsRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    fitLabel();
}

void QTXViewVisitDocsRenderer::fitLabel()
{
    // One line: cut to the row's width rather than wrapped.
    const QMargins margins = layout()->contentsMargins();
    // Kept at 1 or more, since a row not yet laid out may be narrower than its margins.
    const int room = qMax(1, width() - margins.left() - margins.right());
    // Cut from the full m_labelText, not from the text on show, so a row that grows wider gets its
    // lost words back.
    m_label->setText(m_label->fontMetrics().elidedText(m_labelText, Qt::ElideRight, room));
}

int QTXViewVisitDocsRenderer::heightForWidth(int width) const
{
    // The layout does the sum, so margins, spacing and hidden buttons are taken into account.
    return layout()->totalHeightForWidth(width);
}

QSize QTXViewVisitDocsRenderer::sizeHint() const
{
    return layout()->totalSizeHint();
}

} // namespace qtx

#include "moc_QTXViewVisitDocsRenderer.cpp"
