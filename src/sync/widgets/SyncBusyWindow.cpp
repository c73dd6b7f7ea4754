/*
 * Shows one synchronisation run as a panel whose whole look follows from a single state string.
 * Events from the bound suite arrive in onProgress(), onComplete() and onFailure(), which choose
 * the next state; setState() stores it, lets applyState() bring the widgets in line and then emits
 * stateChange(). Listening ends on completion, on a failure that cannot be retried and on removal,
 * but goes on while a retry is offered, so the restarted download reports to the same window. The
 * buttons lead to onRetry(), onContinue() or remove(), and the latter two end with the window
 * deleting itself.
 */
#include "sync/widgets/SyncBusyWindow.h"

#include "controls/widgets/QtxProgressBar.h"
#include "controls/widgets/StepDoneMark.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "sync/SynchronizationEvent.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

} // namespace

SyncBusyWindow::SyncBusyWindow(QWidget *parent)
    : QFrame(parent)
{
    // A factor of zero or below falls back to 1.0, since it would collapse every measure. px()
    // rounds to the nearest pixel: at a scale of 1.5, px(10) gives 15.
    const double scale = AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : 1.0;
    const auto px = [scale](double design) { return int(std::lround(design * scale)); };

    setObjectName(u"syncBusyWindow"_s);
    // The application's face at the device's density; every caption, notice
    // and button of the panel takes it from here.
    setFont(StyleRegistry::instance().font(u"SyncBusyWindow"_s));
    // The border is drawn by the style sheet below, so the frame's own is switched off.
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground);
    // %1 is the corner radius, shared by the panel and its title so that their corners match, and
    // %2 is the title's padding. Each arg() fills the lowest marker left, so the order of the two
    // calls matters.
    setStyleSheet(u"#syncBusyWindow { background: white; border: 1px solid #9AA5B1; border-radius: %1px; }"
                  "#syncBusyTitle { background: #2E89C2; color: white; padding: %2px;"
                  " border-top-left-radius: %1px; border-top-right-radius: %1px; }"
                  "QLabel[role=\"caption\"] { color: #1F2933; }"
                  "QLabel[role=\"caption\"]:disabled { color: #9AA5B1; }"
                  "#syncBusyNotice { color: #B42318; }"_s.arg(px(6))
                      .arg(px(10)));
    setMinimumWidth(px(300));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, px(12));
    layout->setSpacing(px(10));

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(u"syncBusyTitle"_s);
    QFont titleFont = font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    auto *form = new QVBoxLayout();
    form->setContentsMargins(px(14), px(4), px(14), 0);
    form->setSpacing(px(8));
    // The order here fixes the step indexes that applyState() uses: 0 prepare, 1 server, 2
    // download.
    const char *captions[] = {"SyncWindowStepPrepare", "SyncWindowStepServer", "SyncWindowStepDownload"};
    for (int i = 0; i < 3; ++i) {
        m_steps[i] = StepRow::make(this, text(captions[i]), scale);
        form->addWidget(m_steps[i].row);
    }
    layout->addLayout(form);

    // The bar is put in no layout here; applyState() places it in the slot of the running step.
    progress = new QtxProgressBar(this);
    progress->setFixedHeight(px(10));

    m_notice = new QLabel(this);
    // The notice can carry the text of a failure event, so markup in it must appear as written.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setObjectName(u"syncBusyNotice"_s);
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(px(14), 0, px(14), 0);
    layout->addWidget(m_notice);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(px(14), 0, px(14), 0);
    buttons->addStretch(1);
    m_retry = new QPushButton(text("SyncWindowRetry"), this);
    m_close = new QPushButton(text("SyncWindowClose"), this);
    m_continue = new QPushButton(text("SyncWindowContinue"), this);
    for (QPushButton *button : {m_retry, m_close, m_continue}) {
        button->setMinimumHeight(px(34));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Style-sheet rules keep a widget from taking its parent's font, so each
    // text gets the panel's face itself.
    for (QWidget *child : findChildren<QWidget *>()) {
        // The title is left out to keep its bold face. The loop has to follow the creation of all
        // children and precede the width calculation below, because a size hint depends on the
        // font.
        if (child != m_title)
            child->setFont(font());
    }
    // Room around the label, so a short word still makes a target a finger finds.
    for (QPushButton *button : {m_retry, m_close, m_continue})
        button->setMinimumWidth(button->sizeHint().width() + px(24));

    connect(m_continue, &QPushButton::clicked, this, &SyncBusyWindow::onContinue);
    connect(m_retry, &QPushButton::clicked, this, &SyncBusyWindow::onRetry);
    connect(m_close, &QPushButton::clicked, this, &SyncBusyWindow::remove);

    // This comes last because applyState() dereferences the widgets made above.
    setState(STATE_PREP);
}

SyncBusyWindow::~SyncBusyWindow() = default;

void SyncBusyWindow::setControl(SynchronizationSuiteClient *suite)
{
    // The old suite must be released while _suite still points to it; after the assignment the
    // removal would address the new one. Passing null therefore simply unbinds the window.
    stopListening();
    _suite = suite;
    m_suite = suite;
    if (!suite)
        return;
    suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this,
        [this](SynchronizationEvent &event) { onProgress(event); });
    suite->addEventListener(SynchronizationEvent::SYNC_COMPLETE, this,
        [this](SynchronizationEvent &event) { onComplete(event); });
    suite->addEventListener(
        SynchronizationEvent::SYNC_FAILED, this, [this](SynchronizationEvent &event) { onFailure(event); });
}

void SyncBusyWindow::stopListening()
{
    // _suite is a QPointer and turns null when the suite is destroyed, in which case there is
    // nothing to detach from.
    if (_suite) {
        for (QLatin1StringView type : {SynchronizationEvent::SYNC_PROGRESS,
                 SynchronizationEvent::SYNC_COMPLETE, SynchronizationEvent::SYNC_FAILED})
            EventTarget::removeEventListeners(_suite, QString::fromLatin1(type), this);
    }
    // Only m_suite is cleared, which is what isListening() looks at; _suite keeps its value.
    m_suite = nullptr;
}

void SyncBusyWindow::navigateOnCompletion(
    const QString &viewName, const QVariant &data, QtxViewNavigator *viewNavigator)
{
    // These values are merely kept until onContinue() uses them. An empty view name or a navigator
    // that has since been deleted means that no screen is opened.
    navClass = viewName;
    navCarry = data;
    navigator = viewNavigator;
}

void SyncBusyWindow::onProgress(const SynchronizationEvent &event)
{
    const QLatin1StringView state = event.code == SynchronizationEvent::PROGRESS_CODE_DATA_SENT ? STATE_SERVER
        : event.code == SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED ? STATE_DOWNLOAD
                                                                              : QLatin1StringView();
    // Progress codes other than the two mapped above change nothing.
    if (state.isNull())
        return;
    // Only an event for the state already shown moves the bar. The first event of a new state
    // resets the bar to 0 of 100 and switches the step, and its own level is not displayed.
    if (m_state == state) {
        progress->setProgress(event.progressLevel, event.progressMax);
        return;
    }
    progress->setProgress(0, 100);
    setState(state);
}

void SyncBusyWindow::onComplete(const SynchronizationEvent &event)
{
    stopListening();
    setState(event.syncRequestErrors ? STATE_COMPLETE_WITH_ERROR : STATE_COMPLETE);
}

void SyncBusyWindow::onFailure(const SynchronizationEvent &event)
{
    // A retry path marks a download that can be restarted. The listeners stay attached in this
    // branch, as the events of the restarted download have to lead the window out of the retry
    // state.
    if (!event.retryPath.isEmpty()) {
        bool isNumber = false;
        const double position = event.retryPosition.toDouble(&isNumber);
        // NaN stands for a position that is missing or not numeric; onRetry() turns it into an
        // empty QVariant.
        m_retryPos = isNumber ? position : std::numeric_limits<double>::quiet_NaN();
        m_retryArmed = true;
        setState(STATE_RETRY);
        return;
    }
    // The text must be stored before setState(), because applyState() copies it into the notice.
    m_errorDisplay = event.data.toString();
    stopListening();
    setState(STATE_ERROR);
}

void SyncBusyWindow::onRetry()
{
    // One retry per failure: a second press while the download restarts
    // would write the same file twice at once.
    if (!m_retryArmed || !_suite)
        return;
    // The window stays in the retry state until another event arrives; a further retryable failure
    // arms the button again.
    m_retryArmed = false;
    _suite->retryDownload(std::isnan(m_retryPos) ? QVariant() : QVariant(m_retryPos));
}

void SyncBusyWindow::onContinue()
{
    // The Continue button is visible in both completed states, so the screen also opens after a
    // run with request errors.
    if (navigator && !navClass.isEmpty())
        navigator->pushView(navClass, navCarry);
    remove();
}

void SyncBusyWindow::remove()
{
    stopListening();
    hide();
    Q_EMIT removed();
    // This slot can run inside a click of one of the window's own buttons, so deletion waits until
    // control is back in the event loop.
    deleteLater();
}

void SyncBusyWindow::setState(QLatin1StringView state)
{
    m_state = state;
    // Leaving the retry state disarms it. onFailure() can arm the retry before calling here
    // because STATE_RETRY is exempt.
    if (m_state != STATE_RETRY)
        m_retryArmed = false;
    // Widgets are updated before the signal, so its receivers already see the new state on screen.
    applyState();
    Q_EMIT stateChange(m_state);
}

QString SyncBusyWindow::title() const
{
    if (m_state == STATE_COMPLETE)
        return text("SyncWindowCompleteTitle");
    if (m_state == STATE_COMPLETE_WITH_ERROR)
        return text("SyncWindowCompleteWithErrorsTitle");
    if (m_state == STATE_ERROR)
        return text("SyncWindowErrorTitle");
    return text("SyncWindowTitle");
}

bool SyncBusyWindow::stepMarked(int index) const
{
    // isHidden() reports the mark's own setting, so the answer also holds while the window itself
    // is not shown.
    return index >= 0 && index < 3 && !m_steps[index].mark->isHidden();
}

bool SyncBusyWindow::stepEnabled(int index) const
{
    return index >= 0 && index < 3 && m_steps[index].caption->isEnabled();
}

void SyncBusyWindow::applyState()
{
    // Which step holds the bar, how many steps are marked, which are enabled.
    int barStep = -1;
    // The defaults mean no bar, no marks and all captions disabled; the error, retry and
    // completed-with-error states keep them. In the server state step 0 is marked, step 1 holds
    // the bar, and steps 1 and 2 are enabled.
    int marked = 0;
    int firstEnabled = 3;
    if (m_state == STATE_PREP) {
        barStep = 0;
        firstEnabled = 0;
    } else if (m_state == STATE_SERVER) {
        barStep = 1;
        marked = 1;
        firstEnabled = 1;
    } else if (m_state == STATE_DOWNLOAD) {
        barStep = 2;
        marked = 2;
        firstEnabled = 2;
    } else if (m_state == STATE_COMPLETE) {
        marked = 3;
    }
    for (int i = 0; i < 3; ++i) {
        m_steps[i].mark->setVisible(i < marked);
        // The mark keeps its colour on a disabled step.
        m_steps[i].caption->setEnabled(i >= firstEnabled);
    }
    if (barStep >= 0) {
        // One bar serves the three steps; adding it to a slot takes it out of the one before. Only
        // the download, step 2, shows a measured level, while the first two steps run
        // indeterminate.
        m_steps[barStep].barSlot->addWidget(progress);
        progress->setIndeterminate(barStep < 2);
        progress->setMode(barStep == 1 ? u"event"_s : u"manual"_s);
        progress->show();
    } else {
        progress->hide();
    }

    const bool complete = m_state == STATE_COMPLETE || m_state == STATE_COMPLETE_WITH_ERROR;
    const bool error = m_state == STATE_ERROR;
    const bool retry = m_state == STATE_RETRY;
    m_notice->setText(m_state == STATE_COMPLETE_WITH_ERROR ? text("SyncWindowRequestErrorsNotice")
            : error                                        ? m_errorDisplay
                                                           : QString());
    // An empty notice is hidden so that it takes up no room in the layout.
    m_notice->setVisible(!m_notice->text().isEmpty());
    m_continue->setVisible(complete);
    m_retry->setVisible(retry);
    m_close->setVisible(error || retry);
    m_title->setText(title());
}

} // namespace qtx

#include "moc_SyncBusyWindow.cpp"
