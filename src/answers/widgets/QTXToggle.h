#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

namespace qtx {

class Database;
class QTXToggleItem;
class QTXToggleSkin;

// The answer options of a question as a grid of tiles, at most one of them
// selected; four to a row in landscape, two in portrait. A tap on an
// unselected tile makes it the group's selectedItem and sends the bubbling
// "itemOptioChange"; no tap deselects all. Each option's detail row gives its
// tile's colours; an option whose detail row cannot be read gets no tile (and
// a warning in the log), the others keep theirs.
//
// initialSelection, qDbSeq and valueField are read when the tiles are built,
// at the commit after items or labelField changed: set them first.
class QTXToggle : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_OPTION_CHANGE{"itemOptioChange"};

    QTXToggle(Database &db, QWidget *parent = nullptr);
    ~QTXToggle() override;

    [[nodiscard]] const std::optional<QList<QVariantMap>> &items() const { return m_items; }
    void setItems(const std::optional<QList<QVariantMap>> &items);
    [[nodiscard]] const std::optional<QString> &initialSelection() const { return m_initialSelection; }
    void setInitialSelection(const std::optional<QString> &selection) { m_initialSelection = selection; }
    [[nodiscard]] const QString &qDbSeq() const { return m_qDbSeq; }
    void setQDbSeq(const QString &seq) { m_qDbSeq = seq; }
    [[nodiscard]] const QString &labelField() const { return m_labelField; }
    void setLabelField(const QString &field);
    [[nodiscard]] const QString &valueField() const { return m_valueField; }
    void setValueField(const QString &field) { m_valueField = field; }

    [[nodiscard]] int selectedItemIndex() const { return m_selectedItemIndex; }
    [[nodiscard]] QTXToggleItem *selectedItem() const { return m_selectedItem; }
    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    [[nodiscard]] int itemsHeight() const { return m_itemsHeight; }
    // Recomputes the tile width from the group's width (the application's before it has one).
    void setIsResized(bool resized);

    [[nodiscard]] QTXToggleSkin *skin() const { return m_skin; }
    [[nodiscard]] QList<QTXToggleItem *> tiles() const;
    void validateNow();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // The tile width for a width: a quarter in landscape, a half otherwise, less the padding.
    [[nodiscard]] static int tileWidth(int width, bool landscape, double padding);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitProperties();
    void buildTiles();
    void tileSelecting(QTXToggleItem *tile);
    void setSelectedItemIndex(int index);
    void measure();

    Database &m_db;
    std::optional<QList<QVariantMap>> m_items;
    std::optional<QString> m_initialSelection;
    QString m_qDbSeq;
    QString m_labelField = QStringLiteral("ANSWER");
    QString m_valueField = QStringLiteral("SEQ");
    int m_selectedItemIndex = -1;
    QPointer<QTXToggleItem> m_selectedItem;
    int m_itemWidth = 0;
    int m_itemsHeight = 0;
    double m_scale = 1;

    bool m_itemsDirty = false;
    bool m_widthDirty = false;
    QTXToggleSkin *m_skin = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
