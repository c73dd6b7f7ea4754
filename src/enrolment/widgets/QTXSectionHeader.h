#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qtx {

class QTXColouredGroup;

// A caption over a thin grey rule.
class QTXSectionHeader : public QWidget
{
    Q_OBJECT

public:
    explicit QTXSectionHeader(QWidget *parent = nullptr);

    [[nodiscard]] QString lblTxt() const;
    // An empty text leaves the caption as it was.
    void setLblTxt(const QString &text);
    [[nodiscard]] QLabel *label() const { return m_label; }

private:
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_label = nullptr;
    QTXColouredGroup *m_rule = nullptr;
};

} // namespace qtx
