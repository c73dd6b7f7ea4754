/*
 * Builds the tool row for annotating a picture and reports what the user does there as events.
 * Stroke size and colour events carry only their type, so a listener reads the new value from the
 * getter. The file name runs both ways between the field and m_fileName, and setFileName() ends
 * that loop by ignoring a name it already has. The row is one outer box holding a tools box and a
 * buttons box; heightFor() flips only the outer direction to go from one line to two.
 */
#include "answers/widgets/QTXAnnotationControls.h"

#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/BusyIndicatorEvent.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace qtx {

QTXAnnotationControls::QTXAnnotationControls(QWidget *parent)
    : QWidget(parent)
{
    // A factor of zero or less is replaced by 1, as it would otherwise reduce the margins, gaps
    // and minimum sizes to nothing.
    m_scale = AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4F5F7));
    setPalette(p);
    const int margin = qRound(5 * m_scale);
    const int gap = qRound(20 * m_scale);
    m_rows = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_rows->setContentsMargins(margin, margin, margin, margin);
    m_rows->setSpacing(gap);
    auto *tools = new QHBoxLayout;
    tools->setSpacing(gap);
    m_caption = new QLabel(u"Stroke"_s, this);
    m_caption->setObjectName(u"annotationCaption"_s);
    StyleRegistry::instance().applyTextStyle(m_caption, u"text14Normal"_s);
    tools->addWidget(m_caption);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(u"sldLine"_s);
    m_slider->setRange(0, MAX_STROKE);
    // Matches the initial m_strokeSize and is set before the signal is connected, so building the
    // row announces no stroke change.
    m_slider->setValue(1);
    m_slider->setMinimumWidth(qRound(100 * m_scale));
    // Stretch 1 here against 2 for the name field gives the field the larger part of the spare
    // width.
    tools->addWidget(m_slider, 1);
    m_fileNameInput = new QTXFormTiLabelled(this);
    m_fileNameInput->setObjectName(u"fileNameInput"_s);
    m_fileNameInput->setLblTxt(u"File name"_s);
    m_fileNameInput->setPrompt(u"File name"_s);
    m_fileNameInput->setIsErrorLblIncluded(false);
    tools->addWidget(m_fileNameInput, 2);
    m_rows->addLayout(tools, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    m_clear = new QTXActionButton(u"Clear"_s, this);
    m_clear->setObjectName(u"clearBtn"_s);
    m_cancel = new QTXActionButton(u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelBtn"_s);
    m_accept = new QTXActionButton(u"Accept"_s, this);
    m_accept->setObjectName(u"acceptBtn"_s);
    for (QTXActionButton *button : {m_clear, m_cancel, m_accept}) {
        button->setMinimumHeight(qRound(40 * m_scale));
        buttons->addWidget(button);
    }
    m_rows->addLayout(buttons);

    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { setStrokeSize(value); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { send(NOTIFYCLEAR_IMAGE_SURFACE); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        // The busy event goes out ahead of the request, so the indicator is asked for before a
        // listener starts its work. This class sends no event to hide it; that is left to the
        // receiving side. Clear goes without it.
        busy(u"Loading"_s);
        send(NOTIFY_CANCEL_IMAGE_CAPTURED);
    });
    connect(m_accept, &QAbstractButton::clicked, this, [this] {
        busy(u"Loading"_s);
        send(NOTIFY_ACCEPT_IMAGE_CAPTURED);
    });
    // An emptied field keeps the last name: an empty value is not taken.
    EventTarget::addEventListener(m_fileNameInput, QString(FormTextItem::INPUT_CHANGE), this,
        [this](Event &) { setFileName(m_fileNameInput->text()); });
}

void QTXAnnotationControls::setFileName(const QString &name)
{
    if (name.isEmpty() || name == m_fileName)
        return;
    m_fileName = name;
    EventTarget::announceChange(this, u"fileName"_s);
    // While the user types, the field already holds the name and is left alone. A name set from
    // code is written into the field, and an input event that this may raise returns at the
    // equality test above.
    if (m_fileNameInput->text() != name)
        m_fileNameInput->setText(name);
}

void QTXAnnotationControls::setStrokeSize(int size)
{
    if (size == m_strokeSize)
        return;
    // Stored before sending, so a listener that calls strokeSize() gets the new value. An
    // unchanged size sends nothing.
    m_strokeSize = size;
    send(NOTIFY_STROKE_SIZE_CHANGE);
}

void QTXAnnotationControls::setStrokeColor(QRgb colour)
{
    if (colour == m_strokeColor)
        return;
    m_strokeColor = colour;
    send(NOTIFY_STROKE_COLOR_CHANGE);
}

void QTXAnnotationControls::send(QLatin1StringView type)
{
    Event event(QString(type), true);
    EventTarget::dispatchEvent(this, event);
}

void QTXAnnotationControls::busy(const QString &message)
{
    BusyIndicatorEvent event(QString(BusyIndicatorEvent::SHOW_BUSY_INDICATOR), message);
    EventTarget::dispatchEvent(this, event);
}

// Not a pure measurement: it leaves the row in the direction chosen for this width, even if the
// widget has another width at the time.
int QTXAnnotationControls::heightFor(int width)
{
    // At scale 1 a width of 699 stacks the two groups and 700 keeps them on one line; at scale 2
    // the limit is 1400.
    const auto direction = width < qRound(700 * m_scale) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_rows->direction() != direction)
        m_rows->setDirection(direction);
    // Brings the layout up to date after a possible change of direction, before its height is
    // asked for.
    m_rows->activate();
    return m_rows->hasHeightForWidth() ? m_rows->totalHeightForWidth(width)
                                       : m_rows->totalSizeHint().height();
}

void QTXAnnotationControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Called for its effect on the direction; the returned height is not needed here.
    heightFor(width());
}

} // namespace qtx

#include "moc_QTXAnnotationControls.cpp"
