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
    // The rows built so far, in the list's order; the rows in view are built
    // with the list, the others at the next turns of the event loop.
    [[nodiscard]] QList<ZVAlertDetailRenderer *> rows() const;
    // Rows of the list are still to be built.
    [[nodiscard]] bool isFilling() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int ROWS_PER_TURN = 8;

    void fillRows();
    ZVAlertDetailRenderer *addRow();
    void buildLater();

    LabelledLabel *m_header = nullptr;
    QTXVerticalList *m_list = nullptr;
    QList<QTXAlertVO> m_listData;
    int m_filledWidth = -1;
    qsizetype m_built = 0;
    quint64 m_fillRun = 0;
};

} // namespace qtx
