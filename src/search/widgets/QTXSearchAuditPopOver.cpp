#include "search/widgets/QTXSearchAuditPopOver.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "platform/core/AuditConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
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
    m_built = 0;
    ++m_fillRun;
    // A row of fourteen pairs is costly to build: the rows that show come at
    // once, so the first of a long list are painted without waiting for the
    // last, and the others follow a few at each turn of the event loop.
    const int room = qMax(m_list->viewport()->height(), height() - m_header->height());
    int filled = 0;
    while (m_built < m_listData.size() && filled <= room)
        filled += addRow()->minimumHeight();
    buildLater();
}

ZVAlertDetailRenderer *QTXSearchAuditPopOver::addRow()
{
    auto *row = new ZVAlertDetailRenderer(int(m_built), m_list->dataGroup());
    // At the list's width before its data, so its height is that of its place.
    row->resize(qMax(1, m_list->viewport()->width()), row->height());
    row->setData(m_listData.at(m_built));
    m_list->addRow(row);
    ++m_built;
    return row;
}

void QTXSearchAuditPopOver::buildLater()
{
    if (m_built >= m_listData.size())
        return;
    QTimer::singleShot(0, this, [this, run = m_fillRun] {
        // A new list or a new width started another run.
        if (run != m_fillRun)
            return;
        for (int i = 0; i < ROWS_PER_TURN && m_built < m_listData.size(); ++i)
            addRow();
        buildLater();
    });
}

bool QTXSearchAuditPopOver::isFilling() const
{
    return m_built < m_listData.size();
}

void QTXSearchAuditPopOver::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    if (m_filledWidth != width() && !m_listData.isEmpty())
        fillRows();
}

} // namespace qtx

#include "moc_QTXSearchAuditPopOver.cpp"
