#pragma once

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXVerticalList.h"
#include "search/panels/SearchRenderer.h"

#include <QLabel>
#include <QStringList>

// What the in-audit search panel shows, read from its widgets.
namespace qtx::test {

// The texts of a list's rows, once the list has laid them out.
inline QStringList searchRowTexts(QTXVerticalList *list)
{
    QStringList texts;
    if (!list)
        return texts;
    list->validateNow();
    for (QTXListItemRenderer *row : list->itemRenderers())
        texts << static_cast<SearchRenderer *>(row)->text();
    return texts;
}

inline QString headerCaption(LabelledLabel *header)
{
    if (!header)
        return {};
    header->validateNow();
    return header->captionLabel()->text();
}

} // namespace qtx::test
