#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

class SkinFade;

// The action button's skin: its label and nothing else, since the button
// paints its own shape behind it. The button puts it in the state it is in;
// "disabled" draws the skin, that is the label, at half opacity.
class QTXActionButtonSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView UP{"up"};
    static constexpr QLatin1StringView OVER{"over"};
    static constexpr QLatin1StringView DOWN{"down"};
    static constexpr QLatin1StringView DISABLED{"disabled"};

    explicit QTXActionButtonSkin(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *labelDisplay() const { return m_label; }

    void setCurrentState(const QString &state);
    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] double opacity() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    SkinFade *m_fade = nullptr;
    QString m_state;
};

} // namespace qtx
