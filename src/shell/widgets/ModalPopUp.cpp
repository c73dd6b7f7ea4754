/*
 * Covers a screen with a layer and keeps a window centred on it. open() creates the layer,
 * attaches it, shows the window and gives it the focus. After that an event filter on the window
 * drives everything: layout requests and resizes centre it again, while its hiding or destruction
 * leads to finish(). m_finished makes that end happen once and stops further placing.
 */
#include "shell/widgets/ModalPopUp.h"

#include "platform/ui/StyleRegistry.h"

#include <QEvent>

namespace qtx {

using namespace Qt::StringLiterals;

ModalPopUp::ModalPopUp(QWidget *content)
    : PopUpLayer(nullptr)
    , m_content(content)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString rule = u"ModalPopUp"_s;
    setSurround(styles.color(rule, u"modalTransparencyColor"_s, QColor(0xDD, 0xDD, 0xDD)),
        styles.number(rule, u"modalTransparency"_s, 0.5));
    content->setParent(this);
    content->installEventFilter(this);
    // Covers a window that is deleted instead of closed; if both happen, m_finished drops the
    // second call.
    connect(content, &QObject::destroyed, this, [this] { finish(); });
}

ModalPopUp::~ModalPopUp()
{
    // The window goes with the layer's children; its going must not call back into a layer half gone.
    m_finished = true;
    if (m_content) {
        m_content->removeEventFilter(this);
        disconnect(m_content, nullptr, this, nullptr);
    }
}

ModalPopUp *ModalPopUp::open(QWidget *window, QWidget *over)
{
    if (!window || !over)
        return nullptr;
    auto *popUp = new ModalPopUp(window);
    popUp->attach(over);
    window->show();
    popUp->place();
    // The window takes the keyboard, so keys typed now never reach the screen beneath.
    if (QWidget *first = window->nextInFocusChain(); first && window->isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
    else
        window->setFocus(Qt::PopupFocusReason);
    return popUp;
}

QList<ModalPopUp *> ModalPopUp::openOver(const QWidget *over)
{
    QList<ModalPopUp *> open;
    if (!over)
        return open;
    for (ModalPopUp *popUp : over->findChildren<ModalPopUp *>(Qt::FindDirectChildrenOnly)) {
        // A finished layer stays a child until deleteLater() takes effect, so it has to be left
        // out here.
        if (!popUp->m_finished)
            open.append(popUp);
    }
    return open;
}

bool ModalPopUp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Resize:
            place();
            break;
        case QEvent::Hide:
            // Hidden by its own close(), not because the screen beneath was hidden.
            if (m_content->isHidden())
                finish();
            break;
        default:
            break;
        }
        return false;
    }
    return PopUpLayer::eventFilter(watched, event);
}

void ModalPopUp::hostResized()
{
    place();
}

void ModalPopUp::place()
{
    if (!m_content || m_finished || width() <= 0 || height() <= 0)
        return;
    const QSize room = size();
    // In a room of 400 x 300 a window that prefers 600 x 200 is cut to 400 x 200 and placed at (0,
    // 50).
    QSize wanted
        = m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    wanted = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    // A narrower window may need more height for wrapped text; it gets that, up to the height of
    // the room.
    if (m_content->hasHeightForWidth())
        wanted.setHeight(
            qMin(room.height(), qMax(wanted.height(), m_content->heightForWidth(wanted.width()))));
    const QRect target(
        QPoint((room.width() - wanted.width()) / 2, (room.height() - wanted.height()) / 2), wanted);
    // Setting the geometry sends a Resize that the filter answers with place() again; the
    // comparison ends that circle.
    if (m_content->geometry() != target)
        m_content->setGeometry(target);
}

void ModalPopUp::finish()
{
    if (m_finished)
        return;
    // Set before hide() and closed(), so whatever they trigger cannot run this a second time.
    m_finished = true;
    hide();
    Q_EMIT closed();
    // Deferred because this can run inside the window's own event or its destroyed signal, where
    // deleting the layer at once would be too early.
    deleteLater();
}

} // namespace qtx

#include "moc_ModalPopUp.cpp"
