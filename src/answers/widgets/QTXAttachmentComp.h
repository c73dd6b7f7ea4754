#pragma once

#include "perform/AttachmentVO.h"
#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QMessageBox;
class QScrollArea;

namespace qtx {

class Clock;
class Database;
class FileChooser;
class FileReader;
class LabelledLabel;
class MobileMenuHost;
class PhotoLibrary;
class QTXActionButton;
class QTXFormTALabelled;
class QTXFormTiLabelled;
class QTXLabelDD;
class QTXVerticalList;
struct FileRead;

// Where a question's or an audit's files are added and listed. The pane
// writes nothing: it keeps what was picked in its fields and sends
// "attachFile", "deleteFile" and "closePopOver" for its host to act on.
class QTXAttachmentComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ATTACH_FILE{"attachFile"};
    static constexpr QLatin1StringView DELETE_FILE{"deleteFile"};
    static constexpr QLatin1StringView CLOSE_POP_OVER{"closePopOver"};
    static constexpr QLatin1StringView FILE_PATTERN{"*.jpg;*.gif;*.png;*.jpeg"};
    static constexpr int MAX_NAME_LENGTH = 64;
    static constexpr qint64 DEFAULT_MAX_BYTES = 15728640;
    static constexpr QLatin1StringView DEFAULT_SIZE_TEXT{"File exceeds maximum size"};

    struct Options {
        FileChooser *fileChooser = nullptr; // the system's when unset
        FileReader *fileReader = nullptr;
        PhotoLibrary *photoLibrary = nullptr;
        const Clock *clock = nullptr; // names library images; the system's when unset
        // The host's size limit and what it says of a file above it: a
        // larger file is never read.
        qint64 maxBytes = DEFAULT_MAX_BYTES;
        QString sizeText = QString(DEFAULT_SIZE_TEXT);
        // A desktop build browses with its file dialog whatever device kind it reports.
        bool desktopFileDialog = true;
    };

    explicit QTXAttachmentComp(Database &db, QWidget *parent = nullptr);
    QTXAttachmentComp(Database &db, Options options, QWidget *parent = nullptr);
    ~QTXAttachmentComp() override;

    [[nodiscard]] const std::optional<QList<AttachmentVO>> &attachments() const { return m_attachments; }
    void setAttachments(const std::optional<QList<AttachmentVO>> &attachments);
    [[nodiscard]] bool isForAudit() const { return m_isForAudit; }
    void setIsForAudit(bool forAudit);

    // What the host reads at "attachFile" and "deleteFile".
    std::optional<QByteArray> attachmentData;
    QString fileName;
    QString suffix;
    int typeObj = -1;
    std::optional<QString> typeObjLbl;
    QString currentDeleteID;
    [[nodiscard]] QString commentsTxt() const;

    [[nodiscard]] LabelledLabel *header() const { return m_header; }
    [[nodiscard]] QTXLabelDD *typeField() const { return m_typeField; }
    [[nodiscard]] QTXFormTiLabelled *nameField() const { return m_nameField; }
    [[nodiscard]] QTXActionButton *browseButton() const { return m_browse; }
    [[nodiscard]] QTXFormTALabelled *commentArea() const { return m_comment; }
    [[nodiscard]] QTXActionButton *attachButton() const { return m_attach; }
    [[nodiscard]] QTXActionButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] LabelledLabel *listHeader() const { return m_listHeader; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QScrollArea *scroller() const { return m_scroller; }
    [[nodiscard]] QMessageBox *messageBox() const;
    [[nodiscard]] int typeReads() const { return m_typeReads; }
    void validateNow() { m_commit.validateNow(); }

    // "IMG" and the local time's year, month, day, hour, minutes and seconds, none zero-padded.
    [[nodiscard]] static QString libraryImageName(const QDateTime &localTime);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitProperties();
    void fitList();
    void browse();
    void browseFiles();
    void browseLibrary();
    void fileRead(const FileRead &read);
    void showMessage(const QString &textKey);
    void showMessageText(const QString &text);
    void attach();
    void send(QLatin1StringView type);
    void typeChosen();
    void busy(bool show, const QString &message = {});
    [[nodiscard]] QList<QVariantMap> typeRows() const;

    Database &m_db;
    Options m_options;
    std::optional<QList<AttachmentVO>> m_attachments;
    bool m_attachmentsDirty = false;
    bool m_isForAudit = false;
    bool m_typesRead = false;
    int m_typeReads = 0;
    QVariantList m_types;
    LabelledLabel *m_header = nullptr;
    QScrollArea *m_scroller = nullptr;
    QTXLabelDD *m_typeField = nullptr;
    QTXFormTiLabelled *m_nameField = nullptr;
    QTXActionButton *m_browse = nullptr;
    QTXFormTALabelled *m_comment = nullptr;
    QTXActionButton *m_attach = nullptr;
    QTXActionButton *m_cancel = nullptr;
    LabelledLabel *m_listHeader = nullptr;
    QTXVerticalList *m_list = nullptr;
    MobileMenuHost *m_menuHost = nullptr;
    QPointer<QMessageBox> m_messageBox;
    CommitScheduler m_commit;
};

} // namespace qtx
