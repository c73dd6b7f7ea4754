#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qtx {

class QTXActionBarSkinBlack;
class QTXIconBtn;

// The navigator's title bar: the active screen's navigation content at the
// left, its title in the middle and its action content at the right.
class QtxActionBar : public QWidget
{
    Q_OBJECT

public:
    explicit QtxActionBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    // The bar shows the widgets without owning them; their screen does.
    void setNavigationContent(const QList<QWidget *> &content);
    void setActionContent(const QList<QWidget *> &content);
    [[nodiscard]] QList<QWidget *> navigationContent() const;
    [[nodiscard]] QList<QWidget *> actionContent() const;

    // The style whose "bgColor" fills the bar (the title bar's own when it
    // has none): a bar used as a strip inside a screen is drawn as a strip.
    void setStyleName(const QString &styleName);
    [[nodiscard]] QString styleName() const { return m_styleName; }

    [[nodiscard]] double scaleFactor() const { return m_scaleFactor; }
    void setScleFactor(double factor);

    [[nodiscard]] QTXActionBarSkinBlack *skin() const { return m_skin; }
    // Skin parts the skin may leave out: then null.
    [[nodiscard]] QLabel *titleDisplay() const;
    [[nodiscard]] QTXIconBtn *pmBtn() const;

private:
    void balanceSides();
    void updateSkinState();
    static void fill(QHBoxLayout *group, QList<QPointer<QWidget>> &current, const QList<QWidget *> &content,
        QWidget *owner);

    QTXActionBarSkinBlack *m_skin = nullptr;
    QHBoxLayout *m_navigationGroup = nullptr;
    QHBoxLayout *m_actionGroup = nullptr;
    QList<QPointer<QWidget>> m_navigation;
    QList<QPointer<QWidget>> m_action;
    double m_scaleFactor = 1;
    QString m_styleName;
};

} // namespace qtx
