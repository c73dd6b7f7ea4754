#pragma once

#include "controls/QTXInfoContentVO.h"
#include "platform/ui/CommitScheduler.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace qtx {

class LabelledLabel;

// A bordered panel: a blue title header over one caption/value row per
// content entry, 10 × scale apart.
class QTXInfoPane : public QWidget
{
    Q_OBJECT

public:
    explicit QTXInfoPane(QWidget *parent = nullptr);

    [[nodiscard]] const QString &titleText() const { return m_titleText; }
    void setTitleText(const QString &text);
    [[nodiscard]] const QTXInfoContentList &contentArray() const { return m_content; }
    // An equal list counts as no change and rebuilds nothing.
    void setContentArray(const QTXInfoContentList &content);

    // The style values "grFillColor" and "brFillColor" set on this pane.
    void setFillColor(const QColor &colour);
    void setBorderColor(const QColor &colour);

    [[nodiscard]] LabelledLabel *header() const { return m_header; }
    [[nodiscard]] QList<LabelledLabel *> rows() const { return m_rows; }
    [[nodiscard]] double scaleFactor() const { return m_scale; }
    void validateNow() { m_commit.validateNow(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void commitProperties();

    QVBoxLayout *m_layout = nullptr;
    LabelledLabel *m_header = nullptr;
    QList<LabelledLabel *> m_rows;
    QString m_titleText;
    QTXInfoContentList m_content;
    QColor m_fill{0xFFFFFF};
    QColor m_border{0xFFFFFF};
    double m_scale = 1;
    double m_borderWidth = 1;
    bool m_titleDirty = false;
    bool m_contentDirty = false;
    CommitScheduler m_commit;
};

} // namespace qtx
