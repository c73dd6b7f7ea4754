#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace qtx {

class QTXMobileView;
class QtxActionBar;
class ViewNavigatorSkin;

// The stack navigator. It keeps a stack of (screen name, data) entries and
// shows the top one; a covered screen is destroyed and built again from its
// data when it comes back on top. Screens are registered by name, so screen
// libraries reach each other only through the names the navigator knows.
// It also keeps the calendar's display mode and date until the stack is
// cleared.
class QtxViewNavigator : public QWidget
{
    Q_OBJECT

public:
    using Factory = std::function<QTXMobileView *()>;

    explicit QtxViewNavigator(QWidget *parent = nullptr);
    ~QtxViewNavigator() override;

    // A later registration under the same name replaces the earlier one.
    void registerView(const QString &name, Factory factory);
    [[nodiscard]] bool hasView(const QString &name) const;

    // False (and nothing pushed) for a name that is not registered.
    bool pushView(
        const QString &name, const QVariant &data = {}, const QVariant &context = {}, bool animate = true);
    bool pushViewWIthCalendarState(
        const QString &name, const QVariant &data = {}, int displayMode = -1, const QDate &date = {});
    void popView(bool animate = true);
    void popToFirstView(bool animate = true);
    void popAll(bool animate = true);

    [[nodiscard]] int savedCalendarDisplayMode() const { return m_calendarMode; }
    [[nodiscard]] QDate savedCalendarDate() const { return m_calendarDate; }

    [[nodiscard]] QTXMobileView *activeView() const;
    [[nodiscard]] QString activeViewName() const;
    [[nodiscard]] int length() const { return static_cast<int>(m_stack.size()); }
    [[nodiscard]] QStringList stackNames() const;
    // The context the top screen was pushed with.
    [[nodiscard]] QVariant activeContext() const;

    [[nodiscard]] double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor);

    [[nodiscard]] ViewNavigatorSkin *skin() const { return m_skin; }
    [[nodiscard]] QtxActionBar *actionBar() const;
    // Slide length of pushes and pops; 0 switches screens at once.
    void setTransitionDuration(int milliseconds);

Q_SIGNALS:
    void activeViewChanged(qtx::QTXMobileView *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry {
        QString name;
        QVariant data;
        QVariant context;
    };

    bool push(const QString &name, const QVariant &data, const QVariant &context, bool animate);
    // Replaces the shown screen by one built for the top entry (or none).
    void showTop(bool forward, bool animate);
    void refreshActionBar();

    QHash<QString, Factory> m_factories;
    QList<Entry> m_stack;
    QPointer<QTXMobileView> m_active;
    ViewNavigatorSkin *m_skin = nullptr;
    double m_scaleFactor = 1;
    int m_calendarMode = -1;
    QDate m_calendarDate;
};

} // namespace qtx
