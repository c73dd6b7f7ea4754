/*
 * Joins a search input that widens and collapses at a tap on its icon with a pop-up pane of
 * results. Typed text shows the pane, runs the search in it and announces the opening; emptying
 * the text hides it. The skin is built at the first polish event, so code that can run earlier
 * checks for it. Clearing the input from code re-enters searchTextChanged() with an empty text, so
 * closing can run through there as well.
 */
#include "search/widgets/AuditSearcher.h"

#include "controls/widgets/MobilePopUpAnchor.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "search/widgets/AuditSearchResults.h"
#include "search/widgets/AuditSearcherSkin.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

AuditSearcher::AuditSearcher(Database &db, QWidget *parent)
    : QWidget(parent)
{
    // Made here and not with the skin, so that an audit number set before the first polish is
    // kept.
    m_results = new AuditSearchResults(db, this);
    m_results->hide();
    m_results->setSearchOwner(this);
}

bool AuditSearcher::event(QEvent *event)
{
    // Enabled changes before the skin exists are not lost, since attachSkin() reads isEnabled()
    // itself.
    if (event->type() == QEvent::Polish && !m_skin)
        attachSkin();
    else if (event->type() == QEvent::EnabledChange && m_skin)
        m_skin->setCurrentState(
            QString(isEnabled() ? AuditSearcherSkin::NORMAL : AuditSearcherSkin::DISABLED));
    return QWidget::event(event);
}

void AuditSearcher::attachSkin()
{
    m_skin = new AuditSearcherSkin(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_skin);
    m_skin->setCurrentState(QString(isEnabled() ? AuditSearcherSkin::NORMAL : AuditSearcherSkin::DISABLED));

    applyInputWidth();
    connect(m_skin->txtSearch(), &QLineEdit::textChanged, this, &AuditSearcher::searchTextChanged);
    m_skin->pResults()->setPopUp(m_results);
    connect(m_skin->pResults(), &MobilePopUpAnchor::surroundTapped, this, &AuditSearcher::closeDisplayPopUp);
    // eventFilter() turns the icon's presses and releases into taps.
    m_skin->searchIcon()->installEventFilter(this);
}

void AuditSearcher::setIsSearchExpanded(bool expanded)
{
    m_expanded = expanded;
    EventTarget::announceChange(this, u"isSearchExpanded"_s);
    applyInputWidth();
    if (!expanded)
        closeDisplayPopUp();
}

void AuditSearcher::applyInputWidth()
{
    if (!m_skin)
        return;
    const double scale = StyleRegistry::instance().scaleFactor();
    ZorvikTextInput *input = m_skin->txtSearch();
    // Collapsing sets the width to 0 instead of hiding the input, which keeps its place in the
    // skin.
    input->setFixedWidth(m_expanded ? qRound(EXPANDED_WIDTH * (scale > 0 ? scale : 1)) : 0);
    // The new width reaches the box's own size at once, not one turn of the loop per level.
    m_skin->contentGroup()->updateGeometry();
    m_skin->updateGeometry();
    updateGeometry();
    // A collapsed input takes no keys; a widened one takes the next ones.
    input->setFocusPolicy(m_expanded ? Qt::StrongFocus : Qt::NoFocus);
    if (m_expanded && isVisible())
        input->setFocus(Qt::OtherFocusReason);
    else if (!m_expanded && input->hasFocus())
        input->clearFocus();
}

void AuditSearcher::setAuditNumber(const QString &auditNumber)
{
    m_results->setAuditNumber(auditNumber);
}

bool AuditSearcher::isPaneShown() const
{
    // Without a skin there is no anchor, and the pane counts as not shown.
    return m_skin && m_skin->pResults()->displayPopUp();
}

void AuditSearcher::showPane(bool shown)
{
    if (m_skin)
        m_skin->pResults()->setDisplayPopUp(shown);
}

void AuditSearcher::searchTextChanged(const QString &text)
{
    // A clear() of non-empty text also ends up here, so the pane is hidden and no search runs.
    if (text.isEmpty()) {
        showPane(false);
        return;
    }
    if (!isPaneShown())
        showPane(true);
    m_results->setSearchText(text);
    announce(DISPLAY_POP_OPEN);
}

void AuditSearcher::reactToSelectedSection(const QString &, const QString &)
{
    // This path does not use closeDisplayPopUp(), so it does not itself announce
    // DISPLAY_POP_CLOSE.
    showPane(false);
    if (m_skin)
        m_skin->txtSearch()->clear();
}

void AuditSearcher::reactToSelectedQuestion(const QString &)
{
    showPane(false);
    if (m_skin)
        m_skin->txtSearch()->clear();
}

void AuditSearcher::closeDisplayPopUp()
{
    // When no pane is shown the typed text stays and nothing is announced; passing this check also
    // proves that the skin exists.
    if (!isPaneShown())
        return;
    // Clearing hides the pane through searchTextChanged(), but an input that is already empty
    // sends no signal, so showPane(false) follows. The check above has run by then, so the
    // announcement is still made.
    m_skin->txtSearch()->clear();
    showPane(false);
    announce(DISPLAY_POP_CLOSE);
}

void AuditSearcher::announce(QLatin1StringView type)
{
    Event event{QString(type)};
    EventTarget::dispatchEvent(this, event);
}

bool AuditSearcher::eventFilter(QObject *watched, QEvent *event)
{
    if (m_skin && watched == m_skin->searchIcon()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A release counts only after a left press on the icon; returning true keeps both
            // events from the icon itself.
            m_iconPressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *release = static_cast<QMouseEvent *>(event);
            const bool tapped = m_iconPressed && release->button() == Qt::LeftButton
                && m_skin->searchIcon()->rect().contains(release->position().toPoint());
            m_iconPressed = false;
            if (tapped) {
                setIsSearchExpanded(!m_expanded);
                announce(DISPLAY_POP_CLOSE);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_AuditSearcher.cpp"
