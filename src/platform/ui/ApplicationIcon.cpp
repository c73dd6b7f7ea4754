#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QFile>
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
// The drawing, read when it is first drawn: a window whose platform never
// shows its icon (or not yet) never pays for reading it.
class Drawing
{
public:
    explicit Drawing(QString path)
        : m_path(std::move(path))
    { }

    QSvgRenderer &renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_path);
        return *m_renderer;
    }

private:
    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(std::shared_ptr<Drawing> drawing)
        : m_drawing(std::move(drawing))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        m_drawing->renderer().render(painter, QRectF(rect));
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
        m_drawing->renderer().render(&painter);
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
    QIconEngine *clone() const override { return new DrawnIconEngine(m_drawing); }

private:
    std::shared_ptr<Drawing> m_drawing;
    QHash<quint64, QPixmap> m_drawn;
};
} // namespace

QIcon ApplicationIcon::icon()
{
    const QString path = u":/app/zorvik-icon.svg"_s;
    if (!QFile::exists(path))
        return {};
    return QIcon(new DrawnIconEngine(std::make_shared<Drawing>(path)));
}

} // namespace qtx
