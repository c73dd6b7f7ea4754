/*
 * Turns a set of flags into a row of buttons and their taps into events. Setters store a value and
 * invalidate m_commit; commitProperties then lets the mode steps edit m_row, the ordered list of
 * the row's elements, and relayout carries that list into the box layout. The widgets are children
 * of the bar, hidden while out of the row, and the QPointer members let a later commit reuse or
 * replace them. Status operations skip the commit: they write the design states on a widget and
 * call relayout directly.
 */
#include "controls/widgets/QTXActionBar.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXBreadCrumb.h"
#include "controls/widgets/QTXDetailToggleSwitch.h"
#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
const QColor DEFAULT_FILL(0xB1B2B1);
// Where an element's design states are kept between commits.
constexpr const char *VISIBLE = "qtxVisible";
// Dynamic properties hold the wish for an element, because isVisible() also answers false while
// the bar itself is hidden.
constexpr const char *IN_LAYOUT = "qtxIncludeInLayout";

QString localized(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// A state never set is on.
bool designState(const QWidget *w, const char *state)
{
    const QVariant v = w->property(state);
    return !v.isValid() || v.toBool();
}
} // namespace

QTXActionBar::QTXActionBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_commit(this, [this] { commitProperties(); })
{
    // Padding and gap are fixed here; the sizes of new elements follow the scale of each commit.
    m_scale = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    // At a scale of 1.5 the padding is 15 and the gap 30.
    m_padding = qRound(10 * m_scale);
    m_gap = qRound(20 * m_scale);
    m_layout->setContentsMargins(m_padding, 0, m_padding, 0);
    m_layout->setSpacing(m_gap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Schedules a first commit even if no setter is called; that commit makes the sign-and-submit
    // buttons.
    m_commit.invalidate();
}

QTXActionBar::~QTXActionBar() = default;

void QTXActionBar::setStyleName(const QString &name)
{
    m_styleName = name;
    // The repaint picks up the new background; the scale factor of the new style is read at the
    // next commit.
    update();
}

// The boolean setters go through here, except setIsPMOpen. When changeProperty returns false, no
// commit is scheduled.
void QTXActionBar::setFlag(bool &member, bool value, const QString &name)
{
    if (!EventTarget::changeProperty(this, member, value, name))
        return;
    m_commit.invalidate();
}

void QTXActionBar::setIncludePullMenu(bool on)
{
    setFlag(m_includePullMenu, on, u"includePullMenu"_s);
}

void QTXActionBar::setIsPMOpen(bool open)
{
    // No commit is needed, since the row does not depend on whether the menu is open.
    EventTarget::changeProperty(this, m_isPMOpen, open, u"isPMOpen"_s);
}

void QTXActionBar::setIsSearchIncluded(bool on)
{
    setFlag(m_isSearchIncluded, on, u"isSearchIncluded"_s);
}

void QTXActionBar::setIncludeBreadcrumb(bool on)
{
    setFlag(m_includeBreadcrumb, on, u"includeBreadcrumb"_s);
}

void QTXActionBar::setIncludeNABtn(bool on)
{
    setFlag(m_includeNABtn, on, u"includeNABtn"_s);
}

void QTXActionBar::setIsNASelected(bool selected)
{
    setFlag(m_isNASelected, selected, u"isNASelected"_s);
}

void QTXActionBar::setIncludeRepeatBtn(bool on)
{
    setFlag(m_includeRepeatBtn, on, u"includeRepeatBtn"_s);
}

void QTXActionBar::setIncludeDocBtn(bool on)
{
    setFlag(m_includeDocBtn, on, u"includeDocBtn"_s);
}

void QTXActionBar::setAuditNum(const QString &auditNum)
{
    if (!EventTarget::changeProperty(this, m_auditNum, auditNum, u"auditNum"_s))
        return;
    m_commit.invalidate();
}

void QTXActionBar::setIsAuditDetailBar(bool on)
{
    setFlag(m_isAuditDetailBar, on, u"isAuditDetailBar"_s);
}

void QTXActionBar::setIsSignSubmit(bool on)
{
    setFlag(m_isSignSubmit, on, u"isSignSubmit"_s);
    setIncludePullMenu(false);
}

void QTXActionBar::setIncludeAddContactBtn(bool on)
{
    setFlag(m_includeAddContactBtn, on, u"includeAddContactBtn"_s);
}

void QTXActionBar::setIsQuestionToggleInc(bool on)
{
    setFlag(m_isQuestionToggleInc, on, u"isQuestionToggleInc"_s);
}

void QTXActionBar::setIncludeSaveBtn(bool on)
{
    setFlag(m_includeSaveBtn, on, u"includeSaveBtn"_s);
}

void QTXActionBar::setIsSaveBtnEnabled(bool enabled)
{
    setFlag(m_isSaveBtnEnabled, enabled, u"isSaveBtnEnabled"_s);
}

void QTXActionBar::setIsSearchView(bool on)
{
    setFlag(m_isSearchView, on, u"isSearchView"_s);
}

void QTXActionBar::setIsHomeViewBar(bool on)
{
    setFlag(m_isHomeViewBar, on, u"isHomeViewBar"_s);
}

void QTXActionBar::setIsVisitViewBar(bool on)
{
    setFlag(m_isVisitViewBar, on, u"isVisitViewBar"_s);
}

void QTXActionBar::setIsPerformNowReq(bool on)
{
    setFlag(m_isPerformNowReq, on, u"isPerformNowReq"_s);
}

void QTXActionBar::setTitle(const QString &title)
{
    if (title.isEmpty())
        return;
    m_title = title;
    // Announced for an equal title too, as nothing compares it with the old one.
    EventTarget::announceChange(this, u"title"_s);
    m_commit.invalidate();
}

// --- the row ---------------------------------------------------------------

bool QTXActionBar::inRow(const QWidget *w) const
{
    // The null test matters: the entry of a destroyed widget reads as null and would otherwise
    // match a null w.
    return w && std::any_of(m_row.cbegin(), m_row.cend(), [w](const QPointer<QWidget> &e) { return e == w; });
}

void QTXActionBar::append(QWidget *w)
{
    // Taking the widget out first keeps it in the row only once; appending one that is already
    // there moves it to the end.
    take(w);
    m_row.append(w);
}

void QTXActionBar::insertAt(int index, QWidget *w)
{
    take(w);
    // The index is clamped after the removal: 2 in a row with one element left becomes 1, the end.
    m_row.insert(qBound(0, index, static_cast<int>(m_row.size())), w);
}

void QTXActionBar::take(QWidget *w)
{
    // Entries of destroyed widgets are swept out as well, so an index taken right after an append
    // counts living elements.
    m_row.removeIf([w](const QPointer<QWidget> &e) { return e.isNull() || e == w; });
}

// Drops an element for good, so the next step that needs it builds a new one.
void QTXActionBar::forget(QPointer<QWidget> &w)
{
    if (!w)
        return;
    take(w);
    w->hide();
    // Deletion waits for the event loop, so a handler of this widget that is still running can
    // finish.
    w->deleteLater();
    // Until the real deletion the QPointer would still point at the dying widget, and the commit
    // steps test it to decide whether to build.
    w = nullptr;
}

void QTXActionBar::removeAllElements()
{
    m_row.clear();
    // Hides the widgets without deleting them. No commit is scheduled, so the row stays empty
    // until the next one runs.
    relayout();
}

QList<QWidget *> QTXActionBar::elements() const
{
    QList<QWidget *> result;
    for (const auto &e : m_row)
        if (e)
            result.append(e);
    return result;
}

QList<QWidget *> QTXActionBar::visibleElements() const
{
    QList<QWidget *> result;
    for (QWidget *w : elements())
        if (designState(w, VISIBLE))
            result.append(w);
    return result;
}

void QTXActionBar::setStates(QWidget *w, bool enabled, bool visible, bool includeInLayout)
{
    if (!w)
        return;
    // Enabling acts at once; the other two states are only recorded until relayout reads them.
    w->setEnabled(enabled);
    w->setProperty(VISIBLE, visible);
    w->setProperty(IN_LAYOUT, includeInLayout);
}

void QTXActionBar::applyStatus(QWidget *w, bool enabled, bool visible, bool includeInLayout)
{
    if (!w)
        return;
    setStates(w, enabled, visible, includeInLayout);
    relayout();
}

void QTXActionBar::relayout()
{
    // Deleting a layout item leaves its widget alive; only the placement goes.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    // Elements the bar knows but does not show stay its children, hidden.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!inRow(child))
            child->hide();
    // The breadcrumb strip and the spacer soak up the spare width themselves, so a row with either
    // gets no stretch at its ends.
    bool flexible = false;
    for (QWidget *w : elements()) {
        if (w == m_breadCrumbStrip || w == m_toggleSpacer)
            flexible = true;
    }
    // A leading stretch pushes the row to the right; the trailing one further down keeps it on the
    // left.
    if (m_alignRight && !flexible)
        m_layout->addStretch(1);
    for (QWidget *w : elements()) {
        if (designState(w, IN_LAYOUT)) {
            // Flexible elements get a stretch and no alignment, so they fill their cell; the
            // others are centred vertically.
            const int stretch = (w == m_breadCrumbStrip || w == m_toggleSpacer) ? 1 : 0;
            m_layout->addWidget(w, stretch, stretch ? Qt::Alignment() : Qt::AlignVCenter);
        }
        // The two states are independent: a visible element outside the layout keeps its own
        // geometry, and a hidden one inside it takes no room.
        w->setVisible(designState(w, VISIBLE));
    }
    if (!m_alignRight && !flexible)
        m_layout->addStretch(1);
    // Comes after the visibility is settled, because the gap depends on it. activate() then places
    // the widgets without waiting for an event, and updateGeometry() tells the parent's layout
    // that the size hints may have changed.
    fitGap();
    m_layout->activate();
    updateGeometry();
}

namespace {
// The label's widest word on a line of its own: the least a label button of the bar needs.
int twoLineWidth(QTXIconBtn *button)
{
    button->validateNow();
    QLabel *label = button->labelPart();
    if (!label)
        return 0;
    int widest = 0;
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(word));
    // Words 40, 20 and 25 wide with a space() of 10 give 40 + 2 * 10 = 60.
    return widest + 2 * button->space();
}
} // namespace

void QTXActionBar::fitGap()
{
    // The design's gap where the row fits; on a narrow phone the gap gives way first, and the
    // layout then shrinks the elements towards their least widths (label buttons break their
    // labels into two lines), so no element leaves the bar.
    int preferred = 0;
    // Flexible elements are counted, as each costs a gap, but add nothing to preferred because
    // they can shrink to nothing.
    int count = 0;
    for (QWidget *w : elements()) {
        if (!designState(w, VISIBLE) || !designState(w, IN_LAYOUT))
            continue;
        ++count;
        if (w == m_breadCrumbStrip || w == m_toggleSpacer)
            continue;
        // The least width is the widest word, or the size hint if that is smaller, so the layout
        // may squeeze a text-only button down to it.
        if (auto *label = qobject_cast<QTXIconBtn *>(w); label && label->labelPart() && !label->hasIconPart())
            label->setMinimumWidth(qMin(label->sizeHint().width(), twoLineWidth(label)));
        // An explicit minimum, such as that of a fixed-size icon, can exceed the hint, and the
        // layout honours it.
        preferred += w->sizeHint().expandedTo(w->minimumSize()).width();
    }
    const int room = width() - 2 * m_padding;
    int gap = m_gap;
    // Three elements 350 wide together, in a bar of 400 with padding 10: 350 + 2 * 20 exceeds the
    // room of 380, so the gap becomes (380 - 350) / 2 = 15. Elements wider than the room give a
    // negative result, clamped to 0. The count test also rules out a division by zero.
    if (count > 1 && width() > 0 && preferred + (count - 1) * m_gap > room)
        gap = qBound(0, (room - preferred) / (count - 1), m_gap);
    // Skipped when equal, because setSpacing invalidates the layout and this method also runs on
    // each resize.
    if (gap != m_layout->spacing())
        m_layout->setSpacing(gap);
}

void QTXActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The gap is worked out from the width each time, so a bar that widens again gets its full gap
    // back.
    fitGap();
}

// --- element factories -----------------------------------------------------

QTXIconBtn *QTXActionBar::makeIcon(const QString &style)
{
    auto *icon = new QTXIconBtn(this);
    icon->setObjectName(style);
    icon->setStyleName(style);
    icon->setShowIcon(true);
    // At a scale of 1.5 this is 66. An icon made by an earlier commit keeps the size it got then.
    const int side = qRound(44 * m_scale);
    icon->setFixedSize(side, side);
    icon->hide();
    return icon;
}

QTXIconBtn *QTXActionBar::makeCommandIcon(const QString &style, const QString &command)
{
    QTXIconBtn *icon = makeIcon(style);
    // The command is captured by value, since the lambda outlives the reference passed in.
    connect(icon, &QTXIconBtn::tapped, this, [this, command] { sendCommand(command); });
    return icon;
}

// Connects nothing: each caller wires the button itself. Only the height is fixed, which leaves
// fitGap and the layout free to narrow it.
QTXIconBtn *QTXActionBar::makeLabelButton(
    const QString &name, const QString &style, const QString &text, bool toggle)
{
    auto *button = new QTXIconBtn(this);
    button->setObjectName(name);
    button->setStyleName(style);
    button->setShowLabel(true);
    button->setLabelText(text);
    button->setToggleBehavior(toggle);
    button->setFixedHeight(qRound(44 * m_scale));
    button->hide();
    return button;
}

QTXActionButton *QTXActionBar::makeActionButton(
    const QString &name, const QString &text, const QString &event)
{
    auto *button = new QTXActionButton(text, this);
    button->setObjectName(name);
    // With an empty event the click stays unconnected; the sign-and-submit buttons start that way
    // and get their handlers in commitSignSubmitRow.
    if (!event.isEmpty())
        connect(button, &QAbstractButton::clicked, this, [this, event] { sendCommand(event); });
    button->hide();
    return button;
}

void QTXActionBar::sendCommand(const QString &type)
{
    // The first flag makes the event bubble, so a screen above the bar can listen for it.
    Event command(type, true, false);
    EventTarget::dispatchEvent(this, command);
}

void QTXActionBar::sendHomeNavigation(const QString &view)
{
    ZorvikEvents nav(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{view, {}}));
    EventTarget::dispatchEvent(this, nav);
}

void QTXActionBar::onPullMenuTapped()
{
    // The event goes out before the flag changes; hosts listen on the bar itself.
    const bool opening = !m_isPMOpen;
    ZorvikEvents toggle(
        QString(opening ? ZorvikEvents::OPEN_PULL_MENU : ZorvikEvents::CLOSE_PULL_MENU), {}, false);
    EventTarget::dispatchEvent(this, toggle);
    // Uses the value worked out before the dispatch, so it overrides whatever a handler set in the
    // meantime.
    setIsPMOpen(opening);
}

// --- commit ----------------------------------------------------------------

void QTXActionBar::buildVisitRow()
{
    // Replaces the whole row; relayout hides the widgets left over from other modes.
    m_row.clear();
    m_alignRight = true;
    if (!m_visitJABtn)
        m_visitJABtn = makeActionButton(u"jobAttachments"_s, {}, SHOW_JOB_ATTACHMENT);
    // Set again at each commit, so a changed resource text reaches a button made earlier.
    static_cast<QTXActionButton *>(m_visitJABtn.data())->setLabel(localized(u"VisitLabelJobAttachments"_s));
    if (!m_visitLockBtn)
        m_visitLockBtn = makeActionButton(u"lockVisit"_s, u"Lock Visit"_s, LOCK_VISIT);
    if (!m_visitScheduleBtn)
        m_visitScheduleBtn = makeActionButton(u"schedule"_s, u"Schedule"_s, SCHEDULE_VISIT);
    for (QWidget *w : {m_visitJABtn.data(), m_visitLockBtn.data(), m_visitScheduleBtn.data()}) {
        // Each commit puts these three back to disabled, hidden and out of the layout, which wipes
        // earlier status calls. A screen has to call visitJAStatus and its siblings after the
        // commit.
        setStates(w, false, false, false);
        append(w);
    }
    const int least = qRound(90 * m_scale);
    if (m_isPerformNowReq) {
        if (!m_visitPerformNowBtn) {
            m_visitPerformNowBtn
                = makeActionButton(u"visitPerformNow"_s, u"Perform Now"_s, PERFORM_NOW_AUDIT);
            m_visitPerformNowBtn->setMinimumWidth(least);
        }
        // No states are written here, so the button shows by the default of designState.
        append(m_visitPerformNowBtn);
    } else {
        if (!m_visitPerformBtn) {
            m_visitPerformBtn = makeActionButton(u"visitPerform"_s, u"Perform"_s, PERFORM_AUDIT);
            m_visitPerformBtn->setMinimumWidth(least);
        }
        // Also undoes what visitPerformStatus set before this commit.
        setStates(m_visitPerformBtn, true, true, true);
        append(m_visitPerformBtn);
    }
}

void QTXActionBar::commitProperties()
{
    // The steps only turn this on, so it has to start off at each commit.
    m_alignRight = false;
    m_scale = StyleRegistry::instance().number(m_styleName, u"scaleFactor"_s, 1);
    if (!m_firstCommitDone) {
        m_firstCommitDone = true;
        // Made at the first commit whatever the flag, so the status operations reach them early.
        m_snsSaveBtn = makeActionButton(u"snsSave"_s, {}, {});
        m_snsSubmitBtn = makeActionButton(u"snsSubmit"_s, {}, {});
    }
    // Visit mode excludes the others: none of the steps below runs, whatever their flags say.
    if (m_isVisitViewBar) {
        buildVisitRow();
        relayout();
        return;
    }
    // One step per mode, always in this order: a later mode may clear the row the earlier ones built.
    commitPullMenu();
    commitSearchIcon();
    commitBreadcrumb();
    commitNAButton();
    commitRepeatButton();
    commitDocButton();
    if (!m_auditNum.isEmpty() && m_search)
        m_search->setProperty("auditNumber", m_auditNum);
    commitAuditDetailRow();
    commitSignSubmitRow();
    commitAddContactRow();
    commitQuestionToggle();
    commitSaveButton();
    // With includeSaveBtn and isSearchView both set, the save icon is added one step earlier and
    // dropped from the row here, leaving the two search buttons.
    commitSearchViewRow();
    commitHomeRow();
    relayout();
}

void QTXActionBar::commitPullMenu()
{
    if (!m_includePullMenu)
        return;
    if (!m_pmBtn) {
        m_pmBtn = makeIcon(u"pmBtn"_s);
        connect(static_cast<QTXIconBtn *>(m_pmBtn.data()), &QTXIconBtn::tapped, this,
            [this] { onPullMenuTapped(); });
    }
    // An icon already in the row keeps its place.
    if (!inRow(m_pmBtn))
        insertAt(0, m_pmBtn);
}

void QTXActionBar::commitSearchIcon()
{
    if (!m_isSearchIncluded)
        return;
    if (!m_searchBtn)
        m_searchBtn = makeCommandIcon(u"searchBoxGrey"_s, SEARCH_DATA);
    // Index 1 leaves the first place to the pull menu icon.
    if (!inRow(m_searchBtn))
        insertAt(m_includePullMenu ? 1 : 0, m_searchBtn);
}

void QTXActionBar::commitBreadcrumb()
{
    if (!m_includeBreadcrumb)
        return;
    if (!m_breadCrumbStrip) {
        auto *strip = new QScrollArea(this);
        strip->setObjectName(u"breadCrumbStrip"_s);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setWidgetResizable(true);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Flexible space: as wide as the row leaves, down to nothing.
        strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        strip->viewport()->setAutoFillBackground(false);
        auto *group = new QWidget;
        auto *row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A plain pointer is enough here: the group owns the breadcrumb, the strip owns the group,
        // and the bar does not forget the strip.
        m_breadCrumb = new QTXBreadCrumb(group);
        row->addWidget(m_breadCrumb);
        // setWidget takes ownership of the group and turns its background filling on, so the fill
        // can only be switched off afterwards.
        strip->setWidget(group);
        // The bar's grey shows through the strip.
        group->setAutoFillBackground(false);
        strip->hide();
        m_breadCrumbStrip = strip;
    }
    // With the pull menu and the search icon both on, the strip goes to 1 + 1 = 2, behind them.
    if (!inRow(m_breadCrumbStrip))
        insertAt(int(m_includePullMenu) + int(m_isSearchIncluded), m_breadCrumbStrip);
}

void QTXActionBar::commitNAButton()
{
    if (!m_includeNABtn) {
        // Turning the flag off destroys the button; turning it on again builds a new one with its
        // own listener.
        if (inRow(m_naBtn))
            forget(m_naBtn);
        return;
    }
    if (!m_naBtn) {
        auto *toggle = makeLabelButton(u"naBtn"_s, u"naBtn"_s, {}, true);
        m_naBtn = toggle;
        EventTarget::addEventListener(
            toggle, QTXIconBtn::SELECTION_STATE_CHANGE, this, [this, toggle](Event &) {
                // Still the state before the tap: the toggle flips after the handlers return.
                setIsNASelected(toggle->isSelected());
                sendCommand(MARK_AS_NA);
            });
    }
    auto *toggle = static_cast<QTXIconBtn *>(m_naBtn.data());
    toggle->setLabelText(localized(u"AuditPerformCheckboxLabelMarkNA"_s));
    toggle->setStyleName(u"naBtn"_s);
    toggle->setToggleBehavior(true);
    if (!inRow(toggle))
        append(toggle);
}

void QTXActionBar::commitRepeatButton()
{
    if (!m_includeRepeatBtn) {
        if (inRow(m_repeatBtn))
            forget(m_repeatBtn);
        return;
    }
    if (!m_repeatBtn) {
        auto *repeat = makeLabelButton(u"repeatBtn"_s, u"naBtn"_s, {}, false);
        m_repeatBtn = repeat;
        EventTarget::addEventListener(repeat, QTXIconBtn::SELECTION_STATE_CHANGE, this,
            [this](Event &) { sendCommand(REPEAT_SECTION_CLICK); });
    }
    auto *repeat = static_cast<QTXIconBtn *>(m_repeatBtn.data());
    repeat->setLabelText(localized(u"AuditPerformButtonLabelRepeatSection"_s));
    repeat->setToggleBehavior(false);
    if (inRow(repeat))
        return;
    // The save index dates from an earlier commit, and -1 means none was recorded. With NA,
    // document and save in the row it is 2, so the button goes in at 1: NA, repeat, document,
    // save.
    if (m_saveIndex == -1)
        append(repeat);
    else
        insertAt(m_saveIndex == 0 ? 0 : m_saveIndex - 1, repeat);
}

void QTXActionBar::commitDocButton()
{
    if (!m_includeDocBtn) {
        if (inRow(m_docBtn))
            forget(m_docBtn);
        return;
    }
    if (!m_docBtn)
        m_docBtn = makeCommandIcon(u"relatedDocBtn"_s, SHOW_RELATED_DOCS);
    if (!inRow(m_docBtn))
        append(m_docBtn);
}

void QTXActionBar::commitAuditDetailRow()
{
    if (!m_isAuditDetailBar)
        return;
    m_row.clear();
    // Both buttons are built anew at each commit; forgetting the old pair keeps them from piling
    // up as hidden children.
    forget(m_performBtn);
    forget(m_reviewBtn);
    const int least = qRound(90 * m_scale);
    m_performBtn = makeActionButton(u"perform"_s, u"Perform"_s, PERFORM_AUDIT);
    m_reviewBtn = makeActionButton(u"review"_s, u"Review"_s, REVIEW_AUDIT);
    m_performBtn->setMinimumWidth(least);
    m_reviewBtn->setMinimumWidth(least);
    append(m_performBtn);
    append(m_reviewBtn);
}

void QTXActionBar::commitSignSubmitRow()
{
    if (!m_isSignSubmit)
        return;
    // commitProperties makes both buttons at its first run, ahead of the steps, so they exist by
    // now.
    auto *save = static_cast<QTXActionButton *>(m_snsSaveBtn.data());
    auto *submit = static_cast<QTXActionButton *>(m_snsSubmitBtn.data());
    save->setLabel(u"Save"_s);
    submit->setLabel(u"Submit"_s);
    // A handler that is already there is not added twice.
    disconnect(save, &QAbstractButton::clicked, this, nullptr);
    // A null method drops every connection from this signal to the bar. Qt::UniqueConnection would
    // not help, as it does not work with lambdas.
    disconnect(submit, &QAbstractButton::clicked, this, nullptr);
    connect(save, &QAbstractButton::clicked, this, [this] { sendCommand(SNS_SAVE); });
    connect(submit, &QAbstractButton::clicked, this, [this] { sendCommand(SNS_SUBMIT); });
    // The row is not cleared in this mode; the pair goes behind what the earlier steps left.
    append(save);
    append(submit);
}

void QTXActionBar::commitAddContactRow()
{
    if (!m_includeAddContactBtn)
        return;
    m_row.clear();
    forget(m_addContactBtn);
    auto *add = makeLabelButton(u"addContact"_s, u"addContactIcon"_s, u"Add Contact"_s, false);
    add->setFixedSize(qRound(100 * m_scale), qRound(44 * m_scale));
    connect(add, &QTXIconBtn::tapped, this, [this] { sendCommand(ADD_CONTACT); });
    m_addContactBtn = add;
    append(add);
}

void QTXActionBar::commitQuestionToggle()
{
    if (!m_isQuestionToggleInc) {
        if (inRow(m_toggleSwitch)) {
            forget(m_toggleSwitch);
            // The spacer is only taken out, for relayout to hide, and is used again when the flag
            // comes back.
            take(m_toggleSpacer);
        }
        return;
    }
    // Rebuilt at each commit, so the switch starts from the current value of
    // _IS_DETAIL_QUESTION_VIEW().
    forget(m_toggleSwitch);
    auto *sw = new QTXDetailToggleSwitch(this);
    sw->setObjectName(u"detailToggle"_s);
    sw->setMinimumWidth(qRound(80 * m_scale));
    sw->setFixedHeight(qRound(50 * m_scale));
    sw->setSwitchLbl(u"View Detail Questions"_s);
    sw->setSelected(AuditConstants::_IS_DETAIL_QUESTION_VIEW());
    EventTarget::addEventListener(sw, QTXDetailToggleSwitch::SELECTION_CHANGE, this,
        [this, sw](Event &) { sendCommand(sw->selected() ? SHOW_QUESTION_DETAIL : HIDE_QUESTION_DETAIL); });
    m_toggleSwitch = sw;
    append(sw);
    // The switch was just appended, so index 1 means exactly one element stands before it, and the
    // spacer goes between the two. At the next commit the spacer is still there, the switch lands
    // at 2 and no second insertion happens.
    if (m_row.indexOf(QPointer<QWidget>(sw)) != 1)
        return;
    if (!m_toggleSpacer) {
        m_toggleSpacer = new QWidget(this);
        m_toggleSpacer->setObjectName(u"toggleSpacer"_s);
        m_toggleSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    insertAt(1, m_toggleSpacer);
    // While the spacer is in the row, relayout adds no stretch on either side, so this shows only
    // through isAlignedRight().
    m_alignRight = true;
}

void QTXActionBar::commitSaveButton()
{
    if (m_includeSaveBtn) {
        if (!m_saveBtn)
            m_saveBtn = makeCommandIcon(u"saveBtn"_s, SAVE_DATA);
        // Moves an icon that is already there behind whatever the earlier steps added.
        append(m_saveBtn);
        // commitRepeatButton reads this at the next commit, since it runs before this step.
        m_saveIndex = static_cast<int>(m_row.size()) - 1;
        if (m_saveIndex == 0)
            m_alignRight = true;
    }
    // Applied whenever the button exists, whatever the include flag says.
    if (m_saveBtn)
        m_saveBtn->setEnabled(m_isSaveBtnEnabled);
    if (m_naBtn)
        static_cast<QTXIconBtn *>(m_naBtn.data())->setSelected(m_isNASelected);
}

void QTXActionBar::commitSearchViewRow()
{
    if (!m_isSearchView)
        return;
    m_row.clear();
    // The two buttons are made together, so testing one answers for both.
    if (!m_searchSubmitBtn) {
        m_searchSubmitBtn
            = makeActionButton(u"searchSubmit"_s, localized(u"SearchButtonSubmit"_s), PERFORM_SEARCH_VIEW);
        m_searchClearBtn
            = makeActionButton(u"searchClear"_s, localized(u"SearchButtonClear"_s), PERFORM_CLEAR_SEARCH);
    }
    append(m_searchSubmitBtn);
    append(m_searchClearBtn);
}

void QTXActionBar::commitHomeRow()
{
    if (!m_isHomeViewBar)
        return;
    if (m_homeIcons.isEmpty()) {
        // Each pair is an icon's style name and the view its tap asks for.
        const QList<std::pair<QString, QString>> icons{{u"syncBtn"_s, SYNCHRONIZE_VIEW},
            {u"searchBtn"_s, HOME_SEARCH_VIEW}, {u"calendarBtn"_s, CALENDAR_VIEW},
            {u"settingsBtn"_s, SETTING_VIEW}};
        for (const auto &[style, view] : icons) {
            auto *icon = makeIcon(style);
            connect(icon, &QTXIconBtn::tapped, this, [this, view] {
                // Set before the event goes out, so the handlers of the navigation already find
                // it.
                if (view == SYNCHRONIZE_VIEW)
                    AuditConstants::setSyncFromHome(true);
                sendHomeNavigation(view);
            });
            m_homeIcons.append(icon);
        }
    }
    // The icons join the row without clearing it. Each append moves its icon to the end, so
    // repeated commits keep their order.
    for (const auto &icon : std::as_const(m_homeIcons))
        append(icon);
}

void QTXActionBar::visitJAStatus(bool enabled, bool visible, bool includeInLayout)
{
    applyStatus(m_visitJABtn, enabled, visible, includeInLayout);
}

void QTXActionBar::visitPerformStatus(bool enabled, bool visible, bool includeInLayout)
{
    // Reaches the Perform button only; Perform Now has no status operation.
    applyStatus(m_visitPerformBtn, enabled, visible, includeInLayout);
}

void QTXActionBar::visitLVStatus(bool enabled, bool visible, bool includeInLayout)
{
    applyStatus(m_visitLockBtn, enabled, visible, includeInLayout);
}

void QTXActionBar::visitSVStatus(bool enabled, bool visible, bool includeInLayout)
{
    applyStatus(m_visitScheduleBtn, enabled, visible, includeInLayout);
}

void QTXActionBar::submitBtnStatus(bool enabled, bool visible, bool includeInLayout)
{
    // The commit steps do not write the states of the sign-and-submit buttons, so these settings
    // outlast a commit.
    applyStatus(m_snsSubmitBtn, enabled, visible, includeInLayout);
}

void QTXActionBar::submitSaveBtnStatus(bool enabled, bool visible, bool includeInLayout)
{
    applyStatus(m_snsSaveBtn, enabled, visible, includeInLayout);
}

void QTXActionBar::resetSearchStyle()
{
    if (m_searchBtn)
        static_cast<QTXIconBtn *>(m_searchBtn.data())->setStyleName(u"searchBoxGrey"_s);
}

// --- size and drawing ------------------------------------------------------

int QTXActionBar::measuredHeight() const
{
    // Takes the tallest candidate. The pull menu icon, the save icon and the switch count as soon
    // as they exist, even outside the row; the search icon, breadcrumb and home icons count by
    // their flags.
    int h = 0;
    const auto raise = [&h](const QWidget *w) {
        if (w)
            h = qMax(h, w->sizeHint().expandedTo(w->minimumSize()).height());
    };
    if (m_pmBtn)
        h = m_pmBtn->sizeHint().expandedTo(m_pmBtn->minimumSize()).height();
    raise(m_saveBtn);
    raise(m_toggleSwitch);
    if (m_isSearchIncluded)
        raise(m_searchBtn);
    if (m_includeBreadcrumb && m_breadCrumb)
        raise(m_breadCrumb);
    if (m_isHomeViewBar && !m_homeIcons.isEmpty())
        raise(m_homeIcons.first());
    // Elements whose height the design leaves to the row: the row's own measure.
    for (QWidget *w : elements())
        if (designState(w, VISIBLE))
            raise(w);
    // A 44 pixel icon with a padding of 10 gives 64. The layout's vertical margins are 0, so the
    // room above and below comes from here.
    return h + 2 * m_padding;
}

QSize QTXActionBar::sizeHint() const
{
    return {m_layout->sizeHint().width(), measuredHeight()};
}

QSize QTXActionBar::minimumSizeHint() const
{
    // A width of 0 lets a parent make the bar narrower than its row; fitGap and the layout then
    // squeeze the elements.
    return {0, measuredHeight()};
}

void QTXActionBar::paintEvent(QPaintEvent *)
{
    const QVariant bg
        = m_styleName.isEmpty() ? QVariant() : StyleRegistry::instance().ownValue(m_styleName, u"bgColor"_s);
    QPainter(this).fillRect(rect(), StyleRegistry::parseColor(bg, DEFAULT_FILL));
}

} // namespace qtx

#include "moc_QTXActionBar.cpp"
