#pragma once

#include "platform/ui/PopUpLayer.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace qtx {

class QTXColouredVGroup;
class QTXDashedLine;
class QTXIconBtn;
class QTXStyleableButton;

// The modal alert: a dimmed surround over its host with a centred box that
// holds the close icon, the title, a dashed rule, the message and the button
// row. A tap on a button or the close icon raises its AlertPopUpEvent on the
// pop-up and then closes the alert; a tap on the surround closes it without
// any handler; a tap elsewhere inside the box does nothing. On a keyboard,
// Enter answers as the main button does and Escape as the surround.
class QTXAlertPopUp : public PopUpLayer
{
    Q_OBJECT

public:
    explicit QTXAlertPopUp(bool showAuxButton = false, bool showCloseButton = true, bool isErrorType = true,
        bool isSuccessType = false, bool isInfoType = false, QWidget *parent = nullptr);
    ~QTXAlertPopUp() override;

    [[nodiscard]] const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    [[nodiscard]] const QString &message() const { return m_message; }
    void setMessage(const QString &message);
    [[nodiscard]] const QString &alertButtonText() const { return m_buttonText; }
    void setAlertButtonText(const QString &text);
    [[nodiscard]] const QString &alertAuxButtonText() const { return m_auxText; }
    void setAlertAuxButtonText(const QString &text);

    [[nodiscard]] bool isErrorType() const { return m_error; }
    [[nodiscard]] bool isSuccessType() const { return m_success; }
    [[nodiscard]] bool isInfoType() const { return m_info; }
    // The text styles of the kind: the first of error, success, info that is set wins.
    [[nodiscard]] QString titleStyleName() const;
    [[nodiscard]] QString messageStyleName() const;

    [[nodiscard]] QTXColouredVGroup *box() const { return m_box; }
    [[nodiscard]] QTXStyleableButton *button() const { return m_button; }
    [[nodiscard]] QTXStyleableButton *auxButton() const { return m_auxButton; }
    [[nodiscard]] QTXIconBtn *closeButton() const { return m_closeButton; }
    [[nodiscard]] QLabel *titleLabel() const { return m_titleLabel; }
    [[nodiscard]] QLabel *messageLabel() const { return m_messageLabel; }

protected:
    void hostResized() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void raiseAndClose(const QString &type);
    void layoutBox();

    bool m_hasAux = false;
    bool m_hasClose = true;
    bool m_error = true;
    bool m_success = false;
    bool m_info = false;
    QString m_title;
    QString m_message;
    QString m_buttonText;
    QString m_auxText;
    double m_scale = 1;

    QTXColouredVGroup *m_box = nullptr;
    QTXIconBtn *m_closeButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    QTXDashedLine *m_rule = nullptr;
    QScrollArea *m_messageArea = nullptr;
    QLabel *m_messageLabel = nullptr;
    QWidget *m_buttonRow = nullptr;
    QTXStyleableButton *m_button = nullptr;
    QTXStyleableButton *m_auxButton = nullptr;
};

} // namespace qtx
