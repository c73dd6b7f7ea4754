#pragma once

#include "search/widgets/AuditSearchResultRenderer.h"

class QLabel;

namespace qtx {

// A question hit in the older search box's results, in one line: the name
// of its section, its display id, its text and, only for a question of a
// group, the group's name; the typed text marked in the id and in the text.
// The row is filled with its list's "backgroundColor"; a tap reports the
// question's key.
class QuestionResultRenderer : public AuditSearchResultRenderer
{
    Q_OBJECT

public:
    explicit QuestionResultRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *grpSectionName() const { return m_grpSectionName; }
    [[nodiscard]] QLabel *lblSec() const { return m_lblSec; }
    [[nodiscard]] QLabel *lblNumber() const { return m_lblNumber; }
    [[nodiscard]] QLabel *lblText() const { return m_lblText; }
    [[nodiscard]] QWidget *grpGroupName() const { return m_grpGroupName; }
    [[nodiscard]] QLabel *lblGroup() const { return m_lblGroup; }

protected:
    void dataChanged() override;
    void fillSelection(SearchResultSelectedEvent &event) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitSectionName();

    QWidget *m_grpSectionName = nullptr;
    QLabel *m_lblSec = nullptr;
    QLabel *m_lblNumber = nullptr;
    QLabel *m_lblText = nullptr;
    QWidget *m_grpGroupName = nullptr;
    QLabel *m_lblGroup = nullptr;
};

} // namespace qtx
