/*
 * Builds the white panel a facility signs on and turns the finished drawing into bytes its host
 * can read. A Save click raises the busy overlay and leaves the capture to a timer. When the timer
 * fires, the bytes are stored, announced as a change of savedData and followed by the request to
 * close. savedData therefore still holds its earlier value right after the click.
 */
#include "submission/widgets/QTXSignaturePopOverView.h"

#include "controls/widgets/QTXActionButton.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/BusyIndicatorEvent.h"
#include "submission/widgets/SignatureCapture.h"
#include "visit/VisitTabEvents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXSignaturePopOverView::QTXSignaturePopOverView(QWidget *parent)
    : QTXPopOverView(parent)
{
    setObjectName(u"signaturePopUp"_s);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    // A factor of zero or less counts as 1, or the gaps and button heights would collapse. A
    // factor of 1.5 gives a gap of 15 and margins of 30.
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    const int gap = qRound(10 * scale);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2 * gap, 2 * gap, 2 * gap, 2 * gap);
    column->setSpacing(gap);
    auto *caption = new QLabel(ResourceManager::instance().getString(u"SignaturePanelCaption"_s), this);
    caption->setObjectName(u"signatureCaption"_s);
    caption->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(caption, u"text16HelveticaNormal"_s);
    column->addWidget(caption);
    m_signature = new SignatureCapture(this);
    column->addWidget(m_signature, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    m_clear = new QTXActionButton(ResourceManager::instance().getString(u"SignaturePanelClear"_s), this);
    m_clear->setObjectName(u"clearButton"_s);
    m_save = new QTXActionButton(ResourceManager::instance().getString(u"SignaturePanelSave"_s), this);
    m_save->setObjectName(u"saveButton"_s);
    for (QTXActionButton *button : {m_clear, m_save}) {
        button->setMinimumHeight(qRound(44 * scale));
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    connect(m_clear, &QAbstractButton::clicked, m_signature, &SignatureCapture::clear);
    connect(m_save, &QAbstractButton::clicked, this, &QTXSignaturePopOverView::save);
}

void QTXSignaturePopOverView::save()
{
    // Further clicks during the delay are dropped, so one save yields one capture and one close
    // request.
    if (m_saving)
        return;
    m_saving = true;
    BusyIndicatorEvent busy(QString(BusyIndicatorEvent::SHOW_BUSY_INDICATOR), QString(CAPTURING), QString());
    EventTarget::dispatchEvent(this, busy);
    // The overlay is drawn before the drawing is encoded.
    QTimer::singleShot(SAVE_DELAY_MS, this, [this] {
        // The bytes are stored before either event goes out, so a listener to both finds the new
        // drawing.
        m_savedData = m_signature->capturedData();
        EventTarget::announceChange(this, u"savedData"_s);
        Event close(QString(VisitTabEvents::CLOSE_POP), true);
        EventTarget::dispatchEvent(this, close);
        m_saving = false;
    });
}

} // namespace qtx

#include "moc_QTXSignaturePopOverView.cpp"
