/*
 * Builds the five buttons once and afterwards only changes which of them are flowed. The setters
 * for the flags and the item width store the new value and, when it differs, rerun
 * updateItemLayout(), which asks takesPart() about each button, refills the flow, fixes the bar's
 * height and announces the end. A resize from outside starts the same pass. Taps leave as
 * PerformEvents dispatched from the bar itself.
 */
#include "perform/widgets/QTXQuestionOptions.h"

#include "controls/widgets/QTXHomeActionItemLayout.h"
#include "controls/widgets/QTXIconBtn.h"
#include "perform/PerformEvent.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace qtx {

QTXQuestionOptions::QTXQuestionOptions(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QTXHomeActionItemLayout(this))
{
    // A scale factor that is not positive falls back to 1.
    m_layout->setScaleFactor(AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1);
    m_layout->setPaddingContainer(5);
    m_camera = addButton(u"camBtn"_s, u"Camera"_s, PerformEvent::LAUNCH_DEVICE_CAMERA);
    m_attachments = addButton(u"attachmentBtn"_s, u"Attachments"_s, PerformEvent::SHOW_QUES_ATTACHMENTS);
    m_policy = addButton(u"policyBtn"_s, u"Policies"_s, PerformEvent::SHOW_POLICY_NOTES);
    m_notes = addButton(u"pnBtn"_s, u"Notes"_s, PerformEvent::SHOW_PRE_DEFINED_NOTES);
    m_copySame = addButton(u"copySameBtn"_s, u"Copy Same"_s, PerformEvent::COPY_SAME);
    m_attachments->setShowCount(true);
    m_notes->setShowCount(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QTXIconBtn *QTXQuestionOptions::addButton(
    const QString &style, const QString &label, QLatin1StringView request)
{
    auto *button = new QTXIconBtn(this);
    button->setObjectName(style);
    button->setShowIcon(true);
    button->setShowLabel(true);
    button->setStyleName(style);
    button->setLabelText(label);
    // Dark on the panel's white: the tiles' white caption is for their own coloured ground.
    button->setLblStyleName(u"text14Normal"_s);
    button->validateNow();
    // Hidden at first, in line with m_isBlank starting as true; the first pass in which the button
    // takes part shows it.
    button->hide();
    // The index is read from m_itemIndex at the tap, so a bar reused for another question reports
    // the current one. The request is captured as a view, so its characters have to outlive the
    // button, as those of a constant do.
    connect(button, &QTXIconBtn::tapped, this, [this, request] {
        PerformEvent event(QString(request), m_itemIndex, this);
        EventTarget::dispatchEvent(this, event);
    });
    return button;
}

bool QTXQuestionOptions::takesPart(const QTXIconBtn *button) const
{
    // Until a question with content is shown the bar offers nothing.
    if (m_isBlank)
        return false;
    if (button == m_policy)
        return m_showPolicy;
    if (button == m_notes)
        return m_showPN;
    if (button == m_copySame)
        return m_showCS;
    return true;
}

QList<QTXIconBtn *> QTXQuestionOptions::shownButtons() const
{
    QList<QTXIconBtn *> shown;
    for (QTXIconBtn *button : {m_camera, m_attachments, m_policy, m_notes, m_copySame})
        if (takesPart(button))
            shown.append(button);
    return shown;
}

void QTXQuestionOptions::setItemWidth(int width)
{
    // std::exchange stores the new value and returns the old one, so an unchanged width costs no
    // layout pass. The flag setters below work the same way.
    if (std::exchange(m_itemWidth, width) != width)
        updateItemLayout();
}

void QTXQuestionOptions::setAttachmentCount(int count)
{
    m_attachmentCount = count;
    m_attachments->setCount(count);
}

void QTXQuestionOptions::setPnCount(int count)
{
    if (std::exchange(m_pnCount, count) != count)
        m_notes->setCount(count);
}

void QTXQuestionOptions::setShowPolicy(bool show)
{
    if (std::exchange(m_showPolicy, show) != show)
        updateItemLayout();
}

void QTXQuestionOptions::setShowPN(bool show)
{
    if (std::exchange(m_showPN, show) != show)
        updateItemLayout();
}

void QTXQuestionOptions::setShowCS(bool show)
{
    if (std::exchange(m_showCS, show) != show)
        updateItemLayout();
}

void QTXQuestionOptions::setIsBlank(bool blank)
{
    if (std::exchange(m_isBlank, blank) != blank)
        updateItemLayout();
}

void QTXQuestionOptions::updateAttachments(const std::optional<QList<QVariantMap>> &rows)
{
    const int count = rows ? int(rows->size()) : 0;
    // The bar may have no row yet; the button gets its count either way.
    if (m_data)
        m_data->set(u"ATTACH_COUNT"_s, QString::number(count));
    setAttachmentCount(count);
}

void QTXQuestionOptions::updateItemLayout()
{
    // Only the buttons that take part are flowed, so the others leave no gap.
    for (QTXIconBtn *button : {m_camera, m_attachments, m_policy, m_notes, m_copySame}) {
        // Each button is taken out and added again in the fixed order, so a returning button
        // regains its old place instead of landing at the end.
        m_layout->removeWidget(button);
        const bool part = takesPart(button);
        button->setFixedWidth(part ? qMax(1, m_itemWidth) : 0);
        button->setVisible(part);
        if (part)
            m_layout->addWidget(button);
    }
    // Fixing the height can resize the bar at once, and resizeEvent() would then start this pass
    // again from within; the flag holds that off.
    m_inPass = true;
    m_layout->runPass(QRect(0, 0, width(), height()));
    // Rounded up so the last row is not cut: 40.2 becomes 41. A flow without height leaves the
    // bar's height as it was.
    if (m_layout->totalHeight() > 0)
        setFixedHeight(qCeil(m_layout->totalHeight()));
    m_inPass = false;
    update();
    // Sent after m_inPass is cleared, so a listener that resizes the bar gets a new pass.
    Event done(QString(LAYOUT_COMPLETE), true, false);
    EventTarget::dispatchEvent(this, done);
}

int QTXQuestionOptions::heightForWidth(int width) const
{
    return m_layout->heightForWidth(width);
}

QSize QTXQuestionOptions::sizeHint() const
{
    return {width(), height()};
}

void QTXQuestionOptions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_inPass)
        updateItemLayout();
}

} // namespace qtx

#include "moc_QTXQuestionOptions.cpp"
