#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// A list row whose label wraps over as many lines as it needs. A row first
// measured with a guessed width is measured again at its real width once a
// layout shows the wrapped text needs another height.
class MultiLineLabelItemRenderer : public QWidget
{
    Q_OBJECT

public:
    // The style rule of the row: its text style, paddings and vertical alignment.
    static constexpr QLatin1StringView STYLE_NAME{"MultiLineLabelItemRenderer"};

    explicit MultiLineLabelItemRenderer(int densityClass, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setPadding(int left, int right, int top, int bottom);
    // "top", "bottom" or anything else for the middle.
    void setVerticalAlign(const QString &align);

    [[nodiscard]] int measuringWidth() const { return m_measuringWidth; }
    [[nodiscard]] QSize measure() const;
    [[nodiscard]] QLabel *label() const { return m_label; }
    // Lays the label out in a row of w by h; true when the row needs measuring again.
    bool layoutContents(int w, int h);

    [[nodiscard]] QSize sizeHint() const override { return measure(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int preferredLabelHeight(int width) const;

    QLabel *m_label = nullptr;
    int m_measuringWidth = 320;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
    QString m_align = QStringLiteral("middle");
};

} // namespace qtx
