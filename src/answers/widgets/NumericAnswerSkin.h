#pragma once

#include <QWidget>

namespace qtx {

class QTXActionButton;
class QTXFramedTextInput;

// The stepper's look: − button, value field and + button in one row over an
// optional solid background (the style values "backgroundColor" and
// "backgroundAlpha" of the style name, read at every layout pass), the whole
// at half opacity while disabled.
class NumericAnswerSkin : public QWidget
{
    Q_OBJECT

public:
    explicit NumericAnswerSkin(QWidget *parent = nullptr);

    void setStyleName(const QString &name);

    [[nodiscard]] QTXFramedTextInput *txtValue() const { return m_txtValue; }
    [[nodiscard]] QTXActionButton *btnIncrement() const { return m_btnIncrement; }
    [[nodiscard]] QTXActionButton *btnDecrement() const { return m_btnDecrement; }
    [[nodiscard]] QWidget *contentGroup() const { return m_contentGroup; }
    [[nodiscard]] bool isBackgroundShown() const { return m_background.isValid(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void readBackground();

    QString m_styleName;
    QColor m_background;
    QWidget *m_contentGroup = nullptr;
    QTXFramedTextInput *m_txtValue = nullptr;
    QTXActionButton *m_btnIncrement = nullptr;
    QTXActionButton *m_btnDecrement = nullptr;
};

} // namespace qtx
