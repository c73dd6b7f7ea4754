#pragma once

#include <QString>
#include <QWidget>

namespace qtx {

// A plain group that fills its background with its style's "bgColor", or a
// fixed grey without one; a new style name redraws it.
class QTXAuditFooter : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb DEFAULT_GREY = 0xD6D6D6;

    explicit QTXAuditFooter(QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    [[nodiscard]] QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_styleName;
};

} // namespace qtx
