/*
 * Builds and drives the common wait window: a title strip, an optional subject row, one row for
 * each step, a progress bar, a notice and two ways to close. A subclass enters a state through
 * enterState, describes its view in applyState and passes that to setLook, which updates the
 * widgets. Progress events take the same path when they change the state, and otherwise just move
 * the bar. Both closing controls end in remove, which takes effect once.
 */
#include "scoring/widgets/StepWaitWindow.h"

#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QtxProgressBar.h"
#include "controls/widgets/StepDoneMark.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "scoring/ScoreGradeReportClientEvent.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

StepWaitWindow::StepWaitWindow(
    const QString &name, const QStringList &stepCaptions, bool withSubjectRow, QWidget *parent)
    : QFrame(parent)
    , m_scale(StyleRegistry::instance().scaleFactor() > 0 ? StyleRegistry::instance().scaleFactor() : 1.0)
{
    // Converts a design size to whole pixels: 10 at a scale of 1.5 becomes 15.
    const auto px = [this](double design) { return int(std::lround(design * m_scale)); };
    setObjectName(name);
    setFont(StyleRegistry::instance().font(u"text16HelveticaNormal"_s));
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground);
    // Each arg call fills the lowest numbered marker left, so the order is corner radius, title
    // padding, then object name. The name limits the frame rule to this window and keeps it off
    // the child widgets.
    setStyleSheet(u"#%3 { background: white; border: 1px solid #9AA5B1; border-radius: %1px; }"
                  "#waitTitleStrip { background: #2E89C2; border-top-left-radius: %1px;"
                  " border-top-right-radius: %1px; }"
                  "#waitTitle { color: white; padding: %2px; }"
                  "QLabel[role=\"caption\"] { color: #1F2933; }"
                  "QLabel[role=\"caption\"]:disabled { color: #9AA5B1; }"
                  "#waitNotice { color: #B42318; }"
                  "#waitNotice[kind=\"info\"] { color: #1F2933; }"_s.arg(px(6))
                      .arg(px(10))
                      .arg(name));
    setMinimumWidth(px(300));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, px(12));
    layout->setSpacing(px(10));

    auto *strip = new QWidget(this);
    strip->setObjectName(u"waitTitleStrip"_s);
    strip->setAttribute(Qt::WA_StyledBackground);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, px(6), 0);
    m_title = new QLabel(strip);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(u"waitTitle"_s);
    m_title->setWordWrap(true);
    QFont titleFont = font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    stripRow->addWidget(m_title, 1);
    m_iconClose = new QTXIconBtn(strip);
    m_iconClose->setObjectName(u"iconCloseButton"_s);
    m_iconClose->setShowIcon(true);
    m_iconClose->setShowLabel(false);
    m_iconClose->setStyleName(u"closeBtn"_s);
    m_iconClose->validateNow();
    stripRow->addWidget(m_iconClose, 0, Qt::AlignVCenter);
    layout->addWidget(strip);

    auto *form = new QVBoxLayout();
    form->setContentsMargins(px(14), px(4), px(14), 0);
    form->setSpacing(px(8));
    // Without this row the subject pointers stay unset, which is why the subject methods test them
    // first.
    if (withSubjectRow) {
        m_subjectRow = new QWidget(this);
        auto *line = new QHBoxLayout(m_subjectRow);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(px(8));
        m_subjectMark = StepDoneMark::label(m_subjectRow, px(18));
        m_subject = new QLabel(m_subjectRow);
        m_subject->setObjectName(u"lblAudit"_s);
        m_subject->setTextFormat(Qt::PlainText);
        m_subject->setProperty("role", u"caption"_s);
        m_subject->setWordWrap(true);
        QFont subjectFont = font();
        subjectFont.setBold(true);
        m_subject->setFont(subjectFont);
        // Shown once there is something to name.
        m_subjectRow->hide();
        line->addWidget(m_subjectMark);
        line->addWidget(m_subject, 1);
        form->addWidget(m_subjectRow);
    }
    // Rows keep the order of the captions, and a Look refers to them by this index, starting at 0.
    for (const QString &caption : stepCaptions) {
        const StepRow step = StepRow::make(this, caption, m_scale);
        form->addWidget(step.row);
        m_steps.append(step);
    }
    layout->addLayout(form);

    // Not added to a layout here: setLook puts the bar into the row of the current step.
    m_progress = new QtxProgressBar(this);
    m_progress->setObjectName(u"progress"_s);
    m_progress->setFixedHeight(px(10));
    m_progress->hide();

    m_notice = new QLabel(this);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setObjectName(u"waitNotice"_s);
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(px(14), 0, px(14), 0);
    layout->addWidget(m_notice);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(px(14), 0, px(14), 0);
    buttons->addStretch(1);
    m_close = new QPushButton(ResourceManager::instance().getString(u"WaitWindowClose"_s), this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setMinimumHeight(px(34));
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Style-sheet rules keep a widget from taking its parent's font, so each text gets the window's face.
    for (QWidget *child : findChildren<QWidget *>()) {
        // These two already have a bold copy of the window's font, which this loop would
        // overwrite.
        if (child != m_title && child != m_subject)
            child->setFont(font());
    }

    // The button only removes the window, while the icon first opens the stored screen, if there
    // is one.
    connect(m_close, &QPushButton::clicked, this, &StepWaitWindow::remove);
    connect(m_iconClose, &QTXIconBtn::tapped, this, &StepWaitWindow::navigateAndRemove);
}

StepWaitWindow::~StepWaitWindow() = default;

QString StepWaitWindow::title() const
{
    return m_title->text();
}

// Asks isHidden rather than isVisible, so the answer is right even while the window itself is not
// shown. An index out of range gives false.
bool StepWaitWindow::stepMarked(int index) const
{
    return index >= 0 && index < m_steps.size() && !m_steps.at(index).mark->isHidden();
}

bool StepWaitWindow::stepEnabled(int index) const
{
    return index >= 0 && index < m_steps.size() && m_steps.at(index).caption->isEnabled();
}

bool StepWaitWindow::subjectMarked() const
{
    return m_subjectMark && !m_subjectMark->isHidden();
}

bool StepWaitWindow::subjectEnabled() const
{
    return m_subject && m_subject->isEnabled();
}

// Only stores the target; navigateAndRemove uses it later. An empty screen name or a null
// navigator means that nothing is opened.
void StepWaitWindow::navigateOnCompletion(
    const QString &screen, const QVariant &data, QtxViewNavigator *navigator)
{
    m_navScreen = screen;
    m_navData = data;
    m_navigator = navigator;
}

// Has no effect in a window built without the subject row; an empty text hides the row again.
void StepWaitWindow::setSubject(const QString &text)
{
    if (m_subject) {
        m_subject->setText(text);
        m_subjectRow->setVisible(!text.isEmpty());
    }
}

// The signal comes last, so its listeners find the new state and its view already in place.
void StepWaitWindow::enterState(const QString &state)
{
    m_state = state;
    applyState(state);
    Q_EMIT stateChange(state);
}

// An event for the current state moves the bar; one for another state switches the view.
void StepWaitWindow::followProgress(const QString &state, double level, double total)
{
    if (state == m_state) {
        // The events that only announce a step carry no level.
        if (!std::isnan(level) && !std::isnan(total))
            m_progress->setProgress(level, total);
        return;
    }
    // The new step starts from an empty bar, and the level of the switching event is not shown: a
    // first grade event at 30 of 100 still displays 0.
    m_progress->setProgress(0, 100);
    enterState(state);
}

// Translates progress codes into the states "score" and "grade", and returns false for a code it
// does not handle so that the caller can deal with it. A subclass using this must handle both
// names in applyState.
bool StepWaitWindow::followScoring(const ScoreGradeReportClientEvent &event)
{
    switch (event.progressCode) {
    case ScoreGradeReportClientEvent::CODE_SCORE_PROGRESS:
        followProgress(u"score"_s, event.progressLevel, event.progressMax);
        return true;
    // Enters the grade state as well, so the view moves on without waiting for a grading progress
    // event.
    case ScoreGradeReportClientEvent::CODE_SCORE:
    case ScoreGradeReportClientEvent::CODE_GRADE_PROGRESS:
        followProgress(u"grade"_s, event.progressLevel, event.progressMax);
        return true;
    default:
        return false;
    }
}

// Applies a whole Look at once. It sets m_state too, which keeps followProgress comparing against
// the state on display.
void StepWaitWindow::setLook(const QString &state, const Look &look)
{
    m_state = state;
    m_barStep = look.barStep;
    m_title->setText(look.title);
    for (int i = 0; i < m_steps.size(); ++i) {
        // With two steps, marked 1 and firstEnabled 1, row 0 is marked and greyed while row 1 is
        // unmarked and enabled.
        m_steps[i].mark->setVisible(i < look.marked);
        // The mark keeps its colour on a disabled row.
        m_steps[i].caption->setEnabled(i >= look.firstEnabled);
    }
    // Leaves the visibility of the row itself to setSubject.
    if (m_subjectRow) {
        m_subjectMark->setVisible(look.subjectMarked);
        m_subject->setEnabled(look.subjectEnabled);
    }
    if (look.barStep >= 0 && look.barStep < m_steps.size()) {
        // A single bar serves all steps, so adding it to this slot takes it out of the one it was
        // in.
        m_steps[look.barStep].barSlot->addWidget(m_progress);
        m_progress->show();
    } else {
        m_progress->hide();
    }
    // A notice is shown only in an ended view; otherwise the text is cleared, which also hides the
    // label below.
    m_notice->setText(look.ended ? look.notice : QString());
    m_notice->setProperty("kind", look.noticeIsInfo ? u"info"_s : u"error"_s);
    // Qt does not re-evaluate style-sheet rules when a dynamic property changes, so without this
    // the notice would keep the colour of its former kind.
    m_notice->style()->unpolish(m_notice);
    m_notice->style()->polish(m_notice);
    m_notice->setVisible(!m_notice->text().isEmpty());
    // Neither closing control is offered while the run goes on; the icon also needs iconClose to
    // be set.
    m_close->setVisible(look.ended);
    m_iconClose->setVisible(look.ended && look.iconClose);
    // Adds room beside the caption: 24 design pixels, or 36 at a scale of 1.5.
    m_close->setMinimumWidth(m_close->sizeHint().width() + int(std::lround(24 * m_scale)));
    updateGeometry();
}

void StepWaitWindow::navigateAndRemove()
{
    // Opens the screen before the window goes, and falls back to a plain close when no target was
    // set.
    if (m_navigator && !m_navScreen.isEmpty())
        m_navigator->pushView(m_navScreen, m_navData);
    remove();
}

void StepWaitWindow::remove()
{
    // A second call, such as one made by a listener of removed, stops here, so the signal is sent
    // once.
    if (m_removed)
        return;
    m_removed = true;
    hide();
    Q_EMIT removed();
    close();
    // Deferred deletion lets a button or event handler that called this return before the window
    // is destroyed.
    deleteLater();
}

} // namespace qtx

#include "moc_StepWaitWindow.cpp"
