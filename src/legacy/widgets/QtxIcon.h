#pragma once

#include <QPushButton>
#include <QString>

class QFrame;
class QLabel;

namespace qtx {

// The older tappable icon: an embedded image, a name below it, a count badge
// shown only for a count above zero, and the screen it stands for, which it
// only keeps for its owner.
class QtxIcon : public QPushButton
{
    Q_OBJECT

public:
    explicit QtxIcon(QWidget *parent = nullptr);

    // The name of an embedded image.
    void setImageClass(const QString &imageClass);
    [[nodiscard]] const QString &imageClass() const { return m_imageClass; }
    void setIconText(const QString &text);
    [[nodiscard]] const QString &iconText() const { return m_iconText; }
    void setCount(int count);
    void setDestination(const QString &screen) { m_destination = screen; }
    [[nodiscard]] const QString &destination() const { return m_destination; }

    [[nodiscard]] QLabel *iconImage() const { return m_iconImage; }
    [[nodiscard]] QLabel *nameLabel() const { return m_lblName; }
    [[nodiscard]] QFrame *counterGroup() const { return m_counterGroup; }
    [[nodiscard]] QLabel *counter() const { return m_counter; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();

    QString m_imageClass;
    QString m_iconText;
    QString m_destination;
    QLabel *m_iconImage = nullptr;
    QLabel *m_lblName = nullptr;
    QFrame *m_counterGroup = nullptr;
    QLabel *m_counter = nullptr;
};

} // namespace qtx
