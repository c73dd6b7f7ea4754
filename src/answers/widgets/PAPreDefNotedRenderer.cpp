/*
 * Shows one predefined note and keeps its map in step with the check box and the notes text. The
 * item data holds a shared pointer, so inserting through note() changes the object that other
 * holders see too. Data flows from the map to the widgets in dataChanged(), and back into it from
 * the check listener and updateNotesData(). heightForWidth() and placeParts() repeat the same
 * arithmetic and have to stay in agreement.
 */
#include "answers/widgets/PAPreDefNotedRenderer.h"

#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace qtx {

PAPreDefNotedRenderer::PAPreDefNotedRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    m_scale = StyleRegistry::instance().scaleFactor();
    setAutoFillBackground(true);
    m_check = new MaterialCheckBox(this);
    m_check->setObjectName(u"noteCheck"_s);
    m_label = new QLabel(this);
    m_label->setObjectName(u"noteText"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_label, u"text14Normal"_s);
    m_notes = new QTXFormLabelledROTA(this);
    m_notes->setObjectName(u"notesBox"_s);
    m_notes->setLblTxt(u"Notes"_s);
    // The box reports a tap anywhere on it, its text included.
    m_notes->installEventFilter(this);
    // An event filter watches one object only, and a release goes to the innermost widget under
    // the pointer. Children added to the box after this loop are not watched.
    for (QWidget *child : m_notes->findChildren<QWidget *>())
        child->installEventFilter(this);
    EventTarget::addEventListener(
        m_check, QString(MaterialCheckBox::CHECK_STATE_CHANGED), this, [this](Event &event) {
            event.stopPropagation();
            // The choice is written to the map before the signal, so a slot connected to toggled()
            // finds the new value there.
            if (const SharedNoteRow row = note())
                row->insert(u"isSelected"_s, m_check->isChecked());
            Q_EMIT toggled(m_check->isChecked());
        });
}

SharedNoteRow PAPreDefNotedRenderer::note() const
{
    return data().value<SharedNoteRow>();
}

int PAPreDefNotedRenderer::pad() const
{
    return qRound(10 * m_scale);
}

int PAPreDefNotedRenderer::notesHeight() const
{
    return qMax(qRound(150 * m_scale), m_notes->sizeHint().height());
}

int PAPreDefNotedRenderer::heightForWidth(int width) const
{
    // Three pads stand left of the box, between box and text, and at the right edge. At scale 1
    // with a box 24 wide, a row of 300 leaves 300 - 30 - 24 = 246, the same as 300 - 44 - 10 in
    // placeParts().
    const int textWidth = qMax(1, width - 3 * pad() - m_check->sizeHint().width());
    const int text = qMax(m_label->heightForWidth(textWidth), m_check->sizeHint().height());
    return pad() + text + pad() + notesHeight() + pad();
}

QSize PAPreDefNotedRenderer::sizeHint() const
{
    return {qRound(300 * m_scale), heightForWidth(qRound(300 * m_scale))};
}

void PAPreDefNotedRenderer::placeParts(int width)
{
    const QSize box = m_check->sizeHint();
    Placement::setGeometry(m_check, pad(), pad(), box.width(), box.height());
    const int left = 2 * pad() + box.width();
    const int textWidth = qMax(1, width - left - pad());
    const int text = qMax(m_label->heightForWidth(textWidth), box.height());
    Placement::setGeometry(m_label, left, pad(), textWidth, text);
    Placement::setGeometry(m_notes, left, 2 * pad() + text, textWidth, notesHeight());
}

void PAPreDefNotedRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    placeParts(width());
}

void PAPreDefNotedRenderer::dataChanged()
{
    const SharedNoteRow row = note();
    // Without a row the empty map unticks the box and clears both texts, so nothing of an earlier
    // item stays visible.
    const QVariantMap values = row ? *row : QVariantMap();
    m_check->setChecked(values.value(u"isSelected"_s).toBool());
    m_label->setText(values.value(u"NOTE_TEXT"_s).toString());
    m_notes->setText(values.value(u"ADDL_NOTES"_s).toString());
    placeParts(width());
    updateGeometry();
}

void PAPreDefNotedRenderer::itemIndexChanged()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, itemIndex() % 2 ? QColor(0xF1F1F1) : QColor(0xFFFFFF));
    setPalette(p);
}

void PAPreDefNotedRenderer::updateNotesData(const QString &text)
{
    if (const SharedNoteRow row = note())
        row->insert(u"ADDL_NOTES"_s, text);
    // Changing the shared map does not replace the item data, so the refresh is called by hand.
    // With no row the text is not kept and the box is shown empty.
    dataChanged();
}

bool PAPreDefNotedRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The position is relative to the watched widget, so it is tested against that child's own
        // rectangle and not the whole box.
        if (widget && widget->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            Event clicked(QString(ITEM_CLICKED), true);
            EventTarget::dispatchEvent(this, clicked);
            return true;
        }
    }
    return QTXListItemRenderer::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_PAPreDefNotedRenderer.cpp"
