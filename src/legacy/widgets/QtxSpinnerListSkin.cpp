/*
 * Draws a five-row wheel between two edge strips and keeps its own size in step with the rows. The
 * wheel sits inside a scroller, which sits inside this widget. Changes of items, font or style
 * name end in measureTypicalRow, whose stored size feeds sizeHint and the capture band, while
 * colours go to the wheel's palette. A change of the enabled flag sets the state name, which
 * drives the fade.
 */
#include "legacy/widgets/QtxSpinnerListSkin.h"

#include "legacy/widgets/QtxSpinnerListScrollerSkin.h"
#include "platform/ui/SkinFade.h"
#include "platform/ui/SpinnerWheel.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

QtxSpinnerListSkin::QtxSpinnerListSkin(QWidget *parent)
    : QWidget(parent)
    , m_state(u"normal"_s)
    , m_dataGroup(new SpinnerWheel)
{
    setObjectName(u"spinner"_s);
    m_dataGroup->setObjectName(u"dataGroup"_s);
    m_dataGroup->setVisibleRows(ROW_COUNT);
    m_scroller = new QtxSpinnerListScrollerSkin(m_dataGroup, this);
    m_fade = new SkinFade(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_dataGroup->installEventFilter(this);
    measureTypicalRow();
}

int QtxSpinnerListSkin::borderThickness()
{
    return StyleRegistry::instance().densityClass() == 320 ? 2 : 1;
}

void QtxSpinnerListSkin::setItems(const QStringList &labels)
{
    m_dataGroup->setItems(labels);
    measureTypicalRow();
}

void QtxSpinnerListSkin::setCurrentState(const QString &state)
{
    m_state = state;
    m_fade->setFaded(state.contains(u"disabled"_s));
}

double QtxSpinnerListSkin::opacity() const
{
    return m_fade->drawnOpacity();
}

void QtxSpinnerListSkin::setStyleName(const QString &name)
{
    m_styleName = name;
    applyStyleFont();
    applyStyleColours();
    measureTypicalRow();
}

void QtxSpinnerListSkin::styleChanged(const QString &property)
{
    if (property == u"color"_s || property == u"accentColor"_s) {
        applyStyleColours();
        return;
    }
    // Any other property lands here, contentBackgroundColor included; the update() in
    // measureTypicalRow is what repaints the ground.
    applyStyleFont();
    measureTypicalRow();
}

void QtxSpinnerListSkin::applyStyleFont()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    // Without a face of its own the wheel keeps its host's, as the preferences window gives it.
    if (m_styleName.isEmpty()
        || !(styles.hasValue(m_styleName, u"fontSize"_s) || styles.hasValue(m_styleName, u"fontFamily"_s)))
        return;
    m_dataGroup->setFont(styles.font(m_styleName));
}

void QtxSpinnerListSkin::applyStyleColours()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    if (m_styleName.isEmpty())
        return;
    // Starting from the wheel's present palette keeps the roles the style gives no value for.
    QPalette p = m_dataGroup->palette();
    if (styles.hasValue(m_styleName, u"color"_s))
        p.setColor(QPalette::WindowText, styles.color(m_styleName, u"color"_s, Qt::black));
    if (styles.hasValue(m_styleName, u"accentColor"_s))
        p.setColor(QPalette::Highlight, styles.color(m_styleName, u"accentColor"_s, Qt::black));
    m_dataGroup->setPalette(p);
    m_dataGroup->update();
}

void QtxSpinnerListSkin::measureTypicalRow()
{
    // With a wheel 60 wide, rows 30 high and a border of 1, sizeHint becomes 62 by 150. The
    // updateGeometry() call makes the enclosing layout ask for it again.
    m_typicalRow = QSize(m_dataGroup->sizeHint().width(), m_dataGroup->rowHeight());
    updateGeometry();
    update();
}

QSize QtxSpinnerListSkin::sizeHint() const
{
    return {m_typicalRow.width() + 2 * borderThickness(), m_typicalRow.height() * ROW_COUNT};
}

QSize QtxSpinnerListSkin::minimumSizeHint() const
{
    return {MINIMUM_WIDTH, sizeHint().height()};
}

QImage QtxSpinnerListSkin::captureSelectionHighlight()
{
    const int row = m_typicalRow.height();
    // The band is one row high in the middle of the scroller: at 150 high with rows of 30 it
    // starts at 60, which is the third of five rows.
    const QRect band(0, (m_scroller->height() - row) / 2, m_scroller->width(), row);
    m_scroller->beginHighlightCapture();
    // The grab paints inside the call, so the flag must be set before it and may be cleared right
    // after.
    const QImage picture = m_scroller->grab(band).toImage();
    m_scroller->endHighlightCapture();
    return picture;
}

void QtxSpinnerListSkin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(
        rect(), StyleRegistry::instance().color(m_styleName, u"contentBackgroundColor"_s, QColor(0xFFFFFF)));
    const int border = borderThickness();
    painter.fillRect(QRect(0, 0, border, height()), QColor(LEFT_STRIP));
    painter.fillRect(QRect(width() - border, 0, border, height()), QColor(RIGHT_STRIP));
}

void QtxSpinnerListSkin::resizeEvent(QResizeEvent *)
{
    const int border = borderThickness();
    // Keeps the wheel clear of the strips; a widget narrower than both gives a width of 0, not a
    // negative one.
    m_scroller->setGeometry(border, 0, qMax(0, width() - 2 * border), height());
}

void QtxSpinnerListSkin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Replaces a state set by hand whenever the enabled flag changes.
    if (event->type() == QEvent::EnabledChange)
        setCurrentState(isEnabled() ? u"normal"_s : u"disabled"_s);
}

bool QtxSpinnerListSkin::eventFilter(QObject *watched, QEvent *event)
{
    // A face taken from the host is a style change like any other but colour.
    if (watched == m_dataGroup && event->type() == QEvent::FontChange)
        measureTypicalRow();
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_QtxSpinnerListSkin.cpp"
