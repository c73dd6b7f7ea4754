#pragma once

#include "enrolment/InterfaceLanguages.h"
#include "shell/widgets/EnrolmentView.h"

#include <QPointer>

class QNetworkAccessManager;

namespace qtx {

class Database;
class DatabaseTransactionManager;
class MobileMenuHost;
class QTXActionButton;
class QTXFormTiLabelled;
class QTXLabelledMobileDropDown;
class Session;
class SyncResponder;

// Enrols the device: the auditor picks the interface language and types the
// activation code; the activation service answers with the sync server's
// address, which travels on in the carrier to the credential login (or home,
// under the PIN bypass).
class QTXActivationView : public EnrolmentView
{
    Q_OBJECT

public:
    using Language = InterfaceLanguage;
    static const QList<Language> &languages() { return interfaceLanguages(); }

    explicit QTXActivationView(Database &database, Session &session, QNetworkAccessManager *network = nullptr,
        QWidget *parent = nullptr);
    ~QTXActivationView() override;

    [[nodiscard]] int selectedLanguageIndex() const { return m_languageIndex; }
    [[nodiscard]] QTXLabelledMobileDropDown *languageDropDown() const { return m_language; }
    [[nodiscard]] QTXFormTiLabelled *codeField() const { return m_code; }
    [[nodiscard]] QTXActionButton *activateButton() const { return m_activate; }

protected:
    void createForm() override;
    void commitProperties() override;
    void onEnter() override;

private:
    void selectCurrentLanguage();
    void onLanguageChosen(int index);
    void activate();
    void onActivated(const QString &url);
    void onFailed(const QString &message);
    void goOn();
    void stopListening();

    Database &m_database;
    Session &m_session;
    QNetworkAccessManager *m_network;
    QTXLabelledMobileDropDown *m_language = nullptr;
    MobileMenuHost *m_menuHost = nullptr;
    QTXFormTiLabelled *m_code = nullptr;
    QTXActionButton *m_activate = nullptr;
    DatabaseTransactionManager *m_writer = nullptr;
    QPointer<SyncResponder> m_responder;
    int m_languageIndex = -1;
    QString m_sentCode;
    bool m_busy = false;
};

} // namespace qtx
