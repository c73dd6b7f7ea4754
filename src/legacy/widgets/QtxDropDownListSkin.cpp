/*
 * Draws the closed list as a row of child widgets and, for state "open", builds a separate pop-up
 * panel on the window. setCurrentState is the entry point: it builds the pop-up on the way into
 * "open" and dismantles it on the way out. Style values are not cached here; the getters ask
 * StyleRegistry under the current style name whenever layout or painting needs them. Painting of
 * the open button and the panel goes through eventFilter. Taps and Escape only leave as an event
 * or a signal, and the pop-up stays until the state is changed.
 */
#include "legacy/widgets/QtxDropDownListSkin.h"

#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxSpinnerListSkin.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EscapeKeyWatch.h"
#include "platform/ui/PopUpLayer.h"
#include "platform/ui/SkinFade.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// What the look is without a style that says otherwise.
constexpr QRgb BORDER_COLOUR = 0x696969;
constexpr QRgb CONTENT_BACKGROUND = 0xFFFFFF;
constexpr double CORNER_RADIUS = 4;
} // namespace

QtxDropDownListSkin::QtxDropDownListSkin(QWidget *owner)
    : QWidget(owner)
    , m_owner(owner)
    , m_state(NORMAL)
    , m_escape(new EscapeKeyWatch([this] { Q_EMIT escapePressed(); }, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_grpLabel = new QWidget(this);
    m_grpLabel->setObjectName(u"grpLabel"_s);
    auto *caption = new QHBoxLayout(m_grpLabel);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(0);
    m_labelLab = new QLabel(m_grpLabel);
    m_labelLab->setObjectName(u"labelLab"_s);
    m_labelColon = new QLabel(u":"_s, m_grpLabel);
    m_labelColon->setObjectName(u"labelColon"_s);
    m_labelRequired = new QLabel(u"*"_s, m_grpLabel);
    m_labelRequired->setObjectName(u"labelRequired"_s);
    // Plain text keeps a caption that contains markup characters from being rendered as rich text.
    for (QLabel *label : {m_labelLab, m_labelColon, m_labelRequired}) {
        label->setTextFormat(Qt::PlainText);
        caption->addWidget(label);
    }
    // The stretch takes the width the labels do not need, so caption and marks stay together when
    // the group is made wider.
    caption->addStretch(1);
    // Hidden marks take no room.
    m_labelColon->hide();
    m_labelRequired->hide();
    m_labelDisplay = new QLabel(this);
    m_labelDisplay->setObjectName(u"labelDisplay"_s);
    m_labelDisplay->setTextFormat(Qt::PlainText);
    // The arrow is painted, but its text gives the button its size.
    m_openButton = new QPushButton(QString(QChar(0x25BE)), this);
    m_openButton->setObjectName(u"openButton"_s);
    // Lets eventFilter paint the button in place of the widget style.
    m_openButton->installEventFilter(this);
    row->addWidget(m_grpLabel);
    row->addWidget(m_labelDisplay, 1);
    row->addWidget(m_openButton);

    m_fade = new SkinFade(this);
}

// Deletes at once instead of going through destroyPopUp. The pointer is a QPointer, so it reads
// null if the pop-up has already been destroyed, and deleting null does nothing.
QtxDropDownListSkin::~QtxDropDownListSkin()
{
    // The pop-up lives on the screen, not under the skin.
    delete m_popUp;
}

// An open panel also needs new margins, because the style decides whether there is a border to
// leave room for.
void QtxDropDownListSkin::setStyleName(const QString &name)
{
    m_styleName = name;
    update();
    if (m_dropDown)
        layOutPopUp();
}

// An invalid result counts as "not set", and the getters below then use their defaults.
QVariant QtxDropDownListSkin::style(const QString &property) const
{
    return StyleRegistry::instance().ownValue(m_styleName, property);
}

bool QtxDropDownListSkin::borderShown() const
{
    const QVariant v = style(u"borderVisible"_s);
    return !v.isValid() || v.toBool();
}

bool QtxDropDownListSkin::dropShadowShown() const
{
    const QVariant v = style(u"dropShadowVisible"_s);
    return !v.isValid() || v.toBool();
}

// Rounds the open button; the panel is filled with plain rectangles. A style value of -3 gives 0,
// an unset one gives 4.
double QtxDropDownListSkin::cornerRadius() const
{
    const QVariant v = style(u"cornerRadius"_s);
    return v.isValid() ? std::max(0.0, v.toDouble()) : CORNER_RADIUS;
}

// The alpha always replaces the one the parsed colour carries: unset means opaque, and a value
// such as 1.5 is clamped to 1.
QColor QtxDropDownListSkin::borderStroke() const
{
    QColor stroke = StyleRegistry::parseColor(style(u"borderColor"_s), QColor(BORDER_COLOUR));
    const QVariant alpha = style(u"borderAlpha"_s);
    stroke.setAlphaF(static_cast<float>(alpha.isValid() ? std::clamp(alpha.toDouble(), 0.0, 1.0) : 1.0));
    return stroke;
}

QColor QtxDropDownListSkin::bgFill() const
{
    return StyleRegistry::parseColor(style(u"contentBackgroundColor"_s), QColor(CONTENT_BACKGROUND));
}

// In device-scaled pixels: 4 at scale 1, 6 at scale 1.5.
int QtxDropDownListSkin::shadowDepth() const
{
    return qRound(4 * StyleRegistry::instance().scaleFactor());
}

QRect QtxDropDownListSkin::panelRect() const
{
    if (!m_dropDown)
        return {};
    // The shadow's room stays whether it shows or not, so the panel does not move with the style.
    const int depth = shadowDepth();
    // At depth 4 a 200 by 100 widget leaves a panel of 196 by 96, and backgroundRect makes that
    // 194 by 94 under a border.
    return m_dropDown->rect().adjusted(0, 0, -depth, -depth);
}

QRect QtxDropDownListSkin::backgroundRect() const
{
    const QRect panel = panelRect();
    return borderShown() ? panel.adjusted(1, 1, -1, -1) : panel;
}

double QtxDropDownListSkin::opacity() const
{
    return m_fade->drawnOpacity();
}

void QtxDropDownListSkin::setCurrentState(const QString &state)
{
    // Setting "open" twice must not build a second pop-up over the first.
    if (state == m_state)
        return;
    // Read before m_state is overwritten; the new state is already in place when the pop-up code
    // below emits its signals.
    const bool wasOpen = m_state == OPEN;
    m_state = state;
    m_fade->setFaded(state == DISABLED);
    if (wasOpen)
        destroyPopUp();
    if (state == OPEN)
        createPopUp();
}

// Runs only on entering "open", with the previous pop-up already released. The order matters:
// parts are built, filled by the spinnerAdded listener, laid out, attached and only then measured
// and placed.
void QtxDropDownListSkin::createPopUp()
{
    m_popUp = new PopUpLayer;
    m_popUp->setObjectName(u"popUp"_s);
    connect(m_popUp, &PopUpLayer::surroundTapped, this, &QtxDropDownListSkin::surroundTapped);
    m_dropDown = new QWidget(m_popUp);
    m_dropDown->setObjectName(u"dropDown"_s);
    m_dropDown->installEventFilter(this);
    // The pop-up lies on the screen, outside the list's own tree: it takes the list's face by hand.
    m_dropDown->setFont(font());
    m_dropDown->setPalette(palette());
    auto *column = new QVBoxLayout(m_dropDown);
    m_spinner = new QtxSpinnerListSkin(m_dropDown);
    m_btnClose = new QPushButton(QtxDropDownList::tr("Done"), m_dropDown);
    m_btnClose->setObjectName(u"btnClose"_s);
    column->addWidget(m_spinner);
    column->addWidget(m_btnClose);
    // The owner may change the state while this click is still being delivered, which would take
    // down the pop-up that holds the button; destroyPopUp allows for that by deleting later.
    connect(m_btnClose, &QPushButton::clicked, this, [this] {
        if (!m_owner)
            return;
        Event close(QtxDropDownList::CLOSE_DROP_DOWN);
        EventTarget::dispatchEvent(m_owner, close);
    });
    // Items given here count towards the size that placePopUp measures.
    Q_EMIT spinnerAdded(m_spinner);
    layOutPopUp();
    // window() returns the skin itself when the skin is a top-level widget, and then there is no
    // other window to attach to.
    if (QWidget *screen = window(); screen != this)
        m_popUp->attach(screen);
    m_popUp->show();
    placePopUp();
    m_escape->start();
}

// Safe to call without a pop-up. The members are cleared before hiding and detaching, so code
// reached from those calls finds no pop-up; a QPointer alone would stay set until the deferred
// deletion runs.
void QtxDropDownListSkin::destroyPopUp()
{
    if (!m_popUp)
        return;
    // The tap that closes may still be on its way through the close button.
    m_escape->stop();
    PopUpLayer *popUp = m_popUp;
    m_popUp = nullptr;
    m_dropDown = nullptr;
    m_spinner = nullptr;
    m_btnClose = nullptr;
    popUp->hide();
    popUp->detach();
    popUp->deleteLater();
}

// Needs m_dropDown to exist. At scale 1 with a border the left and top margins are 1 + 6 = 7 and
// the right and bottom ones 7 + 4 = 11, the extra 4 being the shadow's strip, so the contents sit
// evenly inside the panel.
void QtxDropDownListSkin::layOutPopUp()
{
    const int edge = borderShown() ? 1 : 0;
    const int depth = shadowDepth();
    const int gap = qRound(6 * StyleRegistry::instance().scaleFactor());
    // The cast holds because createPopUp gives the panel a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_dropDown->layout());
    column->setContentsMargins(edge + gap, edge + gap, edge + gap + depth, edge + gap + depth);
    column->setSpacing(gap);
    m_dropDown->update();
}

void QtxDropDownListSkin::placePopUp()
{
    if (!m_popUp || !m_popUp->host())
        return;
    m_dropDown->adjustSize();
    // The panel is at least as wide as the list and grows further if its contents need it.
    const QSize wanted(std::max(width(), m_dropDown->width()), m_dropDown->height());
    m_dropDown->resize(wanted);
    const QSize area = m_popUp->size();
    // Under the list, moved up or left as far as it must to stay on the screen.
    QPoint at = mapTo(m_popUp->host(), QPoint(0, height()));
    // In an area 400 wide, a panel of 150 under a list at x 300 moves to 250. The inner max keeps
    // the upper bound from falling below 0, which std::clamp requires; a panel larger than the
    // area starts at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, area.width() - wanted.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, area.height() - wanted.height())));
    m_dropDown->move(at);
    m_dropDown->show();
}

// Paints from the back forwards: shadow, border, background. At depth 4 the pixels next to the
// panel lie under all four shadow copies and the outermost under one, which makes the fade.
void QtxDropDownListSkin::paintPanel(QWidget *panel)
{
    QPainter p(panel);
    const QRect body = panelRect();
    if (dropShadowShown()) {
        // Offset copies of the panel build up to a soft edge below and right of it.
        for (int i = shadowDepth(); i >= 1; --i)
            p.fillRect(body.translated(i, i), QColor(0, 0, 0, 18));
    }
    if (borderShown()) {
        const QColor stroke = borderStroke();
        p.fillRect(QRect(body.left(), body.top(), body.width(), 1), stroke);
        p.fillRect(QRect(body.left(), body.bottom(), body.width(), 1), stroke);
        // The sides leave out the top and bottom rows, so no corner pixel is filled twice; with a
        // translucent border a second fill would show.
        p.fillRect(QRect(body.left(), body.top() + 1, 1, body.height() - 2), stroke);
        p.fillRect(QRect(body.right(), body.top() + 1, 1, body.height() - 2), stroke);
    }
    p.fillRect(backgroundRect(), bgFill());
}

void QtxDropDownListSkin::paintOpenButton(QPushButton *button)
{
    QPainter p(button);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside the
    // button.
    const QRectF box = QRectF(button->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const QPalette &palette = button->palette();
    p.fillPath(shape, button->isDown() ? palette.color(QPalette::Mid) : palette.color(QPalette::Button));
    p.setPen(QPen(borderStroke(), 1));
    p.drawPath(shape);
    // The downward arrow in the middle.
    const double side = std::min(box.width(), box.height()) / 3;
    const QPointF centre = box.center();
    QPainterPath arrow;
    // For a button of 31 by 31 the box is 30 and side is 10: the arrow is 10 wide and reaches from
    // 2.5 above the centre to about 3.3 below it.
    arrow.moveTo(centre.x() - side / 2, centre.y() - side / 4);
    arrow.lineTo(centre.x() + side / 2, centre.y() - side / 4);
    arrow.lineTo(centre.x(), centre.y() + side / 3);
    arrow.closeSubpath();
    p.fillPath(arrow, palette.color(QPalette::ButtonText));
}

// Returning true ends the paint event here, so the widget's own painting does not run over this
// one. Other events pass through untouched.
bool QtxDropDownListSkin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == m_openButton) {
            paintOpenButton(m_openButton);
            return true;
        }
        // m_dropDown is null once the pop-up is dismissed, so a panel still waiting for deletion
        // is not painted here.
        if (m_dropDown && watched == m_dropDown.data()) {
            paintPanel(m_dropDown);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_QtxDropDownListSkin.cpp"
