/*
 * Edits a text in a panel that floats over a dimmed layer, and reports OK and Cancel as events.
 * The panel belongs to no layout of the outer widget, so placePanel() positions it by hand and has
 * to run again whenever the layer is resized or the panel's content asks for a new size. The text
 * lives only in the text area, where text() reads it on demand.
 */
#include "answers/widgets/QTXPNEntryPopUp.h"

#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXPNEntryPopUp::QTXPNEntryPopUp(QWidget *parent)
    : QWidget(parent)
{
    m_scale = StyleRegistry::instance().scaleFactor();
    // Keeps clicks on the dimmed layer from passing on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"pnEntryPanel"_s);
    // Without its own fill the panel would show the dimmed layer through its gaps.
    m_panel->setAutoFillBackground(true);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, QColor(0xF4F5F7));
    m_panel->setPalette(p);
    auto *column = new QVBoxLayout(m_panel);
    const int pad = qRound(10 * m_scale);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad);
    m_ta = new QTXFormTALabelled(m_panel);
    m_ta->setObjectName(u"ta"_s);
    m_ta->setLblTxt(u"Additional Notes"_s);
    m_ta->setTextHeight(150 * m_scale);
    column->addWidget(m_ta, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(pad);
    buttons->addStretch(1);
    m_ok = new QTXActionButton(u"OK"_s, m_panel);
    m_ok->setObjectName(u"okBtn"_s);
    m_cancel = new QTXActionButton(u"Cancel"_s, m_panel);
    m_cancel->setObjectName(u"cancelBtn"_s);
    for (QTXActionButton *button : {m_ok, m_cancel}) {
        button->setMinimumSize(qRound(120 * m_scale), qRound(50 * m_scale));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_ok, &QAbstractButton::clicked, this, [this] { send(OK_CLICK); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { send(CANCEL_CLICK); });
    // The caption follows the text, so the area redoes its properties after every edit.
    EventTarget::addEventListener(
        m_ta, QString(FormTextItem::INPUT_CHANGE), this, [this](Event &) { m_ta->invalidateProperties(); });
}

void QTXPNEntryPopUp::setText(const QString &text)
{
    m_ta->setText(text);
    // Runs the area's property pass at once instead of leaving it for later.
    m_ta->validateNow();
}

QString QTXPNEntryPopUp::text() const
{
    return m_ta->textArea()->text();
}

void QTXPNEntryPopUp::setTextFocus()
{
    m_ta->textArea()->setFocus(Qt::OtherFocusReason);
}

void QTXPNEntryPopUp::send(QLatin1StringView type)
{
    Event clicked{QString(type), true};
    EventTarget::dispatchEvent(this, clicked);
}

// Caps the width at 600 scaled units and puts a third of the spare height above the panel. At
// scale 1, a 1000 by 800 layer and a height hint of 280 give a 600 by 280 panel at x 200, y 173.
// In a layer only 300 high the panel shrinks to 260 and the margin of 20 replaces the computed 13.
void QTXPNEntryPopUp::placePanel()
{
    const int margin = qRound(20 * m_scale);
    const int panelWidth = qMin(width() - 2 * margin, qRound(600 * m_scale));
    const int panelHeight = qMin(height() - 2 * margin, m_panel->sizeHint().height());
    m_panel->setGeometry(
        (width() - panelWidth) / 2, qMax(margin, (height() - panelHeight) / 3), panelWidth, panelHeight);
}

void QTXPNEntryPopUp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

// Qt posts a LayoutRequest here when the panel's size needs change, which resizeEvent() would not
// notice.
bool QTXPNEntryPopUp::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        placePanel();
    return QWidget::event(event);
}

void QTXPNEntryPopUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An alpha of 0x66 is 102 of 255, so the layer darkens what lies below by 40 percent.
    p.fillRect(rect(), QColor(0, 0, 0, 0x66));
}

} // namespace qtx

#include "moc_QTXPNEntryPopUp.cpp"
