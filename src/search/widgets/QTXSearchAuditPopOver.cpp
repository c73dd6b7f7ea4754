#include "search/widgets/QTXSearchAuditPopOver.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "platform/core/AuditConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QTXSearchAuditPopOver::QTXSearchAuditPopOver(const QString &caption, QWidget *parent)
    : QTXPopOverView(parent)
{
    double scale = AuditConstants::APP_SCALE_FACTOR();
    if (scale <= 0)
        scale = 1;
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new LabelledLabel(this);
    m_header->setObjectName(u"searchResultsHeader"_s);
    m_header->setStyleName(u"whiteLabelledLbl"_s);
    m_header->setShowBG(true);
    m_header->setFixedHeight(qRound(90 * scale));
    m_header->rowLayout()->setContentsMargins(qRound(10 * scale), 0, 0, 0);
    m_header->rowLayout()->setAlignment(m_header->captionLabel(), Qt::Alignment(Qt::AlignVCenter));
    m_header->valueLabel()->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_header->setLblTxt(caption);
    column->addWidget(m_header);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"searchResultsList"_s);
    m_list->setDisableHScroll(true);
    column->addWidget(m_list, 1);
}

void QTXSearchAuditPopOver::setListData(const QList<QTXAlertVO> &rows)
{
    m_listData = rows;
    m_header->setFieldTxt(u"  - "_s + QString::number(rows.size()));
    m_header->validateNow();
    m_filledWidth = -1;
    fillRows();
}

QList<ZVAlertDetailRenderer *> QTXSearchAuditPopOver::rows() const
{
    return m_list->dataGroup()->findChildren<ZVAlertDetailRenderer *>();
}

void QTXSearchAuditPopOver::fillRows()
{
    // The rows size themselves to the application's width when given their data.
    m_filledWidth = width();
    m_list->clearRows();
    for (qsizetype i = 0; i < m_listData.size(); ++i) {
        auto *row = new ZVAlertDetailRenderer(int(i));
        row->setData(m_listData.at(i));
        m_list->addRow(row);
    }
}

void QTXSearchAuditPopOver::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    if (m_filledWidth != width() && !m_listData.isEmpty())
        fillRows();
}

} // namespace qtx

#include "moc_QTXSearchAuditPopOver.cpp"
