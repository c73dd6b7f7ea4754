/*
 * Drives a pane where an image is picked, named, commented on and attached, above a list of
 * existing attachments. A pick goes through the file chooser and reader, or through the photo
 * library, and on success fills attachmentData, fileName and suffix and enables Attach. The
 * property setters only record state and invalidate m_commit, whose pass runs commitProperties()
 * to load the types once, show or hide the type field and refill the list. fitList() then sizes
 * the list to its rows.
 */
#include "answers/widgets/QTXAttachmentComp.h"

#include "answers/widgets/PAAttachmentsRenderer.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelDD.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/FileReader.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"
#include "shell/BusyIndicatorEvent.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// Builds a caption bar. The caller passes minHeight already scaled, while the side padding is
// scaled here, so scaling minHeight again would enlarge it twice.
LabelledLabel *captionRow(QWidget *parent, const QString &name, const QString &caption, int minHeight)
{
    auto *row = new LabelledLabel(parent);
    row->setObjectName(name);
    row->setStyleName(u"white16LabelledLbl"_s);
    row->setShowBG(true);
    row->setLblTxt(caption);
    row->setMinimumHeight(minHeight);
    const int pad = qRound(10 * StyleRegistry::instance().scaleFactor());
    row->rowLayout()->setContentsMargins(pad, 0, pad, 0);
    row->rowLayout()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

} // namespace

// Runs on default options: the system services, a limit of 15728640 bytes (15 * 1024 * 1024) and
// the desktop file dialog.
QTXAttachmentComp::QTXAttachmentComp(Database &db, QWidget *parent)
    : QTXAttachmentComp(db, Options{}, parent)
{ }

// Builds the whole form once, while type rows and attachments come later through
// commitProperties(). m_commit is the last member declared, so it is destroyed before the members
// its callback uses.
QTXAttachmentComp::QTXAttachmentComp(Database &db, Options options, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_options(std::move(options))
    , m_commit(this, [this] { commitProperties(); })
{
    const double scale = StyleRegistry::instance().scaleFactor();
    // Scales a design size and rounds it to whole pixels: at a factor of 1.25, s(50) is 62.5 and
    // becomes 63.
    const auto s = [scale](double v) { return qRound(v * scale); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = captionRow(this, u"addHeader"_s, u"Add Attachment "_s, s(60));
    column->addWidget(m_header);

    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(u"attachmentScroller"_s);
    m_scroller->setWidgetResizable(true);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroller, 1);
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto *body = new QWidget;
    body->setObjectName(u"attachmentBody"_s);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(s(10), s(10), s(10), s(10));
    form->setSpacing(s(10));

    m_typeField = new QTXLabelDD(body);
    m_typeField->setObjectName(u"typeField"_s);
    m_typeField->setLblTxt(u"Attachment Type"_s);
    // Stays hidden until a commit pass applies m_isForAudit.
    m_typeField->setVisible(false);
    form->addWidget(m_typeField);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(s(10));
    m_nameField = new QTXFormTiLabelled(body);
    m_nameField->setObjectName(u"nameField"_s);
    m_nameField->setLblTxt(text("AuditPerformAttachmentFormItemLabelAttachmentName"));
    m_nameField->setPrompt(text("AuditPerformAttachmentFormItemLabelAttachmentName"));
    m_nameField->setRequired(false);
    m_nameField->setIsErrorLblIncluded(false);
    nameRow->addWidget(m_nameField, 1);
    m_browse = new QTXActionButton(text("AuditPerformAttachmentButtonLabelBrowse"), body);
    m_browse->setObjectName(u"browseBtn"_s);
    m_browse->setStyleName(u"browseBtn"_s);
    nameRow->addWidget(m_browse, 0, Qt::AlignBottom);
    form->addLayout(nameRow);

    m_comment = new QTXFormTALabelled(body);
    m_comment->setObjectName(u"commentArea"_s);
    m_comment->setLblTxt(text("AuditPerformAttachmentButtonLabelComment"));
    m_comment->setRequired(false);
    m_comment->setTextHeight(300 * scale);
    form->addWidget(m_comment);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(s(20));
    buttons->addStretch(1);
    m_attach = new QTXActionButton(text("AuditPerformAttachmentButtonLabelAttach"), body);
    m_attach->setObjectName(u"attachBtn"_s);
    m_attach->setStyleName(u"attachBtn"_s);
    // Nothing is picked yet; only a successful file read or library load enables this button.
    m_attach->setEnabled(false);
    m_cancel = new QTXActionButton(u"Cancel"_s, body);
    m_cancel->setObjectName(u"cancelBtn"_s);
    m_cancel->setStyleName(u"doneBtn"_s);
    for (QTXActionButton *button : {m_browse, m_attach, m_cancel})
        button->setMinimumSize(s(120), s(50));
    buttons->addWidget(m_attach);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    form->addLayout(buttons);
    form->addSpacing(s(80));

    m_listHeader = captionRow(body, u"listHeader"_s, u"Attachments "_s, s(50));
    form->addWidget(m_listHeader);
    m_list = new QTXVerticalList(body);
    m_list->setObjectName(u"attachmentList"_s);
    m_list->setDisableVScroll(true);
    m_list->setDisableHScroll(true);
    m_list->setItemRenderer([] { return new PAAttachmentsRenderer; });
    form->addWidget(m_list);
    form->addStretch(1);
    m_scroller->setWidget(body);

    m_menuHost = new MobileMenuHost(this, {.removeOnRequest = true});

    connect(m_browse, &QAbstractButton::clicked, this, &QTXAttachmentComp::browse);
    connect(m_attach, &QAbstractButton::clicked, this, &QTXAttachmentComp::attach);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { send(CLOSE_POP_OVER); });
    EventTarget::addEventListener(
        m_typeField, QString(QTXLabelDD::DD_SELECTION_CHANGE), this, [this](Event &) { typeChosen(); });
    EventTarget::addEventListener(
        m_list, QString(PAAttachmentsRenderer::DELETE_ATTACHMENT), this, [this](Event &event) {
            // The listener sits on the list, so the row is recovered from the event's target; a
            // target of another type is ignored.
            auto *row = qobject_cast<PAAttachmentsRenderer *>(event.target());
            if (!row)
                return;
            // Stored before the event goes out, so that a listener handling it finds the ID of the
            // right row.
            currentDeleteID = row->attachment().attachmentID;
            send(DELETE_FILE);
        });
}

// The message box is a child of the window, not of this pane, so it would otherwise outlive the
// pane. The QPointer is null once a closed box has been deleted, which makes the check enough.
QTXAttachmentComp::~QTXAttachmentComp()
{
    if (m_messageBox)
        m_messageBox->deleteLater();
}

QMessageBox *QTXAttachmentComp::messageBox() const
{
    return m_messageBox;
}

// Reads the text area live, so the result is the comment at the time of the call, not at the time
// of the attach.
QString QTXAttachmentComp::commentsTxt() const
{
    return m_comment->textArea()->text();
}

// Announces the change on each call, even for an equal list, and leaves the rows to the next
// commit pass. The dirty flag is what makes that pass refill the list.
void QTXAttachmentComp::setAttachments(const std::optional<QList<AttachmentVO>> &attachments)
{
    m_attachments = attachments;
    m_attachmentsDirty = true;
    EventTarget::announceChange(this, u"attachments"_s);
    m_commit.invalidate();
}

// Schedules a pass only when changeProperty() returns true. The rows are not marked dirty, so
// switching the mode does not rebuild them.
void QTXAttachmentComp::setIsForAudit(bool forAudit)
{
    if (EventTarget::changeProperty(this, m_isForAudit, forAudit, u"isForAudit"_s))
        m_commit.invalidate();
}

QList<QVariantMap> QTXAttachmentComp::typeRows() const
{
    QList<QVariantMap> rows;
    for (const QVariant &row : m_types)
        rows.append(row.toMap());
    return rows;
}

// Applies pending state in one pass. The type query belongs to the first pass whatever the mode,
// so typeObj stays -1 until then.
void QTXAttachmentComp::commitProperties()
{
    if (!m_typesRead) {
        // Set before the query, so an empty result also counts as read and is not queried again on
        // later passes.
        m_typesRead = true;
        ++m_typeReads;
        for (const QVariantMap &row : m_db.executeQuery(AuditMasterSql::GET_TYPES).toMaps())
            m_types.append(row);
        m_typeField->setDropDownDP(m_types);
        if (m_types.isEmpty()) {
            typeObj = -1;
            typeObjLbl.reset();
        } else {
            // Preselects the first type: with rows valued "A" and "B", typeObj is 0 and typeObjLbl
            // is "A". Without rows they are -1 and unset.
            typeObj = 0;
            typeObjLbl = m_types.first().toMap().value(u"value"_s).toString();
        }
    }
    m_typeField->setVisible(m_isForAudit);
    if (m_attachmentsDirty) {
        m_attachmentsDirty = false;
        QVariantList items;
        // An unset list and an empty one both end as no rows.
        for (const AttachmentVO &vo : m_attachments.value_or(QList<AttachmentVO>()))
            items.append(QVariant::fromValue(vo));
        m_list->setDataProvider(items);
    }
    fitList();
}

// Needs the data provider set first, so commitProperties() calls it last; resizeEvent() calls it
// again for a new width.
void QTXAttachmentComp::fitList()
{
    // The list does not scroll: the pane's scroller does, over the list's whole height.
    m_list->validateNow();
    const int count = int(m_list->dataProvider().size());
    const QRect last = m_list->itemRect(count - 1);
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1: a last row at y 80
    // that is 40 high has its bottom at 119 and gives a height of 120. An empty list collapses to
    // 0.
    m_list->setFixedHeight(count > 0 && last.isValid() ? last.bottom() + 1 : 0);
}

// The refit waits for the event loop, so the layout can pass the new width to the list first. With
// this pane as the timer's context, the call is dropped if the pane is destroyed meanwhile.
void QTXAttachmentComp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rows grow or shrink with the width their texts wrap to.
    QTimer::singleShot(0, this, [this] { fitList(); });
}

// Keeps typeObj and typeObjLbl in step. The index is valid for m_types because that same list was
// given to the drop-down, and an unchanged or out-of-range selection leaves both as they were.
void QTXAttachmentComp::typeChosen()
{
    const int index = m_typeField->selectedItemIndex();
    if (index == typeObj || index < 0 || index >= m_types.size())
        return;
    typeObj = index;
    typeObjLbl = m_types.at(index).toMap().value(u"value"_s).toString();
}

// The event carries only its type, so fields meant for the listener must be filled before this is
// called.
void QTXAttachmentComp::send(QLatin1StringView type)
{
    Event event(QString(type), true, false);
    EventTarget::dispatchEvent(this, event);
}

// Each busy(true) needs a later busy(false): browseLibrary() shows the indicator once an image is
// picked and hides it on both the loaded and the failed path.
void QTXAttachmentComp::busy(bool show, const QString &message)
{
    BusyIndicatorEvent event(
        QString(show ? BusyIndicatorEvent::SHOW_BUSY_INDICATOR : BusyIndicatorEvent::HIDE_BUSY_INDICATOR),
        message, show ? u"Info"_s : QString());
    EventTarget::dispatchEvent(this, event);
}

// Chooses the picker. The desktop option wins over the device kind and is on by default, so the
// later branches matter only when a host turns it off. iOS has no fallback to files and shows an
// alert when the library cannot be browsed, while other kinds fall back to the file dialog.
void QTXAttachmentComp::browse()
{
    PhotoLibrary &library = m_options.photoLibrary ? *m_options.photoLibrary : PhotoLibrary::system();
    const int kind = AuditConstants::DEVICE_TYPE();
    if (m_options.desktopFileDialog || kind == ZorvikUtils::DEVICE_MAC || kind == ZorvikUtils::DEVICE_WIN) {
        browseFiles();
    } else if (kind == ZorvikUtils::DEVICE_IOS) {
        if (library.canBrowse()) {
            browseLibrary();
        } else {
            AlertEvent alert(QString(AlertEvent::SHOW_ALERT),
                {.title = u"Browse Error"_s,
                    .message = u"Image Browsing not supported"_s,
                    .isErrorAlert = false,
                    .isInfoAlert = true});
            EventTarget::dispatchEvent(this, alert);
        }
    } else if (library.canBrowse()) {
        browseLibrary();
    } else {
        browseFiles();
    }
}

// Drops the previous bytes and disables Attach before the dialog opens, so a cancelled, refused or
// failed pick leaves nothing to attach. fileName and suffix keep their old values until a read
// succeeds.
void QTXAttachmentComp::browseFiles()
{
    attachmentData.reset();
    m_attach->setEnabled(false);
    FileChooser &chooser = m_options.fileChooser ? *m_options.fileChooser : FileChooser::system();
    chooser.browseForOpen({{text("AuditPerformAttachmentFormAttacherLabel"), QString(FILE_PATTERN)}}, this,
        this, [this](const std::optional<QString> &path) {
            if (!path)
                return;
            // The length includes the extension and is checked before any reading. 60 characters
            // plus ".jpg" make 64 and pass; with ".jpeg" they make 65 and are refused.
            if (QFileInfo(*path).fileName().size() > MAX_NAME_LENGTH) {
                showMessage(u"AuditPerformAttachmentUploadNameSize"_s);
                return;
            }
            FileReader &reader = m_options.fileReader ? *m_options.fileReader : FileReader::system();
            reader.read(*path, m_options.maxBytes, this, [this](const FileRead &read) { fileRead(read); });
        });
}

// Takes the reader's result. Only a successful read touches the fields; the other outcomes show a
// message and leave Attach disabled, as browseFiles() set it.
void QTXAttachmentComp::fileRead(const FileRead &read)
{
    switch (read.status) {
    case FileRead::Status::Read:
        fileName = read.name;
        suffix = read.extension;
        attachmentData = read.bytes;
        m_nameField->setText(read.name);
        m_attach->setEnabled(true);
        return;
    case FileRead::Status::TooLarge:
        // The host's sizeText is shown as it stands, not looked up as a resource key.
        showMessageText(m_options.sizeText);
        return;
    case FileRead::Status::Failed:
        showMessage(u"AuditPerformAttachmentUploadError"_s);
        return;
    }
}

// Takes a resource key; text that is ready to show goes straight to showMessageText().
void QTXAttachmentComp::showMessage(const QString &textKey)
{
    showMessageText(ResourceManager::instance().getString(textKey));
}

void QTXAttachmentComp::showMessageText(const QString &message)
{
    // Keeps to one box at a time: the old one is closed, and so deleted, before m_messageBox
    // points to the new one.
    if (m_messageBox)
        m_messageBox->close();
    // The toolkit's own modal box, window-modal so nothing else waits on it.
    auto *box = new QMessageBox(QMessageBox::NoIcon, text("AuditPerformAttachmentUploadErrorTitle"), message,
        QMessageBox::Ok, window());
    box->setObjectName(u"attachmentMessage"_s);
    // Keeps markup in a message from being rendered as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    m_messageBox = box;
    // open() returns at once, so callers carry on while the box is still showing.
    box->open();
}

// Unlike browseFiles(), this clears nothing up front, so dismissing the library or failing to load
// an image keeps an earlier pick and the state of Attach.
void QTXAttachmentComp::browseLibrary()
{
    PhotoLibrary &library = m_options.photoLibrary ? *m_options.photoLibrary : PhotoLibrary::system();
    library.browse(size(), this, this,
        {.picked = [this] { busy(true, u"Loading Image..."_s); },
            .loaded =
                [this](const QImage &image) {
                    // The library delivers a decoded image, so it is encoded again in memory; the
                    // buffer writes straight into this array and must be open for writing before
                    // save().
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    image.save(&buffer, "PNG");
                    const QDateTime now = (m_options.clock ? *m_options.clock : Clock::system()).now();
                    attachmentData = png;
                    fileName = libraryImageName(now.toLocalTime());
                    suffix = u"jpg"_s;
                    // The generated name has to go into the field too, since attach() takes the
                    // name back from there.
                    m_nameField->setText(fileName);
                    busy(false);
                    m_attach->setEnabled(true);
                },
            .loadFailed =
                [this] {
                    busy(false);
                    AlertEvent alert(QString(AlertEvent::SHOW_ALERT),
                        {.title = u"Error"_s, .message = u"Image Load Failed"_s});
                    EventTarget::dispatchEvent(this, alert);
                },
            .dismissed = [] {}});
}

QString QTXAttachmentComp::libraryImageName(const QDateTime &localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // Each arg() fills the lowest placeholder left, so the order of the calls sets the order of
    // the parts: 7 March 2024 at 09:05:02 gives "IMG202437952".
    return u"IMG%1%2%3%4%5%6"_s.arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// Takes the name from the field, so the user's edits replace the picked name. The bytes and the
// suffix stay as the pick left them, and Attach stays enabled afterwards.
void QTXAttachmentComp::attach()
{
    fileName = m_nameField->text();
    send(ATTACH_FILE);
}

} // namespace qtx

#include "moc_QTXAttachmentComp.cpp"
