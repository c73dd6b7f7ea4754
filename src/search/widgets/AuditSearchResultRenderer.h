#pragma once

#include "controls/widgets/QTXListItemRenderer.h"
#include "search/AuditSearchResult.h"

namespace qtx {

class QTXVerticalList;
class SearchResultSelectedEvent;

// What the rows of the older search box's results share: one line of the
// full width, 30 high at the density's scale, drawn from the hit alone, and
// a tap that tells the row's list which hit was chosen. A row without a key,
// or in a list nobody listens to, reports nothing.
class AuditSearchResultRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr int ROW_HEIGHT = 30;

    [[nodiscard]] AuditSearchResult hit() const { return data().value<AuditSearchResult>(); }
    // The key of the hit shown, empty before the first.
    [[nodiscard]] const QString &seq() const { return m_seq; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    explicit AuditSearchResultRenderer(QWidget *parent = nullptr);

    // The list the row lies in, if any.
    [[nodiscard]] QTXVerticalList *dataGroup() const;
    // The report of a tap on this row.
    virtual void fillSelection(SearchResultSelectedEvent &event) const = 0;
    void setSeq(const QString &seq) { m_seq = seq; }
    [[nodiscard]] double scale() const { return m_scale; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_seq;
    double m_scale = 1;
    bool m_pressed = false;
};

} // namespace qtx
