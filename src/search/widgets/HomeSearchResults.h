#pragma once

#include "controls/AlertRows.h"
#include "controls/QTXAlertVO.h"

#include <QList>

namespace qtx {

class SqlResult;

// The result rows of the home search: the fourteen wanted columns in their
// order with their captions, read anew at each search so that the language
// and the profile's wording apply, and the rows built from a result with the
// flag order of the search.
class HomeSearchResults
{
public:
    HomeSearchResults() = delete;

    [[nodiscard]] static QList<AlertRows::ColumnCaption> captions();
    [[nodiscard]] static QList<QTXAlertVO> rows(const SqlResult &result);
};

} // namespace qtx
