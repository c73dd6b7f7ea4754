#pragma once

#include "controls/widgets/QTXVerticalList.h"

#include <QList>

namespace qtx::test {

// A list's rows as their renderer type, once the list has laid them out.
template <typename R>
QList<R *> rowsOf(QTXVerticalList *list)
{
    list->validateNow();
    QList<R *> rows;
    for (QTXListItemRenderer *row : list->itemRenderers())
        rows << static_cast<R *>(row);
    return rows;
}

} // namespace qtx::test
