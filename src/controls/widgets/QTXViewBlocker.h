#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// A translucent white cover with an optional centred text (a section marked
// N/A). Its owner sizes, places, shows and hides it; it takes the taps meant
// for what lies beneath and reacts to none.
class QTXViewBlocker : public QWidget
{
    Q_OBJECT

public:
    explicit QTXViewBlocker(QWidget *parent = nullptr);

    [[nodiscard]] double bgAlpha() const { return m_bgAlpha; }
    void setBgAlpha(double alpha);
    [[nodiscard]] const QString &blockerText() const { return m_blockerText; }
    void setBlockerText(const QString &text);

    [[nodiscard]] QLabel *textLabel() const { return m_label; }
    void validateNow() { m_commit.validateNow(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void commitProperties();
    void placeLabel();

    double m_bgAlpha = 0.75;
    QString m_blockerText;
    QLabel *m_label = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
