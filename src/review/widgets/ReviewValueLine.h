#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// The spacings of the review's list rows at the current scale.
struct ReviewRowSpacing {
    int outer = 10;
    int inner = 8;
    int left = 12;

    [[nodiscard]] static ReviewRowSpacing current();
};

// The height a plain-text label wrapping at the width needs, measured as the
// label measures itself, without asking a label.
[[nodiscard]] int reviewWrappedHeight(const QFont &font, const QString &text, int width);

// The label/value pairs under a review row's title, left to right with one
// spacing between pairs. A pair that no longer fits the row's width moves to
// a line of its own, and a value longer than a whole line wraps beside its
// label, so a phone shows every figure instead of cutting the last ones off.
// It is measured from its texts alone, since a list measures every row of a
// long tab through one row.
class ReviewValueLine : public QWidget
{
    Q_OBJECT

public:
    ReviewValueLine(
        const QStringList &labels, const QString &textStyle, int spacing, QWidget *parent = nullptr);

    void setValues(const QStringList &values);
    [[nodiscard]] const QStringList &values() const { return m_texts; }
    // "Label: value" for each pair, as a person reads the line.
    [[nodiscard]] QStringList pairTexts() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Places the pairs for the width (or only measures them) and gives the height they take.
    int flow(int width, bool move) const;

    QList<QLabel *> m_labels;
    QList<QLabel *> m_values;
    QList<int> m_labelWidths;
    QStringList m_texts;
    QFont m_font;
    int m_lineHeight = 0;
    int m_spacing = 10;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

// A figure as the review rows show it: missing, empty and zero values show
// nothing, numbers in plain decimal form.
[[nodiscard]] QString reviewFigureText(const QVariant &value);

} // namespace qtx
