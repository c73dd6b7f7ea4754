#pragma once

#include "shell/widgets/EnrolmentView.h"

#include <QPointer>

namespace qtx {

class ContactSupportWaitPanelOriginal;
class Database;
class MaterialCheckBox;
class QTXActionButton;
class QTXFormTiLabelled;
class QTXMobileLabeTA;
class Session;
class SupportRequest;

// The auditor's request to support: a comment, the password of the sync
// server and a box that adds the database. Send hands them to a
// SupportRequest of the enrolled user and the status line says whether the
// request went out; the fields keep what was typed, so a failed request can
// be sent again. A new tap starts a new request and only that one is followed.
class QTXContactSupportView : public EnrolmentView
{
    Q_OBJECT

public:
    QTXContactSupportView(Database &database, Session &session, QWidget *parent = nullptr);
    ~QTXContactSupportView() override;

    [[nodiscard]] QTXMobileLabeTA *commentInput() const { return m_commentInput; }
    [[nodiscard]] QTXFormTiLabelled *passInput() const { return m_passInput; }
    [[nodiscard]] MaterialCheckBox *databaseBox() const { return m_ck; }
    [[nodiscard]] QTXActionButton *sendButton() const { return m_send; }
    // Follows the newest request; the screen keeps it and does not show it.
    [[nodiscard]] ContactSupportWaitPanelOriginal *waitPanel() const { return m_waitPanel; }

    // How long a request may take before it counts as failed; the design's
    // ten thousand seconds unless a test asks for less.
    void setRequestTimeoutMsForTesting(int ms) { m_timeoutMsForTesting = ms; }

protected:
    void createForm() override;

private:
    void send();
    void onFinished(bool sent, const QString &reason);

    Database &m_database;
    Session &m_session;
    QTXMobileLabeTA *m_commentInput = nullptr;
    QTXFormTiLabelled *m_passInput = nullptr;
    MaterialCheckBox *m_ck = nullptr;
    QTXActionButton *m_send = nullptr;
    ContactSupportWaitPanelOriginal *m_waitPanel = nullptr;
    QPointer<SupportRequest> m_request;
    int m_timeoutMsForTesting = 0;
};

} // namespace qtx
