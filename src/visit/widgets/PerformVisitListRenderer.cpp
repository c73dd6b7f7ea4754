/*
 * Builds and paints one audit row whose taps all leave as events. The constructor makes the labels
 * and buttons once, and setData() then refills the texts and the report states for each audit.
 * Button clicks go straight to send(), while taps on the number label reach it through
 * eventFilter(). The row does none of the audit work itself: a listener takes the event and reads
 * the audit back from data().
 */
#include "visit/widgets/PerformVisitListRenderer.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "state/ProfileLabelProcessor.h"
#include "visit/VisitAudits.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString BUNDLE = u"LocalizedStrings"_s;

// Captions of the row's labels go through ProfileLabelProcessor, whereas button captions are read
// from ResourceManager or written out in the constructor.
QString profileText(const QString &key)
{
    return ProfileLabelProcessor::getString(BUNDLE, key);
}
} // namespace

PerformVisitListRenderer::PerformVisitListRenderer(QWidget *parent)
    : QWidget(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const ResourceManager &texts = ResourceManager::instance();
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    const int pad = qRound(10 * scale);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(5 * scale));

    m_number = new QLabel(this);
    m_number->setObjectName(u"auditNumber"_s);
    m_number->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the tap is picked up from its mouse events in
    // eventFilter().
    m_number->installEventFilter(this);
    styles.applyTextStyle(m_number, u"text16HelveticaNormalBlueBold"_s);
    column->addWidget(m_number);

    m_details = new QLabel(this);
    m_details->setObjectName(u"auditDetails"_s);
    m_details->setWordWrap(true);
    styles.applyTextStyle(m_details, u"text16HelveticaNormal"_s);
    column->addWidget(m_details);

    m_buttonArea = new QWidget(this);
    m_flow = new QTXHomeActionItemLayout(m_buttonArea);
    m_flow->setScaleFactor(scale);
    m_flow->setPaddingContainer(0);
    const struct {
        QLatin1StringView event;
        QString label;
    } actions[] = {
        {PERFORM_AUDIT, texts.getString(u"VisitPerformAuditPaneAuditPerformButtonLabel"_s)},
        {REVIEW_AUDIT, texts.getString(u"VisitPerformAuditPaneAuditReviewButtonLabel"_s)},
        {VIEW_ADD_ATTACHMENTS, texts.getString(u"VisitPerformAuditPaneAuditAttachmentsFormLabel"_s)},
        {VIEW_ADD_NOTES, u"View/Add Notes"_s},
        {MARK_COMPLETED, texts.getString(u"VisitPerformAuditPaneAuditAttemptedButtonLabel"_s)},
        {GEN_REPORT, texts.getString(u"VisitPerformAuditPaneAuditReportButtonLabel"_s)},
        {GEN_NC_FORM, u"NC Form"_s},
    };
    for (const auto &action : actions) {
        auto *button = new QTXActionButton(action.label, m_buttonArea);
        // The event type doubles as the object name. button() finds buttons by it, so renaming one
        // here breaks the lookups in setData().
        button->setObjectName(QString(action.event));
        const QString type(action.event);
        // The lambda keeps its own copy of the type, since the table of actions is gone once the
        // constructor returns.
        connect(button, &QAbstractButton::clicked, this, [this, type] { send(type); });
        m_flow->addWidget(button);
        m_buttons.append(button);
    }
    column->addWidget(m_buttonArea);
    updateItemLayout();
}

QTXActionButton *PerformVisitListRenderer::button(const QString &event) const
{
    for (QTXActionButton *b : m_buttons) {
        if (b->objectName() == event)
            return b;
    }
    return nullptr;
}

void PerformVisitListRenderer::setData(const QVariantMap &data)
{
    // An empty map leaves the previous audit's texts, button states and data() in place.
    if (data.isEmpty())
        return;
    m_data = data;
    m_number->setText(
        profileText(u"VisitPerformAuditPaneAuditNumberFormLabel"_s) + data.value(u"AUDIT_NO"_s).toString());
    m_details->setText(profileText(u"VisitPerformAuditPaneAuditTypeFormLabel"_s) + u' '
        + data.value(u"AUDIT_TYPE"_s).toString() + u"   "_s
        + profileText(u"VisitPerformAuditPaneAuditCompletedFormLabel"_s) + u' '
        + data.value(u"COMPLETED_FLG"_s).toString());
    // One check governs both Report and NC Form; the other five buttons are left as they are.
    const bool report = VisitAudits::reportAvailable(data);
    button(QString(GEN_REPORT))->setEnabled(report);
    button(QString(GEN_NC_FORM))->setEnabled(report);
    updateGeometry();
}

// Nothing in this class watches the application's size, so after the constructor's call the owner
// must call this again when width or orientation changes. An unset width counts as 360. At scale 1
// that gives 360 / 2 - 20 = 160 in portrait and 360 / 4 - 20 = 70 in landscape, and never less
// than 40.
void PerformVisitListRenderer::updateItemLayout()
{
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : 360;
    const bool landscape = AuditConstants::APP_ORIENTATION() == AuditConstants::LANDSCAPE_MODE;
    // Four buttons side by side in landscape, two in portrait.
    const int width
        = qMax(qRound(40 * scale), qRound((landscape ? appWidth / 4.0 : appWidth / 2.0) - 20 * scale));
    for (QTXActionButton *b : m_buttons)
        b->setFixedWidth(width);
    m_flow->invalidate();
    updateGeometry();
}

// The details label wraps, so a narrower row can need more height; the column layout counts its
// margins in as well.
int PerformVisitListRenderer::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize PerformVisitListRenderer::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

bool PerformVisitListRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_number && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the label, so a press that is dragged off it before release
        // selects nothing.
        if (mouse->button() == Qt::LeftButton && m_number->rect().contains(mouse->position().toPoint())) {
            m_selected = true;
            update();
            send(QString(ITEM_SELECT));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PerformVisitListRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill comes first, as it would otherwise cover the dividing line on the row's last pixel
    // line.
    painter.fillRect(rect(), m_selected ? QColor(0xE5, 0xEE, 0xF7) : QColor(Qt::white));
    painter.setPen(QColor(0xCC, 0xCC, 0xCC));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void PerformVisitListRenderer::send(const QString &type)
{
    // The event lives only for this call, so a handler must not keep a pointer to it.
    Event event(type, true, false);
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_PerformVisitListRenderer.cpp"
