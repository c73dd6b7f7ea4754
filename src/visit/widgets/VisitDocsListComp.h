#pragma once

#include "controls/widgets/QTXVerticalList.h"

#include <QVariantList>
#include <QWidget>

namespace qtx {

class LabelledLabel;

// A list of the Related tab: a header over rows that never scroll by
// themselves. The component is as tall as its header and all of its rows
// plus a margin, so the tab's scroller scrolls the whole tab.
class VisitDocsListComp : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] LabelledLabel *hdr() const { return m_hdr; }
    [[nodiscard]] QTXVerticalList *docsList() const { return m_list; }
    [[nodiscard]] const QVariantList &docsData() const { return m_data; }
    // A different collection announces "docsDataChange" and lays the rows out again.
    void setDocsData(const QVariantList &rows);
    // Measures and lays the rows out again, for a new width.
    void relayout();

protected:
    VisitDocsListComp(const QString &header, QTXVerticalList::ItemRendererFactory renderer, QWidget *parent);

private:
    void fitRows();

    LabelledLabel *m_hdr = nullptr;
    QTXVerticalList *m_list = nullptr;
    QVariantList m_data;
};

} // namespace qtx
