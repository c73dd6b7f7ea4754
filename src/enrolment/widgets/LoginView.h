#pragma once

#include "enrolment/PinRetryDelay.h"
#include "enrolment/StoredUser.h"
#include "shell/widgets/EnrolmentView.h"

#include <QTimer>

namespace qtx {

class Clock;
class Database;
class LabelledLabel;
class QTXFormTiLabelled;
class QTXIconBtn;
class QTXLinkButton;

// The first screen of every later start: the stored user, the date of the
// last synchronisation and the PIN; links lead to the forgotten-PIN path
// and to a change of user.
class LoginView : public EnrolmentView
{
    Q_OBJECT

public:
    explicit LoginView(Database &database, const Clock &clock, QWidget *parent = nullptr);
    ~LoginView() override;

    [[nodiscard]] LabelledLabel *lastSyncLabel() const { return m_lastSync; }
    [[nodiscard]] LabelledLabel *userLabel() const { return m_user; }
    [[nodiscard]] QTXFormTiLabelled *pinField() const { return m_pin; }
    [[nodiscard]] QTXLinkButton *changeUserLink() const { return m_changeUser; }
    [[nodiscard]] QTXLinkButton *forgotPinLink() const { return m_forgotPin; }
    [[nodiscard]] QTXIconBtn *loginButton() const { return m_login; }

protected:
    void createForm() override;
    void onEnter() override;
    void showEvent(QShowEvent *event) override;

private:
    void readUser();
    void login();
    void forgotPin();
    void changeUser();
    void showWait();

    Database &m_database;
    const Clock &m_clock;
    StoredUser m_stored;
    LabelledLabel *m_lastSync = nullptr;
    LabelledLabel *m_user = nullptr;
    QTXFormTiLabelled *m_pin = nullptr;
    QTXLinkButton *m_changeUser = nullptr;
    QTXLinkButton *m_forgotPin = nullptr;
    QTXIconBtn *m_login = nullptr;
    PinRetryDelay m_delay;
    QTimer m_countdown;
    bool m_done = false;
};

} // namespace qtx
