#pragma once

#include "controls/QTXAlertVO.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace qtx {

class Database;

// The rows of one alert: its definition for the user's language (or for every
// language), its shown columns in caption order, and its stored query run as
// one read-only statement. Nothing when any of them is missing or fails.
class AlertDetailQuery
{
public:
    static constexpr QLatin1StringView DEFINITION_SQL{
        "SELECT sql_select,sql_where FROM nv_alert_master_vw WHERE alert_id = :id AND (locale = "
        ":language OR locale IS NULL)"};
    static constexpr QLatin1StringView COLUMNS_SQL{
        "SELECT col_name,col_disp_label,col_wrap_flg,col_disp_size FROM nv_alert_columns WHERE alert_id "
        "= :id ORDER BY COL_DISP_LABEL ASC"};

    explicit AlertDetailQuery(Database &database);

    [[nodiscard]] QList<QTXAlertVO> rows(const QString &alertId, const QString &language) const;

private:
    Database &m_database;
};

} // namespace qtx
