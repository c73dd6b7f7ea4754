#pragma once

#include <QString>

namespace qtx {

// One caption/value pair of a listed query row.
struct AlertDetailVO {
    QString lblTxt;
    QString fieldTxt;

    friend bool operator==(const AlertDetailVO &, const AlertDetailVO &) = default;
};

} // namespace qtx
