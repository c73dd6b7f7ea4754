#pragma once

#include "shell/widgets/EnrolmentView.h"

namespace qtx {

class Database;
class DatabaseTransactionManager;
class QTXActionButton;
class QTXFormTiLabelled;
class Session;

// The auditor chooses the PIN of every later start: with the whole `users`
// row after a first login ("SET") or a change of user ("SWITCH"), or alone
// after the password check of a forgotten PIN ("RESET").
class QTXSetPinView : public EnrolmentView
{
    Q_OBJECT

public:
    QTXSetPinView(Database &database, Session &session, int pinIterations, QWidget *parent = nullptr);
    ~QTXSetPinView() override;

    [[nodiscard]] const QString &viewMode() const { return m_viewMode; }
    [[nodiscard]] QTXFormTiLabelled *pinField() const { return m_pin; }
    [[nodiscard]] QTXFormTiLabelled *confirmationField() const { return m_confirmation; }
    [[nodiscard]] QTXActionButton *setPinButton() const { return m_button; }

protected:
    void createForm() override;
    void onEnter() override;

private:
    void setPin();
    void showError(const QString &key, bool alsoOnFocusChange);
    void onStored(bool failed);

    Database &m_database;
    Session &m_session;
    int m_pinIterations;
    QString m_viewMode;
    QTXFormTiLabelled *m_pin = nullptr;
    QTXFormTiLabelled *m_confirmation = nullptr;
    QTXActionButton *m_button = nullptr;
    DatabaseTransactionManager *m_writer = nullptr;
    bool m_busy = false;
};

} // namespace qtx
