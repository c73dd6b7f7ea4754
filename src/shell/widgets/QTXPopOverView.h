#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace qtx {

class QTXMobileView;
class Tween;

// The base of the slide-in panels. open() adds the panel over its host screen
// and slides it in from the right, the left or the bottom; when it is in
// place it announces "popOverViewActivated" (bubbling through the host).
// close() slides it out the way it came, takes it out of the host, announces
// "popOverViewDeActivated" (heard on the panel only, since it has left the
// host) and calls destroy(). The slides belong to the panel, so a screen
// closed mid-slide takes them down with it.
class QTXPopOverView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DIRECTION_RIGHT{"right"};
    static constexpr QLatin1StringView DIRECTION_LEFT{"left"};
    static constexpr QLatin1StringView DIRECTION_UP{"up"};

    explicit QTXPopOverView(QWidget *parent = nullptr);
    ~QTXPopOverView() override;

    void open(const QString &direction = DIRECTION_UP, const QString &openFrom = {},
        QTXMobileView *host = nullptr, bool fullSize = true);
    void close();
    // The clean-up hook; runs at the end of every completed close and must be safe to repeat.
    virtual void destroy() { }

    [[nodiscard]] const QString &direction() const { return m_direction; }
    [[nodiscard]] const QString &openFrom() const { return m_openFrom; }
    [[nodiscard]] QTXMobileView *hostScreen() const;
    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    [[nodiscard]] bool isSliding() const;

    [[nodiscard]] const QVariant &data() const { return m_data; }
    virtual void setData(const QVariant &data);

    bool closeKeyboardOnTap = false;

    // Slide length; 1 second unless a test shortens it.
    void setSlideDuration(int milliseconds) { m_duration = milliseconds; }
    [[nodiscard]] int slideDuration() const { return m_duration; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened();
    void closed();
    void setOpen(bool open);
    void slideTo(bool horizontal, double from, double to, void (QTXPopOverView::*done)());

    QString m_direction = DIRECTION_UP;
    QString m_openFrom;
    // Held as a widget: the host's filter still sees events while its
    // QWidget base is being destroyed, when it is no screen any more.
    QPointer<QWidget> m_host;
    QMetaObject::Connection m_hostWatch;
    bool m_fullSize = true;
    bool m_isOpen = false;
    bool m_listeningForTaps = false;
    QVariant m_data;
    int m_duration = 1000;
    Tween *m_tween = nullptr;
};

} // namespace qtx
