#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QPainter;
class QGraphicsOpacityEffect;

namespace qtx {

// The four corner radii of a shape.
struct SkinCorners {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    [[nodiscard]] static SkinCorners all(double r) { return {r, r, r, r}; }
    [[nodiscard]] bool isSquare() const
    {
        return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0;
    }
    bool operator==(const SkinCorners &) const = default;
};

// One stop of a vertical two-stop gradient.
struct SkinStop {
    QColor color{};
    double opacity = 1;
    bool operator==(const SkinStop &) const = default;
};

// One named part of a skin: a small value the skin paints and a test can read.
struct SkinPart {
    enum class Shape { Rect, Ellipse, Path, Text, Image, Shadow };

    QString name{};
    Shape shape = Shape::Rect;
    // In the skin's own coordinates; a path is laid out from its top left.
    QRectF bounds{};
    SkinCorners radii{};
    // An invalid colour is not painted. Stops, when given, paint a gradient from top to bottom in its place.
    QColor fill{};
    QList<SkinStop> fillStops{};
    QColor stroke{};
    QList<SkinStop> strokeStops{};
    double strokeWeight = 1;
    double opacity = 1;
    // Whether the current state has the part at all, and whether the styles show it.
    bool included = true;
    bool visible = true;
    // Chrome tint moves its colours; the parts a skin excludes keep them.
    bool tinted = true;
    QPainterPath path{};
    bool closedPath = true;
    QString text{};
    QFont font{};
    int alignment = 0;
    QPixmap image{};
    // The shadow's offset downwards.
    double distance = 0;
    // The part whose shape clips this one's fill.
    QString mask{};

    [[nodiscard]] bool drawn() const { return included && visible; }
};

// A state-based skin: a child of its host control that paints the named
// parts the host looks for, switched between named states by the host. The
// skin follows its host's size and never takes its input. Its colours are
// tinted by the style "chromeColor" against the neutral chrome colour (the
// global rule's value) where the skin turns the tint on.
class StateSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr double DISABLED_OPACITY = 0.5;

    StateSkin(QWidget *host, QString skinClass, QString styleName);

    [[nodiscard]] const QString &skinClass() const { return m_skinClass; }
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    [[nodiscard]] virtual QStringList states() const = 0;
    [[nodiscard]] bool hasState(const QString &state) const { return states().contains(state); }
    // The state groups a state belongs to.
    [[nodiscard]] virtual QStringList stateGroups(const QString &state) const;
    void setCurrentState(const QString &state);
    [[nodiscard]] const QString &currentState() const { return m_state; }

    // A part by name; nothing for a name the skin has not got.
    [[nodiscard]] const SkinPart *part(const QString &name) const;
    [[nodiscard]] QStringList partNames() const;
    // The opacity of the whole skin.
    [[nodiscard]] double skinOpacity() const { return m_opacity; }

    [[nodiscard]] bool chromeTint() const { return m_chromeTint; }
    // A colour as the chrome tint paints it in a part that is tinted.
    [[nodiscard]] QColor tinted(const QColor &colour) const;

    // The skin's smallest size; none where it has no minimum of its own.
    [[nodiscard]] virtual QSize minimumSkinSize() const { return {}; }
    // The size the skin asks for around its host's content.
    [[nodiscard]] virtual QSize measure() const;

    // Lays the parts out for the current size, states and styles; a resize and a state change run it,
    // from the first time the skin is shown.
    void layoutPass();
    // The host's text, font or icon changed.
    void hostChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    SkinPart &addPart(SkinPart part);
    [[nodiscard]] SkinPart &partRef(const QString &name);
    [[nodiscard]] QAbstractButton *button() const;
    // The host's style value, the global rule's where the host's style has none.
    [[nodiscard]] QVariant style(const QString &property) const;
    // A style value that is a number, if there is one.
    [[nodiscard]] std::optional<double> styleNumber(const QString &property) const;
    // The whole skin as one layer, so overlapping parts do not show through each other.
    void setSkinOpacity(double opacity);
    // Turns the chrome tint on, keeping the named parts' own colours.
    void enableChromeTint(const QStringList &exclusions);

    // Sets what the state changes; the parts keep what the state leaves alone.
    virtual void applyState(const QString &state) = 0;
    virtual void layoutContents(double width, double height) = 0;
    // The label part follows the host's text and font.
    void layoutLabel(const QString &name, const QRectF &bounds);

private:
    // What painting a part takes, made again only after a part changed.
    struct Drawing {
        QPainterPath fillPath;
        QPainterPath strokePath;
        QPainterPath strokeOutline;
        QList<QPainterPath> layers;
        QBrush fill;
        QPen pen;
        QStaticText text;
        QPointF textAt;
    };

    void prepareDrawings();
    void paintPart(QPainter &painter, const SkinPart &part, const Drawing &drawing) const;
    void readChromeOffset();

    QString m_skinClass;
    QString m_styleName;
    QString m_state;
    QString m_labelPart;
    QList<SkinPart> m_parts;
    QList<Drawing> m_drawings;
    bool m_drawingsStale = true;
    bool m_laidOut = false;
    double m_opacity = 1;
    QGraphicsOpacityEffect *m_fade = nullptr;
    bool m_chromeTint = false;
    int m_offset[3] = {0, 0, 0};
};

} // namespace qtx
