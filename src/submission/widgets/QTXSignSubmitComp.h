#pragma once

#include "database/Transaction.h"
#include "submission/widgets/VisitTabBody.h"

#include <QDateTime>
#include <QList>

#include <optional>

class QBoxLayout;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class DatabaseTransactionManagerEvent;
class FileChooser;
class QTXActualTimeComp;
class QTXFormTiLabelled;
class SignatureExtensionClient;
class VisitSignature;

// The body of the perform-visit screen's Sign & Submit tab: the audit
// contact person, the facility's signature and the visit's actual times.
// Its save writes all three for every audit of the visit in one
// transaction; the signature pane's own Save writes the signature alone.
// Both go through one write queue, one after the other, in the order asked.
class QTXSignSubmitComp : public VisitTabBody
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CONTACT_CAPTION{"Audit Contact Person"};
    static constexpr QLatin1StringView SAVE_ALERT_TITLE{"Sign & Submit Save Alert"};
    static constexpr QLatin1StringView SAVE_FAILED{
        "Error saving facility information, please contact support"};
    // Spelt as the auditors know it.
    static constexpr QLatin1StringView SAVE_DONE{"Save completed succcessfully"};
    static constexpr QLatin1StringView START_AFTER_END{"Start time after end time"};

    QTXSignSubmitComp(Database &db, const Clock &clock, const QString &userName,
        FileChooser *chooser = nullptr, QWidget *parent = nullptr);
    ~QTXSignSubmitComp() override;

    bool save() override;

    [[nodiscard]] QTXFormTiLabelled *contactField() const { return m_contact; }
    [[nodiscard]] VisitSignature *signature() const { return m_signature; }
    [[nodiscard]] QTXActualTimeComp *startPicker() const { return m_start; }
    [[nodiscard]] QTXActualTimeComp *endPicker() const { return m_end; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    void load() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Kind { Tab, Pane };
    struct Queued {
        Kind kind;
        Transaction transaction;
        bool storesSignature = false;
    };

    void buildChildren();
    void listenForChanges();
    void savePane();
    void enqueue(Queued save);
    void next();
    void onDone(const DatabaseTransactionManagerEvent &done);
    void alert(const QString &title, const QString &message, bool success);
    [[nodiscard]] std::optional<QDateTime> picked(const QTXActualTimeComp *picker) const;

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    FileChooser *m_chooser = nullptr;
    SignatureExtensionClient *m_pad = nullptr;
    QTXFormTiLabelled *m_contact = nullptr;
    VisitSignature *m_signature = nullptr;
    QTXActualTimeComp *m_start = nullptr;
    QTXActualTimeComp *m_end = nullptr;
    QBoxLayout *m_timesRow = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    QList<Queued> m_waiting;
    std::optional<Queued> m_running;
    bool m_listening = false;
};

} // namespace qtx
