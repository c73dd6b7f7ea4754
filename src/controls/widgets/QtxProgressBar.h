#pragma once

#include <QProgressBar>
#include <QString>

class QTimer;

namespace qtx {

// The progress bar of the older wait and progress windows: a fixed look of
// its own, setProgress(value, total), and an indeterminate mode in which a
// striped pattern advances 14 pixels and starts again, over and over.
class QtxProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    static constexpr int MOVE_INTERVAL = 14;

    explicit QtxProgressBar(QWidget *parent = nullptr);

    void setProgress(double level, double total);
    [[nodiscard]] double progressLevel() const { return m_level; }
    [[nodiscard]] double progressTotal() const { return m_total; }
    // The share of the track that is filled, 0 to 1; 0 while indeterminate.
    [[nodiscard]] double fillRatio() const;

    [[nodiscard]] bool indeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool on);
    [[nodiscard]] const QString &mode() const { return m_mode; }
    void setMode(const QString &mode) { m_mode = mode; }
    [[nodiscard]] int patternOffset() const { return m_offset; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_level = 0;
    double m_total = 100;
    bool m_indeterminate = false;
    QString m_mode = QStringLiteral("manual");
    int m_offset = 0;
    QTimer *m_timer = nullptr;
};

} // namespace qtx
