#pragma once

#include <QColor>
#include <QWidget>

namespace qtx {

class MobileCalendar;

// The look of a CalendarMaster: which calendar control it holds and which
// parts stand beside it. A skin makes its parts when it is created; the
// component asks for each and sets up those the skin has.
class CalendarSkin : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    [[nodiscard]] virtual MobileCalendar *mobileCalendar() const { return nullptr; }
    [[nodiscard]] virtual QWidget *contentGroup() const { return nullptr; }
    virtual void setBackgroundColour(const QColor &) { }
};

// The mobile skin: a background in the component's colour and the mobile
// calendar control filling it, drawn at half opacity while disabled.
class CalendarMobileViewSkin : public CalendarSkin
{
    Q_OBJECT

public:
    explicit CalendarMobileViewSkin(QWidget *parent = nullptr);

    [[nodiscard]] MobileCalendar *mobileCalendar() const override { return m_calendar; }
    [[nodiscard]] QWidget *contentGroup() const override { return m_content; }
    void setBackgroundColour(const QColor &colour) override;
    [[nodiscard]] QString currentState() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QWidget *m_sizing = nullptr;
    MobileCalendar *m_calendar = nullptr;
};

} // namespace qtx
