#pragma once

#include "platform/amf/RemoteOperation.h"

#include <QFrame>
#include <QLatin1StringView>
#include <QPointer>

class QLabel;
class QPushButton;

namespace qtx {

// A status panel for a support request: "sending" while the operation it
// follows runs, then "complete" on its result or "error" on its fault, each
// with a title, a line of text and a close button that closes the panel (and
// so takes it off the pop-up layer it was opened on). The screen hands it
// every request it starts; whether it is shown is the opener's choice.
class ContactSupportWaitPanelOriginal : public QFrame
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_SENDING{"sending"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};
    static constexpr QLatin1StringView STATE_COMPLETE{"complete"};
    static constexpr int DESIGN_WIDTH = 400;
    static constexpr int DESIGN_HEIGHT = 300;

    explicit ContactSupportWaitPanelOriginal(QWidget *parent = nullptr);
    ~ContactSupportWaitPanelOriginal() override;

    // Follows this operation's next result or fault, in place of any earlier one;
    // the panel shows "sending" until then.
    void setOperation(RemoteOperation *operation);
    [[nodiscard]] RemoteOperation *operation() const { return m_operation; }

    [[nodiscard]] QString currentState() const { return m_state; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QLabel *textLabel() const { return m_text; }
    [[nodiscard]] QPushButton *closeButton() const { return m_close; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(QLatin1StringView state);

    double m_scale = 1;
    QString m_state;
    QPointer<RemoteOperation> m_operation;
    QList<QMetaObject::Connection> m_listening;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace qtx
