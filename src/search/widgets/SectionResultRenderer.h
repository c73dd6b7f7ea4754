#pragma once

#include "search/widgets/AuditSearchResultRenderer.h"

class QLabel;

namespace qtx {

// A section hit in the older search box's results: the section's name, the
// typed text marked in it, the name again as the tooltip. The row draws no
// background of its own; a tap reports the section's key and name.
class SectionResultRenderer : public AuditSearchResultRenderer
{
    Q_OBJECT

public:
    explicit SectionResultRenderer(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *lblText() const { return m_lblText; }

protected:
    void dataChanged() override;
    void fillSelection(SearchResultSelectedEvent &event) const override;

private:
    QLabel *m_lblText = nullptr;
};

} // namespace qtx
