#include "platform/ui/ApplicationIcon.h"

#include "platform/ui/SvgPicture.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <memory>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int SIDES[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Draws the icon when a size is first asked for, not all of them up front: a
// window that is never shown in a taskbar (or shown before its icon matters)
// would otherwise pay for eight renderings, up to 512 pixels a side, before
// its first screen. The sides platforms ask for come drawn ahead.
class Drawing
{
public:
    explicit Drawing(QString path)
        : m_path(std::move(path))
    { }

    [[nodiscard]] QImage at(const QSize &size) const
    {
        if (size.width() == size.height()) {
            if (QImage ahead = SvgPicture::drawnAhead(m_path, size.width()); !ahead.isNull())
                return ahead;
        }
        return SvgPicture::draw(m_path, size);
    }

private:
    QString m_path;
};

class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(std::shared_ptr<Drawing> drawing)
        : m_drawing(std::move(drawing))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawImage(rect, m_drawing->at((QSizeF(rect.size()) * ratio).toSize()));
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
        QPixmap drawn = QPixmap::fromImage(m_drawing->at(square));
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
