#pragma once

#include <QColor>
#include <QLatin1StringView>
#include <QObject>
#include <QString>

class QLabel;

namespace qtx {

class SkinFade;
class ZorvikTextInput;

// The look of the older search box's text input: a bordered rectangle with a
// solid fill behind the input's own text, and the prompt over an empty text
// in the two prompt states. Both disabled states draw the input at half
// opacity; no focus ring is drawn. The skin lives on its host and follows its
// text, its enabled flag and its size.
class PerformSearchInputSkin : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView NORMAL_WITH_PROMPT{"normalWithPrompt"};
    static constexpr QLatin1StringView DISABLED_WITH_PROMPT{"disabledWithPrompt"};

    explicit PerformSearchInputSkin(ZorvikTextInput *host);

    void setPrompt(const QString &prompt);
    [[nodiscard]] const QString &prompt() const { return m_prompt; }

    [[nodiscard]] ZorvikTextInput *textDisplay() const { return m_host; }
    // There only in the prompt states.
    [[nodiscard]] QLabel *promptDisplay() const { return m_promptDisplay; }
    [[nodiscard]] QColor background() const { return m_border; }
    [[nodiscard]] QColor bgFill() const { return m_fill; }
    [[nodiscard]] const QString &currentState() const { return m_state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateState();
    void placePrompt();

    ZorvikTextInput *m_host;
    QLabel *m_promptDisplay = nullptr;
    SkinFade *m_fade = nullptr;
    QString m_prompt;
    QString m_state = NORMAL;
    QColor m_border{0xB7BABC};
    QColor m_fill{Qt::white};
};

} // namespace qtx
