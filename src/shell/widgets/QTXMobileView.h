#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace qtx {

class QTXIconBtn;
class QtxViewNavigator;

// The base of every screen: a back icon and a home icon in the navigator's
// title bar with the overridable popView and onHomeClick behind them, the
// keyboard focus cleared by a tap outside text entry, the screen's scale
// factor and the login-flow data object `carrier`.
//
// The navigator builds a screen from its registered factory and the data it
// was pushed with, calls initialize(), and discards it when it is covered;
// it is built again from the same data when it comes back on top. A screen
// that changes its data (the login flow writes into it) calls setData so the
// rebuilt screen sees the change.
class QTXMobileView : public QWidget
{
    Q_OBJECT

public:
    explicit QTXMobileView(QWidget *parent = nullptr);
    ~QTXMobileView() override;

    // Children creation: builds the screen's content; runs once.
    void initialize();

    [[nodiscard]] const QVariant &data() const { return m_data; }
    void setData(const QVariant &data);
    [[nodiscard]] QtxViewNavigator *navigator() const;
    void setNavigator(QtxViewNavigator *navigator);

    [[nodiscard]] const QString &title() const { return m_title; }
    void setTitle(const QString &title);

    [[nodiscard]] QList<QWidget *> navigationContent() const;
    void setNavigationContent(const QList<QWidget *> &content);
    [[nodiscard]] QList<QWidget *> actionContent() const;
    void setActionContent(const QList<QWidget *> &content);

    QVariantMap carrier;
    bool viewAutoOrient = false;
    bool closeKeyboardOnTap = true;

    [[nodiscard]] double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor);

    [[nodiscard]] QTXIconBtn *backIcon() const;
    [[nodiscard]] QTXIconBtn *homeIcon() const;

    virtual void popView();
    virtual void onHomeClick();
    // Keyboard focus rule: a tap outside text entry takes the focus away.
    void onViewClick(QWidget *target);
    // The clean-up hook; the base stops hearing taps when it cleared the focus on them.
    virtual void destroy();

    // Runs a pending commit now.
    void validateNow() { m_commit.validateNow(); }
    void invalidateProperties() { m_commit.invalidate(); }

    [[nodiscard]] static bool isTextEntry(const QWidget *widget);

Q_SIGNALS:
    void dataChanged(const QVariant &data);
    void titleChanged(const QString &title);
    void contentChanged();

protected:
    virtual void createChildren() { }
    // Each commit adds the icons (once each) and then the subclass's work.
    virtual void commitProperties();
    virtual void addNavigationContent();
    virtual void addActionContent();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariant m_data;
    QPointer<QtxViewNavigator> m_navigator;
    QString m_title;
    QList<QPointer<QWidget>> m_navigationContent;
    QList<QPointer<QWidget>> m_actionContent;
    double m_scaleFactor = 1;
    QPointer<QTXIconBtn> m_backIcon;
    QPointer<QTXIconBtn> m_homeIcon;
    bool m_initialized = false;
    bool m_listeningForTaps = false;
    CommitScheduler m_commit;
};

} // namespace qtx
