/*
 * Collects a comment, a password and the choice to include the database, and sends them as a
 * support request. createForm builds the controls; a tap on the button runs send, which replaces
 * the previous SupportRequest, connects the new one and starts it. Two signals report back:
 * finished leads to onFinished, which writes the status line, and operationStarted hands the
 * operation to the wait panel. The panel is kept up to date here but not shown.
 */
#include "settings/widgets/QTXContactSupportView.h"

#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXMobileLabeTA.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "settings/SupportRequest.h"
#include "settings/widgets/ContactSupportWaitPanelOriginal.h"
#include "shell/Session.h"
#include "shell/StatusColorUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

// Only the layout options and the two references are handled here. The controls come from
// createForm(), which must have run before send() can read them.
QTXContactSupportView::QTXContactSupportView(Database &database, Session &session, QWidget *parent)
    : EnrolmentView({.gap = 50,
                        .topPadding = 30,
                        .centreVertically = false,
                        .keepsBackAndHome = true,
                        .titleBarStrip = true},
        parent)
    , m_database(database)
    , m_session(session)
{
    setObjectName(u"QTXContactSupportView"_s);
}

QTXContactSupportView::~QTXContactSupportView() = default;

void QTXContactSupportView::createForm()
{
    setTitle(text(u"ContactSupport"_s));

    m_commentInput = new QTXMobileLabeTA(this);
    m_commentInput->setObjectName(u"commentInput"_s);
    m_commentInput->setLblTxt(text(u"ContactSupportComment"_s));
    m_commentInput->setPrompt(text(u"ContactSupportCommentPrompt"_s));
    // Its caption tab takes its size at the commit: before the first show, not after.
    m_commentInput->validateNow();
    keepHeight(m_commentInput, 140);
    column()->addWidget(m_commentInput);

    m_passInput = new QTXFormTiLabelled(this);
    m_passInput->setObjectName(u"passInput"_s);
    m_passInput->setIsPassword(true);
    m_passInput->setLblTxt(text(u"ContactSupportPassword"_s));
    m_passInput->setPrompt(text(u"ContactSupportPassword"_s));
    keepHeight(m_passInput, 60);
    column()->addWidget(m_passInput);

    auto *boxRow = new QHBoxLayout;
    boxRow->setSpacing(qRound(6 * scaleFactor()));
    m_ck = new MaterialCheckBox(this);
    m_ck->setObjectName(u"ck"_s);
    auto *boxCaption = new QLabel(text(u"ContactSupportSendDatabase"_s), this);
    boxCaption->setObjectName(u"ckCaption"_s);
    boxCaption->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(boxCaption, u"text14Normal"_s);
    boxRow->addWidget(m_ck, 0, Qt::AlignVCenter);
    boxRow->addWidget(boxCaption, 1, Qt::AlignVCenter);
    column()->addLayout(boxRow);

    m_send = new QTXActionButton(text(u"ContactSupportSend"_s), this);
    m_send->setObjectName(u"sendButton"_s);
    keepHeight(m_send, 60);
    connect(m_send, &QAbstractButton::clicked, this, [this] { send(); });
    column()->addWidget(m_send);

    // The panel belongs to the view but sits in no layout. The explicit hide() keeps it from
    // appearing with the other children when the view is shown.
    m_waitPanel = new ContactSupportWaitPanelOriginal(this);
    m_waitPanel->hide();
}

void QTXContactSupportView::send()
{
    // A request of its own for each tap: the user or the address may have
    // changed since the last one, and only the newest is followed.
    delete m_request;
    // Deleting the old request also dropped its connections, so a late answer from it cannot reach
    // onFinished().
    m_request = new SupportRequest(m_database, QUrl(m_session.syncURL()), m_session.username(), this);
    // Zero or less leaves the request's own timeout in place.
    if (m_timeoutMsForTesting > 0)
        m_request->setRequestTimeoutMsForTesting(m_timeoutMsForTesting);
    connect(m_request, &SupportRequest::finished, this, &QTXContactSupportView::onFinished);
    // Connected before send(), so an operation started inside that call still reaches the panel
    // and puts it back to sending.
    connect(m_request, &SupportRequest::operationStarted, m_waitPanel,
        &ContactSupportWaitPanelOriginal::setOperation);
    // Shown before send(), so that if the request finishes within the call, its outcome stays on
    // the status line instead of being overwritten by this text.
    showStatus(text(u"ContactSupportSending"_s), StatusColorUtil::STATUS);
    // The fields are passed on as they stand at the tap; an empty comment or password is not held
    // back here.
    m_request->send({.comment = m_commentInput->text(),
        .password = m_passInput->text(),
        .withDatabase = m_ck->isChecked()});
}

// The reason counts only on failure, where it goes on a second line below the general text. An
// empty reason leaves just the first line, with no trailing break.
void QTXContactSupportView::onFinished(bool sent, const QString &reason)
{
    if (sent) {
        showStatus(text(u"ContactSupportSent"_s), StatusColorUtil::STATUS);
        return;
    }
    QString message = text(u"ContactSupportNotSent"_s);
    if (!reason.isEmpty())
        message += u'\n' + reason;
    showStatus(message, StatusColorUtil::ERROR);
}

} // namespace qtx

#include "moc_QTXContactSupportView.cpp"
