#include "controls/widgets/MobileDropDown.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/LocaleDirection.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <qdrawutil.h>

namespace qtx {

namespace {
// The box's image is drawn SHIFT unscaled pixels left of the box; its
// drawing's width and the parts of it that never stretch, in its own units.
constexpr int SHIFT = 5;
constexpr int ARTWORK_WIDTH = 120;
constexpr int SLICE_LEFT = 8;
constexpr int SLICE_RIGHT = 24;
constexpr int SLICE_TOP = 8;
constexpr int SLICE_BOTTOM = 8;
} // namespace

using namespace Qt::StringLiterals;

MobileDropDown::MobileDropDown(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    m_scale = StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"scaleFactor"_s, 1);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    LocaleDirection::alignLeading(m_text);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleRegistry::instance().applyTextStyle(m_text, m_labelStyleName);
    m_menu = new MobileMenu;
    EventTarget::listen<MobileDropDownEvent>(m_menu, MobileDropDownEvent::ITEM_CLICK, this,
        [this](MobileDropDownEvent &click) { itemClicked(click); });
    connect(m_menu, &MobileMenu::itemsSorted, this, [this](const QVariantList &sorted) {
        // The menu sorted the list both share: indexes now refer to the new order.
        const QVariant before = m_selection.selectedItem();
        const int index = m_selection.selectedIndex();
        m_selection = DropDownSelection();
        m_selection.setList(sorted);
        m_selection.setSelectedIndex(index);
        announceItemIfChanged(before);
        m_selectionDirty = true;
        m_commit.invalidate();
    });
}

MobileDropDown::~MobileDropDown()
{
    // A host holds the menu through a guarded pointer, so it simply sees it go.
    if (m_menu)
        m_menu->deleteLater();
}

void MobileDropDown::announceItemIfChanged(const QVariant &before)
{
    if (m_selection.selectedItem() != before)
        EventTarget::announceChange(this, u"selectedItem"_s);
}

void MobileDropDown::setDataProvider(const QVariantList &list)
{
    const QVariant before = m_selection.selectedItem();
    if (!m_selection.setList(list))
        return;
    announceItemIfChanged(before);
    m_selectionDirty = true;
    m_commit.invalidate();
}

void MobileDropDown::setLabelField(const QString &field)
{
    if (field.isEmpty() || field == m_labelField)
        return;
    m_labelField = field;
    m_selectionDirty = true;
    m_commit.invalidate();
}

void MobileDropDown::setSelectedIndex(int index)
{
    const QVariant before = m_selection.selectedItem();
    if (!m_selection.setSelectedIndex(index))
        return;
    if (m_selection.selectedIndex() < 0 && m_menu)
        m_menu->setSelectedIndex(-1);
    announceItemIfChanged(before);
    m_selectionDirty = true;
    m_commit.invalidate();
}

void MobileDropDown::setSelectedItem(const QVariant &item)
{
    const QVariant before = m_selection.selectedItem();
    m_selection.setSelectedItem(item);
    announceItemIfChanged(before);
}

void MobileDropDown::setLabelStyleName(const QString &styleName)
{
    if (styleName.isEmpty())
        return;
    m_labelStyleName = styleName;
    m_labelStyleDirty = true;
    m_commit.invalidate();
}

MobileMenu *MobileDropDown::dropDownMenu() const
{
    return m_menu;
}

QString MobileDropDown::shownText() const
{
    return m_text->text();
}

void MobileDropDown::commitProperties()
{
    if (m_selectionDirty) {
        m_selectionDirty = false;
        if (m_menu) {
            if (m_selection.hasList())
                m_menu->setDataProvider(m_selection.list());
            m_menu->setLabelField(m_labelField);
            m_menu->setSelectedIndex(m_selection.selectedIndex());
        }
        if (const auto text = m_selection.shownText(m_labelField, m_prompt))
            m_text->setText(*text);
    }
    if (m_labelStyleDirty) {
        m_labelStyleDirty = false;
        StyleRegistry::instance().applyTextStyle(m_text, m_labelStyleName);
        placeParts();
    }
}

void MobileDropDown::resizeEvent(QResizeEvent *)
{
    placeParts();
}

void MobileDropDown::placeParts()
{
    const QRect box = boxRect();
    const int h = m_text->sizeHint().height();
    Placement::setGeometry(m_text, box.left() + qRound(15 * m_scale), box.top() + (box.height() - h) / 2,
        qRound(box.width() * 0.75), h);
}

void MobileDropDown::paintEvent(QPaintEvent *)
{
    const QString image
        = StyleRegistry::instance().text(StyleRegistry::GLOBAL, u"backgroundImage"_s, u"mobiledropdown"_s);
    // Read right to left, the arrow stands at the box's start, the left.
    const bool mirrored = isRightToLeft();
    const QPixmap picture
        = EmbeddedIcons::forDirection(EmbeddedIcons::pixmap(image), image, layoutDirection());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The box's image fills the box shifted five pixels left and leaves that
    // width clear at its own left edge. Ours has no such margin, so it starts
    // where the margin ends; and it is stretched by its middle only, so its
    // corners, its strokes and the arrow keep their drawn shape at any width.
    const QRect target = Placement::mirrored(this, boxRect().adjusted(0, 0, -SHIFT, 0));
    // Device pixels of the picture per unit of its drawing, and the same in the widget's pixels.
    const double device = picture.width() / double(ARTWORK_WIDTH);
    const double logical = device / picture.devicePixelRatio();
    const int startSlice = mirrored ? SLICE_RIGHT : SLICE_LEFT;
    const int endSlice = mirrored ? SLICE_LEFT : SLICE_RIGHT;
    const QMargins slices(qRound(startSlice * logical), qRound(SLICE_TOP * logical),
        qRound(endSlice * logical), qRound(SLICE_BOTTOM * logical));
    if (target.width() <= slices.left() + slices.right()
        || target.height() <= slices.top() + slices.bottom()) {
        painter.drawPixmap(target, picture);
        return;
    }
    const QMargins source(qRound(startSlice * device), qRound(SLICE_TOP * device), qRound(endSlice * device),
        qRound(SLICE_BOTTOM * device));
    qDrawBorderPixmap(&painter, target, slices, picture, picture.rect(), source);
}

void MobileDropDown::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void MobileDropDown::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        open();
}

void MobileDropDown::open()
{
    m_commit.validateNow();
    MobileDropDownEvent request(MobileDropDownEvent::OPEN_MOBILE_DROP_DOWN, -1, {}, m_menu);
    EventTarget::dispatchEvent(this, request);
    if (m_menu)
        m_menu->openMenu();
}

void MobileDropDown::itemClicked(const MobileDropDownEvent &click)
{
    const int row = static_cast<int>(click.selectedIndex);
    if (row != m_selection.selectedIndex()) {
        setSelectedIndex(row);
        MobileDropDownEvent chosen(MobileDropDownEvent::ITEM_SELECTED, row, {}, m_menu);
        EventTarget::dispatchEvent(this, chosen);
    }
    if (m_menu)
        m_menu->closeMenu();
    QTimer::singleShot(REMOVE_DELAY_MS, this, [this] { sendRemoval(); });
}

void MobileDropDown::sendRemoval()
{
    MobileDropDownEvent removal(MobileDropDownEvent::REMOVE_MOBILE_DROP_DOWN, -1, {}, m_menu);
    EventTarget::dispatchEvent(this, removal);
}

bool MobileDropDown::event(QEvent *event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        removedFromContainer();
    return QWidget::event(event);
}

void MobileDropDown::removedFromContainer()
{
    // Still in the tree here, so the host hears it.
    sendRemoval();
    QTimer::singleShot(RELEASE_DELAY_MS, this, [this] {
        if (m_menu && !m_menu->parentWidget())
            m_menu->deleteLater();
        m_menu = nullptr;
    });
}

} // namespace qtx

#include "moc_MobileDropDown.cpp"
