/*
 * Builds the frame shared by a group of screens and leaves the form itself to the subclass.
 * createChildren() makes the bar, the scroller, the column and a hidden status line, then calls
 * createForm(), so column() and statusLine() are usable by the time a subclass adds its widgets.
 * The busy overlay raised at the start of that build comes down at the first show event, which
 * also places the focus. The column's width follows the screen through resizeEvent() and
 * fitColumn(). Login data is held as a map in carrier, which storeCarrier() replaces together with
 * the screen's data.
 */
#include "shell/widgets/EnrolmentView.h"

#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxActionBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Both values are design pixels and are multiplied by scaleFactor() where they are used.
constexpr double FIXED_COLUMN = 292;
constexpr double PHONE_MARGIN = 16;
} // namespace

EnrolmentView::EnrolmentView(Layout layout, QWidget *parent)
    : QTXMobileView(parent)
    , m_layout(layout)
{
    viewAutoOrient = true;
}

EnrolmentView::~EnrolmentView() = default;

void EnrolmentView::createChildren()
{
    // Until the screen is on show; its first show takes it away.
    BusyIndicatorManager::showBusyIndic(u"Loading..."_s, this);
    // Read before createForm() runs, so a form can already call loginCarrier() while it builds
    // itself.
    carrier = LoginCarrier::fromData(data()).map();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(qRound(10 * scaleFactor()));
    // Either kind of bar ends up in m_bar, so the object name, the layout and greyBar() treat both
    // alike.
    if (m_layout.titleBarStrip) {
        auto *strip = new QtxActionBar(this);
        strip->setTitle(QString());
        strip->setStyleName(u"titleBarStrip"_s);
        strip->setFixedHeight(qRound(20 * scaleFactor()));
        m_bar = strip;
    } else {
        m_bar = new QTXActionBar(this);
    }
    m_bar->setObjectName(u"greyBar"_s);
    outer->addWidget(m_bar);

    m_scroller = new QScrollArea(this);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The thin bar of the application's lists, not the desktop's.
    m_scroller->setVerticalScrollBar(
        new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), m_scroller));
    m_scroller->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(u"enrolmentContent"_s);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, qRound(m_layout.topPadding * scaleFactor()), 0, qRound(20 * scaleFactor()));
    auto *centring = new QHBoxLayout;
    m_columnWidget = new QWidget(content);
    m_columnWidget->setObjectName(u"enrolmentColumn"_s);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(qRound(m_layout.gap * scaleFactor()));
    // Equal stretches on both sides keep the fixed-width column in the middle of the screen.
    centring->addStretch(1);
    centring->addWidget(m_columnWidget);
    centring->addStretch(1);
    // With a stretch above as well as below, spare height is shared and the column sits in the
    // middle; without this one it stays at the top, under the padding.
    if (m_layout.centreVertically)
        rows->addStretch(1);
    rows->addLayout(centring);
    rows->addStretch(1);
    // The scroll area becomes the owner of content, which had no parent until now. Its layout has
    // to be in place before this call.
    m_scroller->setWidget(content);
    outer->addWidget(m_scroller, 1);

    m_status = new QLabel(m_columnWidget);
    // It shows servers' answers and faults as well as our own texts.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setObjectName(u"statusLine"_s);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    StyleRegistry::instance().applyTextStyle(m_status, u"text12HelveticaNormal"_s);
    m_status->hide();
    // Added before createForm() runs, so it stands above the form's own rows; while hidden it
    // takes no room in the layout.
    m_column->addWidget(m_status);

    createForm();
    fitColumn();
}

void EnrolmentView::commitProperties()
{
    // The base class goes first so that the clearing below has the last word.
    QTXMobileView::commitProperties();
    if (m_layout.keepsBackAndHome)
        return;
    // These screens are left only through their own controls.
    setNavigationContent({});
    setActionContent({});
}

void EnrolmentView::showEvent(QShowEvent *event)
{
    QTXMobileView::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Another screen may have taken the overlay since createChildren() ran; hiding it then
        // would uncover that screen.
        if (BusyIndicatorManager::hostScreen() == this)
            BusyIndicatorManager::hideBusyIndic();
        focusFirstField();
    }
}

void EnrolmentView::focusFirstField()
{
    // A form that opens with nothing focused makes the auditor click before
    // typing; a screen that placed the focus itself keeps its choice.
    if (isAncestorOf(QApplication::focusWidget()))
        return;
    for (QLineEdit *field : m_columnWidget->findChildren<QLineEdit *>()) {
        // isVisibleTo() asks whether the field would show once this screen does, so fields on a
        // hidden page are passed over even if the screen itself is not fully on show yet.
        if (field->isVisibleTo(this) && field->isEnabled() && !field->isReadOnly()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void EnrolmentView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    fitColumn();
}

// At scale 1 a 360 wide screen leaves 328 after both margins, so either layout gives 292. At 800
// wide the fixed column stays 292 while the other takes 60 %, which is 480. At 300 wide both
// shrink to 268.
int EnrolmentView::columnWidth() const
{
    const double scale = scaleFactor();
    // A phone gets the whole width but a margin: 60 % of it is too narrow to type in.
    const int phoneWidth = qMax(0, width() - qRound(2 * PHONE_MARGIN * scale));
    if (m_layout.fixedColumn)
        return qMin(qRound(FIXED_COLUMN * scale), phoneWidth);
    return qMax(qRound(width() * 0.6), qMin(qRound(FIXED_COLUMN * scale), phoneWidth));
}

// A resize can arrive before createChildren() has made the column, hence the null test;
// createChildren() calls this itself at its end to catch up.
void EnrolmentView::fitColumn()
{
    if (m_columnWidget)
        m_columnWidget->setFixedWidth(columnWidth());
}

bool EnrolmentView::eventFilter(QObject *watched, QEvent *event)
{
    // The text inputs keep their key releases to themselves, so the screen
    // hears Enter on its way in. One release may visit several widgets of
    // the screen; it counts once.
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType() && !m_enterTaken) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = static_cast<QWidget *>(watched);
        // A held key can deliver repeated releases, which isAutoRepeat() filters out. The key
        // counts when it is aimed at this screen or at a widget inside it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()
            && (target == this || isAncestorOf(target)) && isVisible()) {
            // Set before onEnter() and cleared by a zero timer once the event loop runs again, so
            // the same release climbing to a parent widget is ignored. The timer is bound to the
            // screen and lapses if the screen is deleted first.
            m_enterTaken = true;
            QTimer::singleShot(0, this, [this] { m_enterTaken = false; });
            // The override must not delete the screen directly, because the base class filter is
            // still called on it afterwards. The event is not consumed here, so the focused widget
            // can still receive it.
            onEnter();
        }
    }
    return QTXMobileView::eventFilter(watched, event);
}

void EnrolmentView::keepHeight(QWidget *widget, double designHeight) const
{
    // A design height of 50 at scale 2 asks for 100, but a widget whose hint is 120 gets 120. The
    // hint is read once, so a later change of text or font is not followed.
    widget->setMinimumHeight(qMax(widget->minimumSizeHint().height(), qRound(designHeight * scaleFactor())));
}

void EnrolmentView::addApplicationTitle(const QString &title)
{
    auto *appTitle
        = new QLabel(title.isEmpty() ? ResourceManager::instance().getString(u"ApplicationName"_s) : title,
            m_columnWidget);
    appTitle->setTextFormat(Qt::PlainText);
    appTitle->setObjectName(u"appTitle"_s);
    appTitle->setAlignment(Qt::AlignCenter);
    StyleRegistry::instance().applyTextStyle(appTitle, u"appTitle"_s);
    // Inserted at index 0 rather than appended, so it lands on top however many rows the column
    // already has.
    m_column->insertWidget(0, appTitle);
}

QTXIconBtn *EnrolmentView::addViewButton(const QString &label)
{
    auto *button = new QTXIconBtn(m_columnWidget);
    button->setStyleName(u"viewBtn"_s);
    button->setShowIcon(false);
    button->setShowLabel(true);
    button->setShowCount(false);
    button->setBGRequired(true);
    button->setLabelText(label);
    // Called after the style and label are set, since keepHeight() works from the size hint of
    // that moment.
    keepHeight(button, 50);
    m_column->addWidget(button);
    return button;
}

void EnrolmentView::showStatus(const QString &text, unsigned colour)
{
    setStatusText(text, colour);
    m_status->show();
}

void EnrolmentView::setStatusText(const QString &text, unsigned colour)
{
    m_status->setText(text);
    QPalette p = m_status->palette();
    // The value is read as 0xRRGGBB and fromRgb() ignores any alpha part, so 0xFF0000 gives opaque
    // red.
    p.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(colour)));
    m_status->setPalette(p);
}

void EnrolmentView::hideStatus()
{
    m_status->hide();
}

void EnrolmentView::hideStatusOnNextTouch(StageDismissal::Events events, std::function<void()> also)
{
    // Hiding comes first, so `also` may put up a new status without losing it. The test matters
    // because the default is an empty function, and calling one throws.
    m_dismissal.arm(events, [this, also = std::move(also)] {
        hideStatus();
        if (also)
            also();
        update();
    });
}

void EnrolmentView::storeCarrier(const LoginCarrier &changed)
{
    // Both copies change together: loginCarrier() reads the member, while createChildren() starts
    // from data().
    carrier = changed.map();
    setData(carrier);
}

void EnrolmentView::navigateTo(const QString &screen, const QVariant &data)
{
    // The screen only asks for the change: target name and data travel in the event, and a
    // listener has to act on it.
    ZorvikEvents event(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{screen, data}));
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_EnrolmentView.cpp"
