/*
 * Shows how one support request is going on a small fixed-size card, which switches between a
 * waiting line and an outcome with a title and a close button. setOperation drops the connections
 * to the previous operation, returns to sending and connects to the new one's result and fault
 * signals. Whichever signal comes first ends the listening and moves the panel to complete or
 * error. Texts and visibility change only in setState, so m_state and the screen stay in step.
 */
#include "settings/widgets/ContactSupportWaitPanelOriginal.h"

#include "platform/amf/RemoteOperation.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

ContactSupportWaitPanelOriginal::ContactSupportWaitPanelOriginal(QWidget *parent)
    : QFrame(parent)
    , m_scale(StyleRegistry::instance().scaleFactor())
{
    const StyleRegistry &styles = StyleRegistry::instance();
    setObjectName(u"ContactSupportWaitPanelOriginal"_s);
    // sizeHint() multiplies by m_scale, which the initialiser list has already set: at a scale of
    // 1.5 the 400 by 300 design becomes a fixed 600 by 450.
    setFixedSize(sizeHint());
    auto *column = new QVBoxLayout(this);
    const int margin = qRound(20 * m_scale);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(qRound(12 * m_scale));

    m_title = new QLabel(this);
    m_title->setObjectName(u"waitTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(styles.font(u"text16HelveticaBoldBlack"_s));
    column->addWidget(m_title);

    m_text = new QLabel(this);
    m_text->setObjectName(u"waitText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setFont(styles.font(u"text14Normal"_s));
    column->addWidget(m_text, 1);

    m_close = new QPushButton(text(u"ContactSupportWaitClose"_s), this);
    m_close->setObjectName(u"waitClose"_s);
    m_close->setMinimumHeight(qRound(40 * m_scale));
    column->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    setState(STATE_SENDING);
}

ContactSupportWaitPanelOriginal::~ContactSupportWaitPanelOriginal() = default;

QSize ContactSupportWaitPanelOriginal::sizeHint() const
{
    return {qRound(DESIGN_WIDTH * m_scale), qRound(DESIGN_HEIGHT * m_scale)};
}

void ContactSupportWaitPanelOriginal::setOperation(RemoteOperation *operation)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_listening))
        disconnect(connection);
    m_listening.clear();
    m_operation = operation;
    setState(STATE_SENDING);
    // A null operation leaves the panel in sending with nothing connected.
    if (!operation)
        return;
    // One answer ends the panel's interest in the operation.
    const auto stopListening = [this] {
        // Both connections go at once, so a fault that follows a result cannot turn complete into
        // error.
        for (const QMetaObject::Connection &connection : std::as_const(m_listening))
            disconnect(connection);
        m_listening.clear();
    };
    m_listening.append(connect(operation, &RemoteOperation::result, this, [this, stopListening] {
        stopListening();
        setState(STATE_COMPLETE);
    }));
    m_listening.append(connect(operation, &RemoteOperation::fault, this, [this, stopListening] {
        stopListening();
        setState(STATE_ERROR);
    }));
}

// Any state other than sending or complete takes the error texts.
void ContactSupportWaitPanelOriginal::setState(QLatin1StringView state)
{
    m_state = state;
    const bool sending = state == STATE_SENDING;
    // The title keeps its previous text here; it is hidden, and the next outcome replaces it
    // before showing it.
    if (sending) {
        m_text->setText(text(u"ContactSupportWaitSending"_s));
    } else if (state == STATE_COMPLETE) {
        m_title->setText(text(u"ContactSupportWaitCompleteTitle"_s));
        m_text->setText(text(u"ContactSupportWaitComplete"_s));
    } else {
        m_title->setText(text(u"ContactSupportWaitErrorTitle"_s));
        m_text->setText(text(u"ContactSupportWaitError"_s));
    }
    // While sending there is only the line: nothing to close yet.
    m_title->setVisible(!sending);
    m_close->setVisible(!sending);
}

void ContactSupportWaitPanelOriginal::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xD5D5D5));
    // A one-pixel outline reaches one pixel past its rectangle on the right and bottom, so a 400
    // by 300 panel passes 399 by 299 to keep the border inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace qtx

#include "moc_ContactSupportWaitPanelOriginal.cpp"
