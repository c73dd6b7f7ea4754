/*
 * Fills a widget's whole area with one colour, looked up by style name at every paint, so a
 * changed name only has to schedule a repaint.
 */
#include "perform/widgets/QTXAuditFooter.h"

#include "platform/ui/StyleRegistry.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

QTXAuditFooter::QTXAuditFooter(QWidget *parent)
    : QWidget(parent)
{ }

void QTXAuditFooter::setStyleName(const QString &name)
{
    // Setting the same name again costs no repaint.
    if (name == m_styleName)
        return;
    m_styleName = name;
    update();
}

QColor QTXAuditFooter::background() const
{
    return m_styleName.isEmpty()
        ? QColor(DEFAULT_GREY)
        : StyleRegistry::instance().color(m_styleName, u"bgColor"_s, QColor(DEFAULT_GREY));
}

void QTXAuditFooter::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), background());
}

} // namespace qtx

#include "moc_QTXAuditFooter.cpp"
