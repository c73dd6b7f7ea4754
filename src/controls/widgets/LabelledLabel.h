#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace qtx {

// A caption/value row: the caption, then the value taking the rest of the
// width and at most five lines. The row's style (its own style name, or the
// rule "LabelledLabel") names the text styles of both through "lblStyleName"
// and "fieldStyleName". Texts reach the labels at the next commit.
class LabelledLabel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MAX_VALUE_LINES = 5;

    explicit LabelledLabel(QWidget *parent = nullptr);

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    // Overrides one of the row's two text styles, as a style set on the row would.
    void setLblStyleName(const QString &textStyle);
    void setFieldStyleName(const QString &textStyle);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] const QString &fieldTxt() const { return m_fieldTxt; }
    void setFieldTxt(const QString &text);
    [[nodiscard]] bool showBG() const { return m_showBG; }
    void setShowBG(bool show);

    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    [[nodiscard]] QLabel *valueLabel() const { return m_value; }
    [[nodiscard]] QHBoxLayout *rowLayout() const { return m_layout; }
    // Applies pending texts now.
    void validateNow() { m_commit.validateNow(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void commitProperties();
    void applyStyles();

    QHBoxLayout *m_layout = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_value = nullptr;
    QString m_styleName;
    QString m_lblStyle;
    QString m_fieldStyle;
    QString m_lblTxt;
    QString m_fieldTxt;
    bool m_showBG = false;
    CommitScheduler m_commit;
};

} // namespace qtx
