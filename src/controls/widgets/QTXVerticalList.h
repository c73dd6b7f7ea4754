#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QScrollArea>

class QVBoxLayout;

namespace qtx {

class QTXVerticalScrollBarSkin;

// The list the screens put their rows in: rows of varying height stacked in
// a data group, no horizontal scrolling by default, and the application's
// thin vertical scroll bar. The two scroll switches act at the next commit.
class QTXVerticalList : public QScrollArea
{
    Q_OBJECT

public:
    explicit QTXVerticalList(QWidget *parent = nullptr);

    [[nodiscard]] bool disableVScroll() const { return m_disableV; }
    void setDisableVScroll(bool disable);
    [[nodiscard]] bool disableHScroll() const { return m_disableH; }
    void setDisableHScroll(bool disable);

    // The list owns the rows; they stack in the order added.
    void addRow(QWidget *row);
    void clearRows();
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] QWidget *dataGroup() const { return m_dataGroup; }
    [[nodiscard]] QTXVerticalScrollBarSkin *scrollBarSkin() const { return m_skin; }
    void validateNow() { m_commit.validateNow(); }

private:
    void commitProperties();

    QWidget *m_dataGroup = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QTXVerticalScrollBarSkin *m_skin = nullptr;
    bool m_disableV = false;
    bool m_disableH = false;
    bool m_vPending = false;
    bool m_hPending = false;
    CommitScheduler m_commit;
};

} // namespace qtx
