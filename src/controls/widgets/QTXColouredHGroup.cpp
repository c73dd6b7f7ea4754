#include "controls/widgets/QTXColouredHGroup.h"

#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

QTXColouredHGroup::QTXColouredHGroup(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void QTXColouredHGroup::setStyleName(const QString &name)
{
    m_styleName = name;
    update();
}

void QTXColouredHGroup::paintEvent(QPaintEvent *)
{
    // Only the group's own rule counts: the global rule has no say in its colour.
    const QColor fill = StyleRegistry::parseColor(
        StyleRegistry::instance().ownValue(m_styleName, u"bgColor"_s), QColor(0xB1B2B1));
    QPainter(this).fillRect(rect(), fill);
}

} // namespace qtx

#include "moc_QTXColouredHGroup.cpp"
