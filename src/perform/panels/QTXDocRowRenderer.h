#pragma once

#include "controls/widgets/QTXListItemRenderer.h"

#include <QList>

class QGridLayout;
class QLabel;

namespace qtx {

// The rows of the related-documents lists: a wrapping label line, then
// caption and value pairs, on white or light grey by position. The texts can
// be selected; a tap does nothing. Each kind of row says what its lines are.
class QTXDocRowRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QRgb ODD_ROW = 0xF1F1F1;

    explicit QTXDocRowRenderer(int pairs, bool wrapLabel, QWidget *parent = nullptr);

    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QString captionText(int pair) const;
    [[nodiscard]] QString valueText(int pair) const;
    // The row's texts line by line (the whole label, also where it is shown cut).
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    struct Texts {
        QString label;
        QList<std::pair<QString, QString>> pairs;
    };
    [[nodiscard]] virtual Texts textsOf(const QVariantMap &row) const = 0;
    [[nodiscard]] static QString value(const QVariantMap &row, const QString &key)
    {
        return row.value(key).toString();
    }
    void dataChanged() override;
    void itemIndexChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitLabel();

    QLabel *m_label = nullptr;
    // The label's whole text; a label kept to one line shows it cut to fit.
    QString m_labelText;
    bool m_wrapLabel = true;
    QList<std::pair<QLabel *, QLabel *>> m_pairs;
    QGridLayout *m_grid = nullptr;
};

} // namespace qtx
