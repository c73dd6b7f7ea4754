/*
 * Runs a four-tab screen over one audit, with a single list that is refilled whenever a tab is
 * chosen. A tap reaches onTabTapped(), which records the index, swaps the row renderer if needed
 * and calls loadSelected(). From there General scores the audit asynchronously and continues in
 * onScored(), while the question tabs read their rows in loadQuestions(); rows from both paths end
 * in showRows(). createChildren() has to build the widgets and read the audit number before
 * anything can load, and with an empty number nothing is loaded.
 */
#include "review/widgets/RAMainView.h"

#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "perform/QuestionCounter.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "review/ReviewAuditPackage.h"
#include "review/widgets/RAInfoRenderer.h"
#include "review/widgets/RAQuestionRenderer.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtMath>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The logger is built on the first call and shared by later ones.
const Logger &log()
{
    static const Logger logger(u"org.qtx.review.RAMainView"_s);
    return logger;
}

// What a tab needs: the resource key of its label, the mode passed to the row reader and the text
// shown while it loads.
struct TabSpec {
    QLatin1StringView textKey;
    QLatin1StringView fetchMode;
    QLatin1StringView busyText;
};

// Indexed by the Tab enum, so the order here must match it. General leaves the last two fields
// empty because loadSelected() branches off before reading them.
const TabSpec TABS[] = {
    {QLatin1StringView("AuditReviewTabLabelGeneral"), {}, {}},
    {QLatin1StringView("AuditReviewTabLabelUnanswered"), ReviewRows::FETCH_UA_QUESTION,
        QLatin1StringView("Loading Unanswered Questions...")},
    {QLatin1StringView("AuditReviewTabLabelNonconformance"), ReviewRows::FETCH_NC_QUESTION,
        QLatin1StringView("Loading Non Conformance Questions...")},
    {QLatin1StringView("AuditReviewTabLabelAllQuestions"), ReviewRows::FETCH_ALL_QUESTION,
        QLatin1StringView("Loading All Questions...")},
};
} // namespace

RAMainView::RAMainView(
    Database &db, const Clock &clock, ScoreGradeReportClient::Options scoring, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_scoring(std::move(scoring))
{
    viewAutoOrient = true;
    closeKeyboardOnTap = true;
    // Single shot: a start() leads to one load, and a start() while it is still running begins the
    // wait again.
    m_allQuestionsTimer.setSingleShot(true);
    m_allQuestionsTimer.setInterval(ALL_QUESTIONS_DELAY_MS);
    connect(&m_allQuestionsTimer, &QTimer::timeout, this, &RAMainView::loadQuestions);
}

RAMainView::~RAMainView() = default;

void RAMainView::createChildren()
{
    // Whatever the screen that pushed this one left on display.
    BusyIndicatorManager::hideBusyIndic();
    setTitle(u"Review Audit"_s);
    const ResourceManager &texts = ResourceManager::instance();
    const double scale = scaleFactor();

    m_bar = new QTXActionBar(this);
    m_bar->setObjectName(u"reviewBar"_s);
    m_bar->setTitle(u"Questions"_s);

    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"reviewList"_s);
    m_list->setUseVirtualLayout(true);
    // Needs m_list, and matches the initial m_selectedIndex of GENERAL; onTabTapped() swaps
    // renderers just when that state changes.
    useInfoRows(true);
    // Listens on the list rather than on rows: the event bubbles up from the tapped row, so rows
    // created or reused later need no listener of their own.
    EventTarget::addEventListener(m_list, QString(RAQuestionRenderer::OPEN_QUESTION_FROM_REVIEW), this,
        [this](Event &event) { openQuestion(event.target()); });

    m_tabStrip = new QWidget(this);
    m_tabStrip->setObjectName(u"reviewTabs"_s);
    auto *strip = new QHBoxLayout(m_tabStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(qRound(2 * scale));
    for (int tab = 0; tab < 4; ++tab) {
        auto *button = new QTXIconBtn(m_tabStrip);
        button->setObjectName(QString(TABS[tab].textKey));
        button->setShowIcon(false);
        button->setShowCount(false);
        button->setShowLabel(true);
        button->setToggleBehavior(true);
        // onTabTapped() reads this index back to find the tab, so it must equal the position in
        // TABS.
        button->setItemIndex(tab);
        // Style names count from 1: tab 0 uses reviewTab1 and tab 3 uses reviewTab4.
        button->setStyleName(u"reviewTab%1"_s.arg(tab + 1));
        button->setLabelText(texts.getString(QString(TABS[tab].textKey)));
        // Dark and small enough for four tabs across a phone, as on the perform-visit screen.
        button->setLblStyleName(u"text12HelveticaNormal"_s);
        button->validateNow();
        strip->addWidget(button, 1);
        EventTarget::addEventListener(button, QString(QTXIconBtn::SELECTION_STATE_CHANGE), this,
            [this, button](Event &) { onTabTapped(button); });
        m_tabButtons.append(button);
    }
    m_selected = m_tabButtons.first();
    m_selected->setSelected(true);

    m_noData = new QLabel(texts.getString(u"AuditReviewNoDataLabel"_s), this);
    m_noData->setObjectName(u"reviewNoData"_s);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_noData, u"text16HelveticaNormal"_s);
    m_noData->hide();

    // A QVariant that cannot be converted yields a default-constructed package, so other data
    // pushed with the screen does not fail here.
    m_auditNumber = data().value<ReviewAuditPackage>().auditNumber;
    place();
    // Once the screen is in place, so the wait pop-up centres over it.
    if (!m_auditNumber.isEmpty())
        QTimer::singleShot(0, this, [this] { loadSelected(); });
}

void RAMainView::showEvent(QShowEvent *event)
{
    QTXMobileView::showEvent(event);
    BusyIndicatorManager::hideBusyIndic();
}

// Switches the list between summary rows and question rows. The provider is emptied first, so the
// new renderer is not handed rows of the other kind: one reads a variant map, the other a
// ReviewSectionVO. The caller has to load rows afterwards.
void RAMainView::useInfoRows(bool info)
{
    m_infoRows = info;
    m_list->setDataProvider({});
    if (info)
        m_list->setItemRenderer([] { return new RAInfoRenderer; });
    else
        m_list->setItemRenderer([] { return new RAQuestionRenderer; });
}

void RAMainView::onTabTapped(QTXIconBtn *button)
{
    // Sent before the tapped toggle flips: turning the current one off first
    // leaves a tapped selected tab selected, and it loads again.
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = button;
    const int index = button->itemIndex();
    // Taken before m_selectedIndex is overwritten, since the comparison below needs the old tab.
    const bool wasGeneral = m_selectedIndex == GENERAL;
    m_selectedIndex = index;
    // Going from 0 to 1 compares true with false and swaps the renderer; going from 1 to 2
    // compares false with false and keeps it, as does tapping General again.
    if (wasGeneral != (index == GENERAL))
        useInfoRows(index == GENERAL);
    loadSelected();
}

// Starts the load for the current tab. The busy indicator is shown here for the question tabs and
// hidden at the end of loadQuestions(); General uses its own wait window instead.
void RAMainView::loadSelected()
{
    if (m_auditNumber.isEmpty())
        return;
    if (m_selectedIndex == GENERAL) {
        loadGeneral();
        return;
    }
    const TabSpec &tab = TABS[m_selectedIndex];
    BusyIndicatorManager::showBusyIndic(QString(tab.busyText), this);
    // Set before the load starts, because loadQuestions() takes the mode from this member and not
    // from an argument.
    m_fetchMode = QString(tab.fetchMode);
    if (m_selectedIndex == ALL_QUESTIONS)
        m_allQuestionsTimer.start();
    else
        loadQuestions();
}

// Opens the wait window and starts scoring; the rows are read later, in onScored(), once the
// client reports completion.
void RAMainView::loadGeneral()
{
    auto *window = new ScoreGradeWaitWindow;
    // The client goes with its window, after its last event.
    auto *client = new ScoreGradeReportClient(m_db, m_clock, m_scoring, window);
    window->setControl(client);
    // Held in a QPointer, so waitWindow() returns null once the window is destroyed.
    m_wait = window;
    ModalPopUp::open(window, this);
    // A failure is the window's to show: it stays in its error state until closed.
    auto listener = std::make_shared<EventTarget::ListenerId>();
    *listener = EventTarget::addEventListener(
        client, QString(ScoreGradeReportClientEvent::COMPLETE), this, [this, client, listener](Event &) {
            // The listener removes itself, so a completion is handled once. Its id exists only
            // after addEventListener() returns, hence the shared pointer that the lambda can read
            // later.
            EventTarget::removeEventListener(client, *listener);
            onScored();
        });
    // Started last, so that even a completion raised during this call would find the window open
    // and the listener in place.
    client->scoreAndGradeAudit(m_auditNumber);
}

// Reads the question matrix after scoring has finished, so it picks up the fresh scores and
// grades. No matrix at all means an alert and the "no data" label, which stays up until a later
// showRows() sets its visibility.
void RAMainView::onScored()
{
    QuestionCounter counter(m_db);
    const std::optional<QList<QVariantMap>> matrix = counter.getQuestionMatrix(m_auditNumber, {}, true);
    if (!matrix) {
        log().info(u"onScored:audit {0} has no top-level section"_s, m_auditNumber);
        AlertEvent alert(
            QString(AlertEvent::SHOW_ALERT), {.title = u"Error"_s, .message = u"No Data Available"_s});
        EventTarget::dispatchEvent(this, alert);
        m_noData->show();
        // The label overlaps the list, so it has to be lifted above it to be seen.
        m_noData->raise();
        return;
    }
    QVariantList rows;
    rows.reserve(matrix->size());
    for (const QVariantMap &row : *matrix)
        rows.append(row);
    showRows(rows);
}

// Reads the rows for m_fetchMode and shows them. The old rows are dropped before the read, and the
// busy indicator is hidden after the new ones are in the list.
void RAMainView::loadQuestions()
{
    m_list->setDataProvider({});
    ReviewRows reader(m_db);
    const QList<ReviewSectionVO> found = reader.questionRows(m_auditNumber, m_fetchMode);
    QVariantList rows;
    // The list takes variants, so each row is wrapped here and unwrapped again by
    // RAQuestionRenderer::row().
    rows.reserve(found.size());
    for (const ReviewSectionVO &row : found)
        rows.append(QVariant::fromValue(row));
    showRows(rows);
    BusyIndicatorManager::hideBusyIndic();
}

void RAMainView::showRows(const QVariantList &rows)
{
    m_list->setDataProvider(rows);
    m_noData->setVisible(rows.isEmpty());
    if (rows.isEmpty())
        m_noData->raise();
}

// The target arrives as a plain QObject; anything but a question row casts to null and is ignored.
void RAMainView::openQuestion(QObject *target)
{
    const auto *row = qobject_cast<const RAQuestionRenderer *>(target);
    if (!row || m_auditNumber.isEmpty())
        return;
    ReviewRows reader(m_db);
    const std::optional<PerformAuditPackage> package = reader.packageFor(m_auditNumber, row->row());
    // No package for this row means there is nothing to open, so the tap ends here without a
    // message.
    if (!package)
        return;
    // A missing navigator and a refused push both end in the same warning.
    if (!navigator()
        || !navigator()->pushView(QString(ScreenNames::PA_QUESTION_VIEW), QVariant::fromValue(*package)))
        log().warn(u"openQuestion:the question screen could not be opened"_s);
}

// Stacks the bar at the top, the tab strip at the bottom and the list between. With a height of
// 600, a bar of 50 and a strip of 85, the list gets 465; on a very short screen it stops at 0.
void RAMainView::place()
{
    // A resize can arrive before createChildren() has made the widgets.
    if (!m_bar)
        return;
    const double scale = scaleFactor();
    const int barHeight = m_bar->sizeHint().height();
    // At least 85 scaled units, rounded up (128 at a scale of 1.5), and more if a button asks for
    // it, so that labels are not cut off.
    int stripHeight = qCeil(85 * scale);
    for (QTXIconBtn *button : std::as_const(m_tabButtons))
        stripHeight = qMax(stripHeight, button->sizeHint().height());
    m_bar->setGeometry(0, 0, width(), barHeight);
    m_tabStrip->setGeometry(0, height() - stripHeight, width(), stripHeight);
    m_list->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight - stripHeight));
    const int margin = qRound(20 * scale);
    const int labelWidth = qMax(1, width() - 2 * margin);
    const int labelHeight = m_noData->heightForWidth(labelWidth);
    // Centred on the whole screen, not on the list area.
    m_noData->setGeometry(margin, (height() - labelHeight) / 2, labelWidth, labelHeight);
}

void RAMainView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    place();
}

} // namespace qtx

#include "moc_RAMainView.cpp"
