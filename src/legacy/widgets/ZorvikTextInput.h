#pragma once

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QString>

namespace qtx {

// The older one-line text input. Its text field lies over the screen the way
// a device's native field does, so it does not follow a scroller's content by
// itself: the first time it is polished with a parent it looks for the
// nearest enclosing scroller, once, and from then on re-lays its text field
// at each scroll position change of that scroller's view.
class ZorvikTextInput : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZorvikTextInput(QWidget *parent = nullptr);

    // Only stored; the native prompt of a device would show it.
    void setMobilePrompt(const QString &prompt) { m_mobilePrompt = prompt; }

    // Lays the text field out again at the control's current place on screen.
    void updateTextFieldPosition();

    // The scroller that was found, if any.
    [[nodiscard]] QAbstractScrollArea *watchedScroller() const { return m_scroller; }
    [[nodiscard]] bool searchedForScroller() const { return m_searched; }

Q_SIGNALS:
    // Each re-lay of the text field.
    void textFieldRelaid();

protected:
    bool event(QEvent *event) override;

private:
    void findScroller();

    QPointer<QAbstractScrollArea> m_scroller;
    bool m_searched = false;
    QString m_mobilePrompt;
};

} // namespace qtx
