/*
 * Passes a title and two groups of widgets on to a skin that lays them out. Either group is set
 * the same way: fill() swaps the widgets, balanceSides() evens out the widths, and
 * updateSkinState() picks the skin's state from which sides are filled. The lists hold guarded
 * pointers, because a widget may be destroyed elsewhere while it is still listed.
 */
#include "shell/widgets/QtxActionBar.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/QTXActionBarSkinBlack.h"

#include <QHBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

QtxActionBar::QtxActionBar(QWidget *parent)
    : QWidget(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_scaleFactor = styles.number(u"QtxActionBar"_s, u"scaleFactor"_s, 1);
    m_skin = new QTXActionBarSkinBlack(this);
    auto *whole = new QHBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(m_skin);
    // These casts are unchecked: both skin groups must already have a QHBoxLayout when the skin's
    // constructor returns.
    m_navigationGroup = static_cast<QHBoxLayout *>(m_skin->navigationGroup()->layout());
    m_actionGroup = static_cast<QHBoxLayout *>(m_skin->actionGroup()->layout());
    // The default height of 48 at a factor of 1.5 gives a fixed 72 pixels.
    setFixedHeight(qRound(styles.number(u"QtxActionBar"_s, u"height"_s, 48) * m_scaleFactor));
}

void QtxActionBar::setStyleName(const QString &styleName)
{
    m_styleName = styleName;
    m_skin->update();
}

void QtxActionBar::setTitle(const QString &title)
{
    m_skin->setTitleText(title);
    updateSkinState();
}

QString QtxActionBar::title() const
{
    return m_skin->titleText();
}

QLabel *QtxActionBar::titleDisplay() const
{
    return m_skin->titleDisplay();
}

QTXIconBtn *QtxActionBar::pmBtn() const
{
    return m_skin->pmBtn();
}

void QtxActionBar::updateSkinState()
{
    // The bar shows a title text, never title content of its own.
    m_skin->setCurrentState(
        QTXActionBarSkinBlack::stateFor(false, !m_action.isEmpty(), !m_navigation.isEmpty()));
}

void QtxActionBar::fill(
    QHBoxLayout *group, QList<QPointer<QWidget>> &current, const QList<QWidget *> &content, QWidget *owner)
{
    // Widgets missing from the new list are taken out of the layout and hidden, but neither
    // deleted nor given another parent.
    for (const auto &w : std::as_const(current)) {
        if (w && !content.contains(w.data())) {
            group->removeWidget(w);
            w->hide();
        }
    }
    current.clear();
    for (QWidget *w : content) {
        if (!w)
            continue;
        if (w->parentWidget() != owner)
            w->setParent(owner);
        // Adding a widget that is already in this layout moves it to the end, so the layout
        // finishes in the order of the list.
        group->addWidget(w, 0, Qt::AlignVCenter);
        // A new parent or an earlier removal leaves the widget hidden, hence the explicit show().
        w->show();
        current.append(w);
    }
}

void QtxActionBar::setNavigationContent(const QList<QWidget *> &content)
{
    fill(m_navigationGroup, m_navigation, content, m_skin->navigationGroup());
    balanceSides();
    updateSkinState();
}

void QtxActionBar::setActionContent(const QList<QWidget *> &content)
{
    fill(m_actionGroup, m_action, content, m_skin->actionGroup());
    balanceSides();
    updateSkinState();
}

void QtxActionBar::balanceSides()
{
    // Both sides as wide as the wider one, so the title stays in the middle of the bar.
    const int wide = qMax(m_navigationGroup->sizeHint().width(), m_actionGroup->sizeHint().width());
    // Sides of 40 and 96 pixels both become 96. With no widgets at all the width is forced to 0,
    // so that layout margins take no room from the title.
    const int both = m_navigation.isEmpty() && m_action.isEmpty() ? 0 : wide;
    m_skin->navigationGroup()->setFixedWidth(both);
    m_skin->actionGroup()->setFixedWidth(both);
}

// Widgets destroyed since they were set are skipped, so the result can be shorter than the list
// passed in.
QList<QWidget *> QtxActionBar::navigationContent() const
{
    QList<QWidget *> result;
    for (const auto &w : m_navigation)
        if (w)
            result.append(w);
    return result;
}

QList<QWidget *> QtxActionBar::actionContent() const
{
    QList<QWidget *> result;
    for (const auto &w : m_action)
        if (w)
            result.append(w);
    return result;
}

void QtxActionBar::setScleFactor(double factor)
{
    if (qFuzzyCompare(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    EventTarget::announceChange(this, u"scleFactor"_s);
}

} // namespace qtx

#include "moc_QtxActionBar.cpp"
