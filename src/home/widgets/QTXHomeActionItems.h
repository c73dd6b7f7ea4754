#pragma once

#include "controls/widgets/TileGroup.h"

#include <QVariant>

namespace qtx {

// The four tiles of the home screen: synchronise, search, calendar and
// settings, flowed into rows by the home layout. A tap asks the application
// for the tile's screen; the synchronise tile hands that screen viewData.
class QTXHomeActionItems : public TileGroup
{
    Q_OBJECT

public:
    explicit QTXHomeActionItems(QWidget *parent = nullptr);

    [[nodiscard]] const QVariant &viewData() const { return m_viewData; }
    void setViewData(const QVariant &data);

Q_SIGNALS:
    void viewDataChange();

private:
    void navigateTo(const QString &screen, const QVariant &data);

    QVariant m_viewData;
};

} // namespace qtx
