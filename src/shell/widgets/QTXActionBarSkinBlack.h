#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

#include <array>

class QHBoxLayout;
class QLabel;

namespace qtx {

class QTXIconBtn;
class QtxActionBar;

// The navigator title bar's look: a background and one row of the navigation,
// title and action groups. Its states follow what the bar shows, and none of
// them changes the drawing.
class QTXActionBarSkinBlack : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<QLatin1StringView, 8> STATES{
        QLatin1StringView("titleContentWithActionAndNavigation"),
        QLatin1StringView("titleContentWithNavigation"),
        QLatin1StringView("titleContentWithAction"),
        QLatin1StringView("titleContent"),
        QLatin1StringView("titleWithActionAndNavigation"),
        QLatin1StringView("titleWithNavigation"),
        QLatin1StringView("titleWithAction"),
        QLatin1StringView("title"),
    };

    explicit QTXActionBarSkinBlack(QtxActionBar *host);

    [[nodiscard]] QtxActionBar *hostComponent() const { return m_host; }

    [[nodiscard]] QWidget *navigationGroup() const { return m_navigationGroup; }
    [[nodiscard]] QWidget *titleGroup() const { return m_titleGroup; }
    [[nodiscard]] QWidget *actionGroup() const { return m_actionGroup; }
    [[nodiscard]] QLabel *titleDisplay() const { return m_titleDisplay; }
    // The pull-menu button is a part this skin leaves out.
    [[nodiscard]] QTXIconBtn *pmBtn() const { return nullptr; }

    // Shows the whole title, or as much as fits followed by an ellipsis.
    void setTitleText(const QString &text);
    [[nodiscard]] QString titleText() const;

    [[nodiscard]] QString currentState() const { return m_state; }
    // A name outside STATES is refused and the state stays.
    bool setCurrentState(const QString &state);
    // The state for a bar with or without title content, action content and navigation content.
    [[nodiscard]] static QString stateFor(bool titleContent, bool action, bool navigation);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtxActionBar *m_host = nullptr;
    QWidget *m_navigationGroup = nullptr;
    QWidget *m_titleGroup = nullptr;
    QWidget *m_actionGroup = nullptr;
    QLabel *m_titleDisplay = nullptr;
    QString m_state = QString(STATES.front());
};

} // namespace qtx
