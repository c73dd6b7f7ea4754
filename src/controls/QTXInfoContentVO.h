#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace qtx {

// One caption/value line of an info pane; either text may be empty.
struct QTXInfoContentVO {
    QString _lblTxt;
    QString _fldTxt;
};

using QTXInfoContentList = QList<QTXInfoContentVO>;

} // namespace qtx

Q_DECLARE_METATYPE(qtx::QTXInfoContentVO)
