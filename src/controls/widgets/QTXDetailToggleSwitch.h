#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

class QTXToggleSwitch;

// A text and an on/off switch ("Yes" / "No"). Flipping the switch sends
// the bubbling "selectionChange" after `selected` took the new state;
// setting `selected` in code sends nothing.
class QTXDetailToggleSwitch : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SELECTION_CHANGE{"selectionChange"};

    explicit QTXDetailToggleSwitch(QWidget *parent = nullptr);

    [[nodiscard]] const QString &switchLbl() const { return m_switchLbl; }
    void setSwitchLbl(const QString &text);
    [[nodiscard]] bool selected() const { return m_selected; }
    void setSelected(bool selected);

    [[nodiscard]] QLabel *switchLabel() const { return m_switchLabel; }
    [[nodiscard]] QTXToggleSwitch *ts() const { return m_ts; }

private:
    QString m_switchLbl;
    bool m_selected = false;
    QLabel *m_switchLabel = nullptr;
    QTXToggleSwitch *m_ts = nullptr;
};

} // namespace qtx
