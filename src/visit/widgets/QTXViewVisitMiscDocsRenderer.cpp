/*
 * Draws one list row as two word-wrapped labels stacked in a column. The constructor builds the
 * labels, dataChanged() refills them from the row's map, and itemIndexChanged() paints the stripe
 * for the row's position. The size methods pass the layout's own measure on to the list.
 */
#include "visit/widgets/QTXViewVisitMiscDocsRenderer.h"

#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

QTXViewVisitMiscDocsRenderer::QTXViewVisitMiscDocsRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const int pad = qRound(10 * AuditConstants::APP_SCALE_FACTOR());
    // Without this the Window colour set in itemIndexChanged() would not be painted behind the
    // labels.
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    // The divisions are whole-number ones: a pad of 15 gives 7 above and below and a spacing of 3.
    column->setContentsMargins(pad, pad / 2, pad, pad / 2);
    column->setSpacing(pad / 4);
    m_label = new QLabel(this);
    m_label->setObjectName(u"miscLabel"_s);
    m_label->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_label, u"text16HelveticaNormal"_s);
    column->addWidget(m_label);
    m_message = new QLabel(this);
    m_message->setObjectName(u"miscMessage"_s);
    m_message->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_message, u"text14Normal"_s);
    column->addWidget(m_message);
}

QString QTXViewVisitMiscDocsRenderer::labelText() const
{
    return m_label->text();
}

QString QTXViewVisitMiscDocsRenderer::messageText() const
{
    return m_message->text();
}

void QTXViewVisitMiscDocsRenderer::dataChanged()
{
    // Both lines come from this row alone: a reused row keeps nothing of another.
    const QVariantMap row = data().toMap();
    m_label->setText(text(u"VisitRelatedMiscAuditType"_s) + u": "_s + row.value(u"NAME"_s).toString());
    const QString description = row.value(u"DESCRIPTION"_s).toString();
    m_message->setText(
        description.isEmpty() ? QString() : text(u"VisitRelatedMiscReportType"_s) + u": "_s + description);
    // The new texts may wrap to another number of lines, so the old size hint no longer holds.
    updateGeometry();
}

void QTXViewVisitMiscDocsRenderer::itemIndexChanged()
{
    QPalette p = palette();
    // Index 0 is white and index 1 takes the odd-row colour, the same constant the documents rows
    // define.
    p.setColor(
        QPalette::Window, itemIndex() % 2 ? QColor(QTXViewVisitDocsRenderer::ODD_ROW) : QColor(Qt::white));
    setPalette(p);
}

int QTXViewVisitMiscDocsRenderer::heightForWidth(int width) const
{
    // Both labels wrap, so the height depends on the width and has to come from the layout.
    return layout()->totalHeightForWidth(width);
}

QSize QTXViewVisitMiscDocsRenderer::sizeHint() const
{
    return layout()->totalSizeHint();
}

} // namespace qtx

#include "moc_QTXViewVisitMiscDocsRenderer.cpp"
