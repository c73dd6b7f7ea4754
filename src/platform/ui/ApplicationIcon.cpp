#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int SIDES[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Draws the icon when a size is first asked for, not all of them up front: a
// window that is never shown in a taskbar (or shown before its icon matters)
// would otherwise pay for eight renderings, up to 512 pixels a side, before
// its first screen.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(std::shared_ptr<QSvgRenderer> renderer)
        : m_renderer(std::move(renderer))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        m_renderer->render(painter, QRectF(rect));
    }

    // The drawing is square: a request for another shape gets the largest square within it.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize square = actualSize(size, mode, state);
        if (square.isEmpty())
            return {};
        const quint64 key = (quint64(quint32(square.width())) << 8) | quint64(mode);
        if (const auto cached = m_drawn.constFind(key); cached != m_drawn.cend())
            return *cached;
        QPixmap drawn(square);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        m_renderer->render(&painter);
        painter.end();
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_drawn.insert(key, drawn);
        return drawn;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : SIDES)
            sizes.append({side, side});
        return sizes;
    }

    QString key() const override { return u"qtx.DrawnIconEngine"_s; }
    QIconEngine *clone() const override { return new DrawnIconEngine(m_renderer); }

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QHash<quint64, QPixmap> m_drawn;
};
} // namespace

QIcon ApplicationIcon::icon()
{
    auto renderer = std::make_shared<QSvgRenderer>(u":/app/zorvik-icon.svg"_s);
    if (!renderer->isValid())
        return {};
    return QIcon(new DrawnIconEngine(std::move(renderer)));
}

} // namespace qtx
