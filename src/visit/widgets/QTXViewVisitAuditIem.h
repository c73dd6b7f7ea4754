#pragma once

#include <QVariantMap>
#include <QWidget>

namespace qtx {

class LabelledLabel;

// One audit of the visit on the information tab: number, type, duration,
// the flags as stored and the special instructions, on a background that
// alternates with the block's row number.
class QTXViewVisitAuditIem : public QWidget
{
    Q_OBJECT

public:
    explicit QTXViewVisitAuditIem(QWidget *parent = nullptr);

    // How many of the four flags share a line; set before the data.
    void setFlagsPerLine(int count) { m_flagsPerLine = count; }
    // The width the block will have; rows that would not fit it side by side
    // at their texts' widths go one under the other. Set before the data.
    void setLineWidth(int width) { m_lineWidth = width; }
    void setAuditData(const QVariantMap &row, int auditIndex);
    [[nodiscard]] int auditIndex() const { return m_index; }
    [[nodiscard]] QList<LabelledLabel *> rows() const { return m_rows; }
    [[nodiscard]] QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabelledLabel *addRow(const QString &caption, const QString &value);
    // Puts the rows on the grid from `line` on, `wanted` to a line or fewer
    // where they do not fit; the line after them.
    int addLines(const QList<LabelledLabel *> &rows, int wanted, int line);

    int m_index = 0;
    int m_flagsPerLine = 4;
    int m_lineWidth = 0;
    QList<LabelledLabel *> m_rows;
};

} // namespace qtx
