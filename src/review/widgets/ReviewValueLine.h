#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// The label/value pairs under a review row's title, left to right with one
// spacing between each label and value. A pair that no longer fits the
// row's width moves to a line of its own, so a phone shows every figure
// instead of cutting the last ones off.
class ReviewValueLine : public QWidget
{
    Q_OBJECT

public:
    ReviewValueLine(
        const QStringList &labels, const QString &textStyle, int spacing, QWidget *parent = nullptr);

    void setValues(const QStringList &values);
    [[nodiscard]] QStringList values() const;
    // "Label: value" for each pair, as a person reads the line.
    [[nodiscard]] QStringList pairTexts() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the pairs for the width and returns the height they take.
    int flow(int width, bool move) const;

    QList<QLabel *> m_labels;
    QList<QLabel *> m_values;
    int m_spacing = 10;
};

// A figure as the review rows show it: missing, empty and zero values show
// nothing, numbers in plain decimal form.
[[nodiscard]] QString reviewFigureText(const QVariant &value);

} // namespace qtx
