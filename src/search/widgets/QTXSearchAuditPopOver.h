#pragma once

#include "controls/QTXAlertVO.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QList>

namespace qtx {

class LabelledLabel;
class QTXVerticalList;
class ZVAlertDetailRenderer;

// The result panel of a home search: a header with the tab's caption and
// the number of rows, above the rows as label/value pairs with their flag
// icon. A tapped row announces "itemClick" (bubbling) with the row; the
// screen opens its visit.
class QTXSearchAuditPopOver : public QTXPopOverView
{
    Q_OBJECT

public:
    explicit QTXSearchAuditPopOver(const QString &caption, QWidget *parent = nullptr);

    [[nodiscard]] const QList<QTXAlertVO> &listData() const { return m_listData; }
    // Also sets the header's value to "  - " and the number of rows.
    void setListData(const QList<QTXAlertVO> &rows);

    [[nodiscard]] LabelledLabel *header() const { return m_header; }
    [[nodiscard]] QTXVerticalList *auditsList() const { return m_list; }
    [[nodiscard]] QList<ZVAlertDetailRenderer *> rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRows();

    LabelledLabel *m_header = nullptr;
    QTXVerticalList *m_list = nullptr;
    QList<QTXAlertVO> m_listData;
    int m_filledWidth = -1;
};

} // namespace qtx
