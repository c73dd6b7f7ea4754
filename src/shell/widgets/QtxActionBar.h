#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qtx {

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

    [[nodiscard]] double scaleFactor() const { return m_scaleFactor; }
    void setScleFactor(double factor);

    [[nodiscard]] QLabel *titleDisplay() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void balanceSides();
    static void fill(QHBoxLayout *group, QList<QPointer<QWidget>> &current, const QList<QWidget *> &content,
        QWidget *owner);

    QWidget *m_navigationBox = nullptr;
    QWidget *m_actionBox = nullptr;
    QHBoxLayout *m_navigationGroup = nullptr;
    QHBoxLayout *m_actionGroup = nullptr;
    QLabel *m_title = nullptr;
    QList<QPointer<QWidget>> m_navigation;
    QList<QPointer<QWidget>> m_action;
    double m_scaleFactor = 1;
};

} // namespace qtx
