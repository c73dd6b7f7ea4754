/*
 * Holds the signature image of one visit and the buttons that obtain, save or delete it. Images
 * from a file or the pad enter through newImage; the capture panel calls setSigData and then
 * onCaptureClose. Three flags steer the rest: m_pending marks an image not yet stored,
 * m_storedRows says that the database has rows to delete, and m_changed makes refresh decode the
 * picture again. Saving only dispatches an event, and markStored reports back that the image was
 * written; Clear queues its deletion itself.
 */
#include "submission/widgets/VisitSignature.h"

#include "controls/widgets/QTXActionButton.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/AlertManager.h"
#include "submission/SignatureExtensionClient.h"
#include "submission/SignatureRows.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.VisitSignature"_s);
    return logger;
}
} // namespace

// The database and the clock are kept as references and must outlive the widget. The chooser and
// the pad client may be null: browse then uses the system chooser, and the pad button stays
// hidden.
VisitSignature::VisitSignature(Database &db, const Clock &clock, const QString &userName,
    FileChooser *chooser, SignatureExtensionClient *pad, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
    , m_chooser(chooser)
    , m_padClient(pad)
    , m_clearQueue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"visitSignature"_s);
    // A scale factor that is not positive counts as 1, so that sizes do not collapse to zero.
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    const int gap = qRound(10 * scale);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto *caption = new QLabel(text(u"SignaturePaneCaption"_s), this);
    caption->setObjectName(u"signaturePaneCaption"_s);
    caption->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(caption, u"text16HelveticaNormal"_s);
    column->addWidget(caption);
    m_buttons = new QGridLayout;
    m_buttons->setSpacing(gap);
    QGridLayout *buttons = m_buttons;
    const auto button = [&](const QString &name, const QString &key) {
        auto *made = new QTXActionButton(text(key), this);
        made->setObjectName(name);
        made->setMinimumHeight(qRound(40 * scale));
        // The number of buttons already in the grid is the next free column, so they start out in
        // one row in the order made; placeButtons rearranges them on resize.
        buttons->addWidget(made, 0, buttons->count());
        return made;
    };
    m_capture = button(u"btnCapture"_s, u"SignaturePaneCapture"_s);
    m_browse = button(u"btnBrowse"_s, u"SignaturePaneBrowse"_s);
    m_pad = button(u"btnSigPad"_s, u"SignaturePanePad"_s);
    m_clear = button(u"btnClearSig"_s, u"SignaturePaneClear"_s);
    m_save = button(u"btnSaveSig"_s, u"SignaturePaneSave"_s);
    column->addLayout(buttons);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"imgSignature"_s);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumHeight(qRound(120 * scale));
    m_picture->setStyleSheet(u"#imgSignature { background: white; border: 1px solid #888888; }"_s);
    column->addWidget(m_picture);

    // The pad is offered only where its program is installed.
    m_pad->setVisible(m_padClient && m_padClient->checkSignatureExtensionInstalled());

    // The button only announces the wish to draw; opening the panel is left to whoever listens.
    connect(m_capture, &QAbstractButton::clicked, this, [this] {
        Event open(QString(OPEN_SIGNATURE_POP_VIEW), true);
        EventTarget::dispatchEvent(this, open);
    });
    connect(m_browse, &QAbstractButton::clicked, this, &VisitSignature::browse);
    connect(m_pad, &QAbstractButton::clicked, this, &VisitSignature::usePad);
    connect(m_clear, &QAbstractButton::clicked, this, &VisitSignature::clear);
    connect(m_save, &QAbstractButton::clicked, this, &VisitSignature::save);
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_clearQueue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) {
            // Success needs no work, because clear() has already emptied the widget.
            if (!done.errorEncountered())
                return;
            // The rows are still there; the next Clear tries again.
            m_storedRows = true;
            log().error(u"clear:the signature was not deleted. message={0}"_s, done.errorMessage());
            AlertManager::showAlertMobile({.title = u"Error"_s, .message = text(u"SignatureClearFailed"_s)});
        });
    refresh();
}

VisitSignature::~VisitSignature() = default;

// Derived from the bytes on every call, so it cannot drift from the image.
QString VisitSignature::skinState() const
{
    return QString(m_sigData.isEmpty() ? STATE_NORMAL : STATE_LOADED);
}

void VisitSignature::getExistingAttachments(const QString &visitNumber)
{
    m_visitNumber = visitNumber;
    const QByteArray stored = SignatureRows::stored(m_db, visitNumber);
    m_storedRows = !stored.isEmpty();
    // The stored image is shown but not pending, so signatureData() stays empty and a submit does
    // not write it again.
    m_pending = false;
    if (m_storedRows) {
        m_sigData = stored;
        EventTarget::announceChange(this, u"sigData"_s);
        setChanged(true);
    }
    refresh();
}

// Replaces and announces the bytes only. Neither the pending flag nor the picture follows, so a
// caller must go on to onCaptureClose, as newImage and clear do their own follow-up. Identical
// bytes are not announced.
void VisitSignature::setSigData(const QByteArray &data)
{
    if (data == m_sigData)
        return;
    m_sigData = data;
    EventTarget::announceChange(this, u"sigData"_s);
}

void VisitSignature::newImage(const QByteArray &bytes, const QString &extension)
{
    setSigData(bytes);
    m_extension = extension;
    // Bytes, extension and pending flag are all in place before setChanged dispatches its event,
    // so listeners read the new state.
    m_pending = !bytes.isEmpty();
    setChanged(true);
    refresh();
}

void VisitSignature::onCaptureClose()
{
    // Matches the JPEG bytes that SignatureCapture produces, and replaces the extension left by an
    // earlier browsed file.
    m_extension = u".jpg"_s;
    m_pending = !m_sigData.isEmpty();
    setChanged(true);
    refresh();
}

void VisitSignature::markStored()
{
    // From here signatureData() returns nothing, which keeps a later submit from storing the image
    // twice, while Clear knows that there are rows to delete.
    m_pending = false;
    m_storedRows = true;
}

// Dispatches on each call, even when the flag already had this value. Callers run refresh
// afterwards, which resets the flag, so signatureChanged() is true while the listeners run.
void VisitSignature::setChanged(bool changed)
{
    m_changed = changed;
    Event event{QString(SIGNATURE_CHANGED)};
    EventTarget::dispatchEvent(this, event);
}

void VisitSignature::refresh()
{
    // Decoding and scaling are done only after a change; other calls just update visibility and
    // buttons.
    if (m_changed) {
        QPixmap image;
        if (!m_sigData.isEmpty())
            image.loadFromData(m_sigData);
        // Bounding the target by the image's own size means it is shrunk but never enlarged. In a
        // 400 by 120 label an 800 by 300 image becomes 320 by 120, while one of 200 by 50 keeps
        // its size.
        m_picture->setPixmap(image.isNull() ? QPixmap()
                                            : image.scaled(m_picture->size().boundedTo(image.size()),
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_changed = false;
    }
    m_picture->setVisible(!m_sigData.isEmpty());
    // Stored rows alone are enough to enable Clear, even with no image held.
    m_clear->setEnabled(!m_sigData.isEmpty() || m_storedRows);
    m_save->setEnabled(!m_sigData.isEmpty());
}

void VisitSignature::placeButtons()
{
    // Two to a row where the row is too narrow for all of them.
    const double scale
        = StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1;
    // At scale 1 a width of 400 gives two columns, and 480 or more gives five.
    const int columns = width() < 480 * scale ? 2 : 5;
    int index = 0;
    for (QTXActionButton *button : {m_capture, m_browse, m_pad, m_clear, m_save}) {
        m_buttons->removeWidget(button);
        // isHidden() is true only for a button hidden explicitly, whereas isVisible() would also
        // fail before the window is shown. A hidden pad button takes no index, so in two columns
        // Clear and Save move up to fill the second row.
        if (button->isHidden())
            continue;
        m_buttons->addWidget(button, index / columns, index % columns);
        ++index;
    }
}

void VisitSignature::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
    // Set directly rather than through setChanged: the picture must be scaled to the new size, but
    // the signature is the same and listeners must not be told otherwise.
    m_changed = true;
    refresh();
}

void VisitSignature::browse()
{
    FileChooser &chooser = m_chooser ? *m_chooser : FileChooser::system();
    chooser.browseForOpen({{u"Images"_s, u"*.gif;*.jpeg;*.jpg;*.png"_s}}, this, this,
        [this](const std::optional<QString> &path) {
            // No path means that no file was chosen; the present signature stays.
            if (!path)
                return;
            QFile file(*path);
            // A picture larger than any signature is not read into memory.
            if (file.size() > MAX_IMAGE_BYTES || !file.open(QIODevice::ReadOnly)) {
                AlertManager::showAlertMobile({.title = u"Error"_s, .message = QString(LOAD_ERROR)});
                return;
            }
            const QByteArray bytes = file.readAll();
            // Covers an empty file as well as a failed read. Passing no bytes on to newImage would
            // wipe the present signature.
            if (bytes.isEmpty()) {
                AlertManager::showAlertMobile({.title = u"Error"_s, .message = QString(LOAD_ERROR)});
                return;
            }
            // suffix() gives what follows the last dot, without the dot: "scan.final.png" becomes
            // ".png".
            newImage(bytes, u"."_s + QFileInfo(*path).suffix());
        });
}

void VisitSignature::usePad()
{
    if (!m_padClient)
        return;
    // Both listeners go as soon as either event arrives. If they stayed, the next use of the pad
    // would add a second pair and handle one signature twice.
    const auto stop = [this] {
        EventTarget::removeEventListeners(m_padClient, QString(ExtensionEvent::COMPLETE), this);
        EventTarget::removeEventListeners(m_padClient, QString(ExtensionEvent::CLOSE), this);
    };
    EventTarget::listen<ExtensionEvent>(
        m_padClient, QString(ExtensionEvent::COMPLETE), this, [this, stop](ExtensionEvent &event) {
            stop();
            newImage(event.data, u".jpg"_s);
        });
    EventTarget::listen<ExtensionEvent>(
        m_padClient, QString(ExtensionEvent::CLOSE), this, [stop](ExtensionEvent &) { stop(); });
    // Opened after the listeners are in place, so that an early answer is not missed.
    m_padClient->openSignatureExtension();
}

void VisitSignature::clear()
{
    setSigData({});
    m_pending = false;
    // An image that was never stored is simply dropped; the database is touched only when the
    // visit has rows.
    if (m_storedRows && !m_visitNumber.isEmpty()) {
        Transaction transaction;
        for (const SqlStatement &statement : SignatureRows::clear(m_visitNumber, m_userName, m_clock.now()))
            transaction.addStatement(statement);
        // Lowered before queueing, because the failure listener raises it again; in the other
        // order a failure reported within the call would be overwritten.
        m_storedRows = false;
        m_clearQueue->addTransaction(transaction);
    }
    // Marks the picture as changed, so that refresh replaces it with an empty one.
    setChanged(true);
    refresh();
}

void VisitSignature::save()
{
    if (m_sigData.isEmpty())
        return;
    // Nothing is written here and the image stays pending until markStored is called.
    Event event{QString(SAVE_SIGNATURE)};
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_VisitSignature.cpp"
