#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qtx {

class SkinFade;

// What the skins of the older labelled fields share: the content group, a
// caption row (the caption, a required mark "*" and a colon ":") beside the
// field, and the skin states, of which "disabled" draws the whole skin at
// half opacity. Which marks a state shows is the subclass's.
class LabelledFieldSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView ASTERISK{"asterisk"};
    static constexpr QLatin1StringView COLON{"colon"};
    static constexpr QLatin1StringView BOTH{"both"};

    // The one rule of both fields, first match wins: not enabled, colon and
    // required, colon, required, otherwise normal.
    [[nodiscard]] static QString stateFor(bool enabled, bool colon, bool required);

    [[nodiscard]] QWidget *contentGroup() const { return m_contentGroup; }
    [[nodiscard]] QWidget *grpLabel() const { return m_grpLabel; }
    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    [[nodiscard]] QLabel *requiredLabel() const { return m_required; }
    [[nodiscard]] QLabel *colonLabel() const { return m_colon; }

    [[nodiscard]] const QString &currentState() const { return m_state; }
    void setCurrentState(const QString &state);
    [[nodiscard]] double opacity() const;

protected:
    explicit LabelledFieldSkin(QWidget *parent = nullptr);
    // Puts the field beside the caption row; it takes the rest of the width.
    // The caption row sits at the top of a taller field, else in its middle.
    void addField(QWidget *field, Qt::Alignment captionAlignment);
    // A state's own changes beyond the disabled opacity.
    virtual void applyState(const QString &state) = 0;

private:
    QWidget *m_contentGroup = nullptr;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_grpLabel = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_required = nullptr;
    QLabel *m_colon = nullptr;
    SkinFade *m_fade = nullptr;
    QString m_state;
};

} // namespace qtx
