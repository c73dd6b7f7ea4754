/*
 * Keeps a SpinnerWheel stretched over its whole area and paints solid black beneath it only
 * between beginHighlightCapture and endHighlightCapture, so that a picture grabbed in that span
 * shows the rows on black.
 */
#include "legacy/widgets/QtxSpinnerListScrollerSkin.h"

#include "platform/ui/SpinnerWheel.h"

#include <QPainter>

namespace qtx {

QtxSpinnerListScrollerSkin::QtxSpinnerListScrollerSkin(SpinnerWheel *viewport, QWidget *parent)
    : QWidget(parent)
    , m_viewport(viewport)
{
    setObjectName(QStringLiteral("scroller"));
    // Ownership of the wheel passes to this widget here. Setting a parent also hides a widget, so
    // the show() below is needed.
    m_viewport->setParent(this);
    // Turned by the finger; the mouse wheel still reaches it without the focus.
    m_viewport->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    m_viewport->show();
}

void QtxSpinnerListScrollerSkin::beginHighlightCapture()
{
    m_capturing = true;
    update();
}

void QtxSpinnerListScrollerSkin::endHighlightCapture()
{
    m_capturing = false;
    update();
}

QSize QtxSpinnerListScrollerSkin::sizeHint() const
{
    return m_viewport->sizeHint();
}

void QtxSpinnerListScrollerSkin::paintEvent(QPaintEvent *)
{
    if (!m_capturing)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void QtxSpinnerListScrollerSkin::resizeEvent(QResizeEvent *)
{
    m_viewport->setGeometry(rect());
}

} // namespace qtx

#include "moc_QtxSpinnerListScrollerSkin.cpp"
