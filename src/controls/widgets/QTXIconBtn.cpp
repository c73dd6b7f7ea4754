/*
 * Measures, arranges and paints a tappable button made of an optional icon, label and count badge.
 * Setters store a value and either ask for a repaint or invalidate m_commit, whose
 * commitProperties() refreshes the texts and calls place(). Icon and label are built once, at the
 * first measurement, commit or show, from the style known by then, so the style name has to be set
 * earlier. The icon is painted directly, while label and badge are child widgets. A press and
 * release inside the button sends the selection event, flips a toggle and emits tapped().
 */
#include "controls/widgets/QTXIconBtn.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qtx {

using namespace Qt::StringLiterals;

QTXIconBtn::QTXIconBtn(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    // Fixed at construction and not scaled, as every host expects.
    setMinimumSize(44, 30);
    setCursor(Qt::PointingHandCursor);
    m_scale = StyleRegistry::instance().number({}, u"scaleFactor"_s, 1);
    // The spacing that sizeHint() and place() share, cut to whole pixels: a scale of 1.25 gives
    // 12.
    m_space = static_cast<int>(10 * m_scale);
}

void QTXIconBtn::setStyleName(const QString &name)
{
    m_styleName = name;
    const QVariant bg = StyleRegistry::instance().ownValue(name, u"isBGRequired"_s);
    // A style without this entry leaves the present background choice as it is.
    if (bg.isValid())
        m_bgRequired = bg.toBool();
    m_scale = StyleRegistry::instance().number(name, u"scaleFactor"_s, 1);
    m_space = static_cast<int>(10 * m_scale);
    update();
}

void QTXIconBtn::setLabelText(const QString &text)
{
    // An empty text is ignored and the old one stays; taking the label away is done with
    // setShowLabel().
    if (text.isEmpty() || text == m_labelText)
        return;
    m_labelText = text;
    m_labelDirty = true;
    EventTarget::announceChange(this, u"labelText"_s);
    m_commit.invalidate();
}

void QTXIconBtn::setShowIcon(bool show)
{
    m_showIcon = show;
    EventTarget::announceChange(this, u"showIcon"_s);
    m_commit.invalidate();
}

void QTXIconBtn::setShowLabel(bool show)
{
    m_showLabel = show;
    EventTarget::announceChange(this, u"showLabel"_s);
    m_commit.invalidate();
}

void QTXIconBtn::setShowCount(bool show)
{
    if (!EventTarget::changeProperty(this, m_showCount, show, u"showCount"_s, m_showCountDirty))
        return;
    m_commit.invalidate();
}

void QTXIconBtn::setCount(int count)
{
    if (!EventTarget::changeProperty(this, m_count, count, u"count"_s, m_countDirty))
        return;
    m_commit.invalidate();
}

void QTXIconBtn::setSelected(bool selected)
{
    if (!EventTarget::changeProperty(this, m_selected, selected, u"isSelected"_s))
        return;
    update();
}

void QTXIconBtn::setIconDirection(const QString &direction)
{
    if (direction.isEmpty())
        return;
    m_iconDirection = direction;
    // From now on place() arranges by direction. Text other than "right", "up" or "down" puts the
    // icon before the label.
    m_directionSet = true;
    EventTarget::announceChange(this, u"iconDirection"_s);
    m_commit.invalidate();
}

void QTXIconBtn::setIconRotation(double degrees)
{
    // Used in painting only: the measured size and the icon's rectangle stay those of the
    // unrotated picture.
    m_iconRotation = degrees;
    EventTarget::announceChange(this, u"iconRotation"_s);
    update();
}

void QTXIconBtn::setBGRequired(bool required)
{
    m_bgRequired = required;
    EventTarget::announceChange(this, u"isBGRequired"_s);
    update();
}

void QTXIconBtn::setLblStyleName(const QString &textStyle)
{
    m_lblStyleName = textStyle;
    // Only marked here, because the label may not exist yet; paintEvent() applies the style.
    m_textStylesDirty = true;
    update();
}

void QTXIconBtn::setCountStyleName(const QString &textStyle)
{
    m_countStyleName = textStyle;
    m_textStylesDirty = true;
    update();
}

QString QTXIconBtn::labelStyle() const
{
    // A style set on this button wins, then the entry of its style name, then the fixed default.
    if (!m_lblStyleName.isEmpty())
        return m_lblStyleName;
    return StyleRegistry::instance().text(m_styleName, u"lblStyleName"_s, u"text14BoldWhiteSTF"_s);
}

QString QTXIconBtn::countStyle() const
{
    if (!m_countStyleName.isEmpty())
        return m_countStyleName;
    return StyleRegistry::instance().text(m_styleName, u"countStyleName"_s, u"text12Normal"_s);
}

bool QTXIconBtn::isCountVisible() const
{
    // Asks isHidden() rather than isVisible(), so the answer also holds while the button itself is
    // not on screen.
    return m_countLabel && !m_countLabel->isHidden();
}

void QTXIconBtn::createChildren()
{
    if (m_childrenCreated)
        return;
    // Set before anything is built: updateGeometry() below can lead to sizeHint(), which calls
    // back into this method. A part that is switched off now is not built by later calls either.
    m_childrenCreated = true;
    const StyleRegistry &styles = StyleRegistry::instance();
    if (m_showIcon) {
        m_iconName = styles.text(m_styleName, u"iconUp"_s);
        m_icon = EmbeddedIcons::pixmap(m_iconName);
    }
    if (m_showLabel) {
        m_label = new QLabel(this);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        m_label->setTextFormat(Qt::PlainText);
        // Presses on the text must reach the button, which does the press and release handling.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        styles.applyTextStyle(m_label, labelStyle());
        // Room for two lines and two pixels: a line spacing of 17 gives 36. place() uses this as
        // its cap when it wraps the text.
        m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * 2 + 2);
        m_label->setText(m_labelText);
        m_label->show();
    }
    updateGeometry();
}

void QTXIconBtn::validateNow()
{
    createChildren();
    m_commit.validateNow();
}

void QTXIconBtn::commitProperties()
{
    createChildren();
    const StyleRegistry &styles = StyleRegistry::instance();
    if (m_labelDirty && m_label && !m_labelText.isEmpty())
        m_label->setText(m_labelText);
    m_labelDirty = false;
    // The badge is built in the first commit after the count is switched on, so a button without a
    // count carries no extra widgets.
    if (m_showCountDirty && m_showCount && !m_badge) {
        m_badge = new QWidget(this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize badgeSize(qRound(26 * m_scale), qRound(27 * m_scale));
        m_badge->resize(badgeSize);
        m_badgeImage = new QLabel(m_badge);
        m_badgeImage->setPixmap(EmbeddedIcons::pixmap(styles.text(m_styleName, u"countBG"_s)));
        m_badgeImage->setGeometry(QRect(QPoint(0, 0), badgeSize));
        m_badgeImage->setScaledContents(true);
        m_badgeImage->hide();
        m_countLabel = new QLabel(m_badge);
        m_countLabel->setAlignment(Qt::AlignCenter);
        styles.applyTextStyle(m_countLabel, countStyle());
        m_countLabel->setGeometry(QRect(QPoint(0, qRound(2 * m_scale)), badgeSize));
        m_countLabel->hide();
        // Makes the block below bring the new badge in line with the current count, whenever that
        // was set.
        m_countDirty = true;
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        m_badge->show();
    }
    m_showCountDirty = false;
    // Without a badge the flag stays set, so a count given early is not lost.
    if (m_countDirty && m_badge) {
        m_countDirty = false;
        m_badgeImage->hide();
        m_countLabel->hide();
        m_countLabel->clear();
        // Both parts were hidden above, so zero or a negative count leaves the badge empty.
        if (m_count > 0) {
            m_countLabel->setText(QString::number(m_count));
            m_badgeImage->show();
            m_countLabel->show();
        }
    }
    if (m_label)
        m_label->setVisible(m_showLabel);
    updateGeometry();
    // Comes after texts and visibility are settled, because place() measures the label again.
    place();
    update();
}

QSize QTXIconBtn::iconSize() const
{
    // Uses logical pixels: a picture 48 wide with a pixel ratio of 2 counts as 24. An absent icon
    // gives an empty size, which is how sizeHint() and place() tell which parts take room.
    return (m_showIcon && !m_icon.isNull()) ? m_icon.deviceIndependentSize().toSize() : QSize();
}

QSize QTXIconBtn::labelSize() const
{
    return (m_showLabel && m_label) ? m_label->sizeHint() : QSize();
}

QSize QTXIconBtn::sizeHint() const
{
    // A layout may measure the button before its first show or commit, and without its children it
    // would report only the smallest size.
    const_cast<QTXIconBtn *>(this)->createChildren();
    const QSize icon = iconSize();
    const QSize label = labelSize();
    const int s = m_space;
    QSize size;
    if (!icon.isEmpty() && !label.isEmpty()) {
        if (m_iconDirection == u"right"_s)
            size = {s + icon.width() + label.width() + s, s + qMax(icon.height(), label.height()) + 2 * s};
        else if (m_iconDirection == u"up"_s || m_iconDirection == u"down"_s)
            size
                = {s + qMax(icon.width(), label.width()) + s, s + icon.height() + s + label.height() + 2 * s};
        else
            size = {s + icon.width() + label.width() + s, s + qMax(icon.height(), label.height()) + s};
    } else if (!icon.isEmpty()) {
        size = {s + icon.width() + s, s + icon.height() + s};
    } else if (!label.isEmpty()) {
        size = {s + label.width() + s, s + label.height() + s};
    }
    // The same floor as the constructor's minimum; a button with neither icon nor label gets
    // exactly 44 by 30.
    return size.expandedTo(QSize(44, 30));
}

void QTXIconBtn::place()
{
    const QSize icon = iconSize();
    QSize label = labelSize();
    const int s = m_space;
    const int w = width();
    const int h = height();
    // A button given less width than its one-line label breaks the label into its two lines.
    if (m_label && !label.isEmpty() && icon.isEmpty() && label.width() > w - 2 * s && w > 2 * s) {
        // In a button 100 wide with a spacing of 10, a label of 130 is narrowed to 80 and asked
        // for its height at that width. The test for w > 2 * s keeps the new width above zero.
        label.setWidth(w - 2 * s);
        label.setHeight(qMin(m_label->heightForWidth(label.width()), m_label->maximumHeight()));
    }
    // An item wider than the button gets a negative start and overhangs both sides evenly: 60 in
    // 44 starts at -8.
    const auto centreX = [w](int itemWidth) { return (w - itemWidth) / 2; };
    const auto centreY = [h](int itemHeight) { return (h - itemHeight) / 2; };
    QRect labelRect;
    if (!icon.isEmpty() && !label.isEmpty() && m_directionSet) {
        if (m_iconDirection == u"right"_s) {
            labelRect = QRect(QPoint(s, centreY(label.height())), label);
            m_iconRect
                = QRect(QPoint(labelRect.left() + label.width() + 2 * s, centreY(icon.height())), icon);
        } else if (m_iconDirection == u"up"_s) {
            // Take a spacing of 10, an icon 24 high, a label 17 high and the 81 that sizeHint()
            // asks for: the icon spans 10 to 34 and the label starts at 81 - 10 - 17 = 54, leaving
            // 20 between them.
            m_iconRect = QRect(QPoint(centreX(icon.width()), s), icon);
            labelRect = QRect(QPoint(centreX(label.width()), h - s - label.height()), label);
        } else if (m_iconDirection == u"down"_s) {
            labelRect = QRect(QPoint(centreX(label.width()), s), label);
            m_iconRect = QRect(QPoint(centreX(icon.width()), s + label.height() + 2 * s), icon);
        } else {
            m_iconRect = QRect(QPoint(s, centreY(icon.height())), icon);
            labelRect
                = QRect(QPoint(m_iconRect.left() + icon.width() + 2 * s, centreY(label.height())), label);
        }
    } else if (!icon.isEmpty() && !label.isEmpty()) {
        // Never placed by a direction: icon at the corner, label where creation put it.
        m_iconRect = QRect(QPoint(0, 0), icon);
        labelRect = QRect(QPoint(centreX(label.width()), h - s - label.height()), label);
    } else if (!icon.isEmpty()) {
        m_iconRect = QRect(QPoint(centreX(icon.width()), centreY(icon.height())), icon);
    } else if (!label.isEmpty()) {
        labelRect = QRect(QPoint(centreX(label.width()), centreY(label.height())), label);
    }
    // The icon has no widget to place, so its adjusted rectangle is kept for paintEvent().
    m_iconRect = Placement::mirrored(this, m_iconRect);
    if (m_label)
        Placement::setGeometry(m_label, labelRect);
    if (m_badge) {
        // On the top edge; a widget clips its children, so the badge hangs just inside it.
        m_badge->move((w - m_badge->width()) / 2, 0);
    }
}

void QTXIconBtn::resizeEvent(QResizeEvent *)
{
    place();
}

void QTXIconBtn::showEvent(QShowEvent *)
{
    // The first show can come before any commit, and place() needs the label to measure it.
    createChildren();
    place();
}

void QTXIconBtn::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Selection wins over the normal background. With neither, nothing is filled and what lies
    // behind the button shows through.
    if (m_selected) {
        p.fillRect(box, styles.color(m_styleName, u"selectedStrokeColor"_s, QColor(0x4E7FA0)));
        p.fillRect(
            box.adjusted(1, 1, -1, -1), styles.color(m_styleName, u"selectedBackColor"_s, QColor(0x578DB2)));
    } else if (m_bgRequired) {
        const double alpha = styles.number(m_styleName, u"bgAlpha"_s, 1);
        QColor stroke = styles.color(m_styleName, u"bStrokeColor"_s, QColor(0xC6C6C6));
        QColor back = styles.color(m_styleName, u"backColor"_s, QColor(0xF1F1F1));
        stroke.setAlphaF(static_cast<float>(alpha));
        back.setAlphaF(static_cast<float>(alpha));
        QPainterPath outer;
        outer.addRoundedRect(box, 4, 4);
        // The border is made of two fills, the second one pixel further in. They overlap, so with
        // an alpha below 1 the stroke colour also shows through the back colour.
        p.fillPath(outer, stroke);
        QPainterPath inner;
        inner.addRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
        p.fillPath(inner, back);
    }
    if (m_textStylesDirty) {
        // Cleared so that the styles are applied once per change and not at each paint.
        m_textStylesDirty = false;
        if (m_label)
            styles.applyTextStyle(m_label, labelStyle());
        if (m_countLabel)
            styles.applyTextStyle(m_countLabel, countStyle());
    }
    if (m_showIcon && !m_icon.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_iconRotation != 0) {
            // Moves the origin to the icon's centre and back again, so the icon turns in place; a
            // bare rotation would swing it round the button's top left corner.
            p.translate(QRectF(m_iconRect).center());
            p.rotate(m_iconRotation);
            p.translate(-QRectF(m_iconRect).center());
        }
        p.drawPixmap(
            m_iconRect.topLeft(), EmbeddedIcons::forDirection(m_icon, m_iconName, layoutDirection()));
    }
}

void QTXIconBtn::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from going on to the parent widget.
    event->accept();
    m_pressed = true;
}

void QTXIconBtn::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasPressed = m_pressed;
    // Cleared before the listeners run, so whatever they start finds no press pending.
    m_pressed = false;
    // Sliding off the button before letting go cancels the tap.
    if (!wasPressed || !rect().contains(event->position().toPoint()))
        return;
    Event selection(SELECTION_STATE_CHANGE, true, false);
    // Sent before the toggle flips: a listener still reads the old selection here, while a slot on
    // tapped() finds the new one.
    EventTarget::dispatchEvent(this, selection);
    if (m_toggle)
        setSelected(!m_selected);
    Q_EMIT tapped();
}

} // namespace qtx

#include "moc_QTXIconBtn.cpp"
