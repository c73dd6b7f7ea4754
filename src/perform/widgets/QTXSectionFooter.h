#pragma once

#include "perform/widgets/QTXAuditFooter.h"

#include <optional>

class QHBoxLayout;
class QLabel;

namespace qtx {

// The section list's footer: in one centred line the totals caption, the
// completed count and the questions count, each number shown once it is set
// (0 included) and nothing for a number never set.
class QTXSectionFooter : public QTXAuditFooter
{
    Q_OBJECT

public:
    explicit QTXSectionFooter(QWidget *parent = nullptr);

    void setTotCount(int count);
    void setCompletedCount(int count);
    void setQuesTotalCount(int count);
    [[nodiscard]] std::optional<int> totCount() const { return m_tot; }
    [[nodiscard]] std::optional<int> completedCount() const { return m_completed; }
    [[nodiscard]] std::optional<int> quesTotalCount() const { return m_quesTotal; }

    // The text styles of the three captions and of the three numbers.
    void setLblStyleName(const QString &style);
    void setCountStyleName(const QString &style);

    // The line as a person reads it.
    [[nodiscard]] QString shownText() const;

private:
    static void show(QLabel *label, const std::optional<int> &count);

    QLabel *m_totLabel = nullptr;
    QLabel *m_totValue = nullptr;
    QLabel *m_completedLabel = nullptr;
    QLabel *m_completedValue = nullptr;
    QLabel *m_quesLabel = nullptr;
    QLabel *m_quesValue = nullptr;
    std::optional<int> m_tot;
    std::optional<int> m_completed;
    std::optional<int> m_quesTotal;
};

} // namespace qtx
