#pragma once

#include "submission/PendingSignature.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class FileChooser;
class QTXActionButton;
class SignatureExtensionClient;

// The facility's signature of a visit: the stored one, or a new one drawn
// in the capture panel, chosen as an image file or signed on the desktop
// pad. A new image is pending until a save stores it; Clear deletes the
// stored rows at once.
class VisitSignature : public QWidget, public PendingSignature
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView OPEN_SIGNATURE_POP_VIEW{"openSignaturePopView"};
    static constexpr QLatin1StringView SAVE_SIGNATURE{"SaveSignature"};
    static constexpr QLatin1StringView SIGNATURE_CHANGED{"signatureChangedChange"};
    static constexpr QLatin1StringView STATE_NORMAL{"normal"};
    static constexpr QLatin1StringView STATE_LOADED{"loaded"};
    // A browsed image larger than this is not read.
    static constexpr qint64 MAX_IMAGE_BYTES = 15728640;
    static constexpr QLatin1StringView LOAD_ERROR{"Error loading file, please try again"};

    VisitSignature(Database &db, const Clock &clock, const QString &userName, FileChooser *chooser,
        SignatureExtensionClient *pad, QWidget *parent = nullptr);
    ~VisitSignature() override;

    // Shows the visit's stored signature, when it has one.
    void getExistingAttachments(const QString &visitNumber);
    // The capture panel's drawing has been copied into sigData.
    void onCaptureClose();
    // The tab's save of the pending image committed.
    void markStored();

    [[nodiscard]] const QByteArray &sigData() const { return m_sigData; }
    void setSigData(const QByteArray &data);
    [[nodiscard]] QByteArray signatureData() const override { return m_pending ? m_sigData : QByteArray(); }
    [[nodiscard]] QString signatureExtension() const override { return m_extension; }
    [[nodiscard]] bool signatureChanged() const { return m_changed; }
    // The visit has signature rows in the database that Clear deletes.
    [[nodiscard]] bool hasStoredRows() const { return m_storedRows; }
    [[nodiscard]] QString skinState() const;

    [[nodiscard]] QLabel *picture() const { return m_picture; }
    [[nodiscard]] QTXActionButton *captureButton() const { return m_capture; }
    [[nodiscard]] QTXActionButton *clearButton() const { return m_clear; }
    [[nodiscard]] QTXActionButton *saveButton() const { return m_save; }
    [[nodiscard]] QTXActionButton *browseButton() const { return m_browse; }
    [[nodiscard]] QTXActionButton *padButton() const { return m_pad; }
    [[nodiscard]] DatabaseTransactionManager *clearQueue() const { return m_clearQueue; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setChanged(bool changed);
    void newImage(const QByteArray &bytes, const QString &extension);
    void refresh();
    void placeButtons();
    void browse();
    void usePad();
    void clear();
    void save();

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    FileChooser *m_chooser = nullptr;
    QPointer<SignatureExtensionClient> m_padClient;
    QByteArray m_sigData;
    QString m_extension = QStringLiteral(".jpg");
    bool m_changed = false;
    bool m_pending = false;
    bool m_storedRows = false;
    QString m_visitNumber;
    QLabel *m_picture = nullptr;
    QTXActionButton *m_capture = nullptr;
    QTXActionButton *m_clear = nullptr;
    QTXActionButton *m_save = nullptr;
    QTXActionButton *m_browse = nullptr;
    QTXActionButton *m_pad = nullptr;
    QGridLayout *m_buttons = nullptr;
    DatabaseTransactionManager *m_clearQueue = nullptr;
};

} // namespace qtx
