#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

class QHBoxLayout;
class QLabel;

namespace qtx {

class QTXIconBtn;

// A row of the Related tab's documents list: the audit's number and type on
// one line, then the CAR button and the previous-reports button. Without
// any stored report the row offers "Get Reports" alone. A button raises its
// bubbling event from the row itself, so the row's document row travels
// with it; the handlers follow the row's current data only.
class QTXViewVisitDocsRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CAR_CLICK{"carClick"};
    static constexpr QLatin1StringView PREPORTS_CLICK{"pReportsClick"};
    static constexpr QLatin1StringView FETCH_CAR_CLICK{"FetchCarClick"};
    // No control raises it; the visit view would open the previous reports.
    static constexpr QLatin1StringView FETCH_PREPORTS_CLICK{"FetchPReportsClick"};
    static constexpr QRgb ODD_ROW = 0xF1F1F1;

    explicit QTXViewVisitDocsRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QString labelText() const { return m_labelText; }
    [[nodiscard]] QTXIconBtn *carButton() const { return m_car; }
    [[nodiscard]] QTXIconBtn *reportsButton() const { return m_reports; }
    // The event the button raises now; empty for none.
    [[nodiscard]] QString eventOf(const QTXIconBtn *button) const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLabel();
    void setButton(QTXIconBtn *button, const QString &label, bool enabled, const QString &event);

    QLabel *m_label = nullptr;
    QString m_labelText;
    QTXIconBtn *m_car = nullptr;
    QTXIconBtn *m_reports = nullptr;
    QString m_carEvent;
    QString m_reportsEvent;
};

} // namespace qtx
