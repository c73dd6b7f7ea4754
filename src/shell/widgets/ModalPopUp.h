#pragma once

#include "platform/ui/PopUpLayer.h"

#include <QList>
#include <QPointer>

namespace qtx {

// A tool window shown modally over a screen: a layer covers the screen so
// nothing beneath takes a tap, and the window sits centred on it at its
// preferred size, never larger than the screen. The window ends the pop-up by
// closing itself (close(), or being deleted); the layer then goes with it.
// A tap on the surround does nothing: only the window decides when it ends.
class ModalPopUp : public PopUpLayer
{
    Q_OBJECT

public:
    ~ModalPopUp() override;

    // Takes the window over (it becomes the layer's child) and shows it
    // centred over the screen. Null for a null window or screen.
    static ModalPopUp *open(QWidget *window, QWidget *over);
    // The pop-ups open over a screen, oldest first.
    [[nodiscard]] static QList<ModalPopUp *> openOver(const QWidget *over);

    [[nodiscard]] QWidget *content() const { return m_content; }

Q_SIGNALS:
    // Once, when the window has closed; the layer is deleted later.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hostResized() override;

private:
    explicit ModalPopUp(QWidget *content);
    void place();
    void finish();

    QPointer<QWidget> m_content;
    bool m_finished = false;
};

} // namespace qtx
