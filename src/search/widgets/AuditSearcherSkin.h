#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

class MobilePopUpAnchor;
class PerformSearchInputSkin;
class SkinFade;
class ZorvikTextInput;

// The look of the older in-audit search box: on a light background, the
// search icon beside the text input (drawn by PerformSearchInputSkin) in a
// row, and under it the anchor at which the results pane pops up. Disabled,
// the box is drawn at half opacity.
class AuditSearcherSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};

    explicit AuditSearcherSkin(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *contentGroup() const { return m_contentGroup; }
    [[nodiscard]] MobilePopUpAnchor *pResults() const { return m_pResults; }
    [[nodiscard]] QLabel *searchIcon() const { return m_searchIcon; }
    [[nodiscard]] ZorvikTextInput *txtSearch() const { return m_txtSearch; }
    [[nodiscard]] PerformSearchInputSkin *inputSkin() const { return m_inputSkin; }

    [[nodiscard]] const QString &currentState() const { return m_state; }
    void setCurrentState(const QString &state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_contentGroup = nullptr;
    MobilePopUpAnchor *m_pResults = nullptr;
    QLabel *m_searchIcon = nullptr;
    ZorvikTextInput *m_txtSearch = nullptr;
    PerformSearchInputSkin *m_inputSkin = nullptr;
    SkinFade *m_fade = nullptr;
    QString m_state{NORMAL};
};

} // namespace qtx
