#pragma once

#include <QWidget>

namespace qtx {

class QTXAlertLayout;

// The group of one alert detail row: its pairs flow in a QTXAlertLayout and
// its height follows the layout's total height.
class QTXFlowAlertsContainer : public QWidget
{
    Q_OBJECT

public:
    explicit QTXFlowAlertsContainer(QWidget *parent = nullptr);

    [[nodiscard]] double paddingAlert() const { return m_paddingAlert; }
    void setPaddingAlert(double padding);
    [[nodiscard]] double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scale);
    [[nodiscard]] QTXAlertLayout *alertLayout() const { return m_layout; }

    void addPair(QWidget *pair);

private:
    void passNow();

    QTXAlertLayout *m_layout = nullptr;
    double m_paddingAlert = 0;
    double m_scaleFactor = 1;
};

} // namespace qtx
