#pragma once

#include "controls/QTXAlertVO.h"
#include "shell/widgets/QTXMobileView.h"

#include <QList>
#include <QTimer>

namespace qtx {

class Database;
class QTXActionBar;
class QTXVerticalList;
class Session;
class ZVAlertDetailRenderer;

// The rows of one alert, opened from home with {alertID, numAlerts}: the
// alert's stored query for the user's language runs once when the screen is
// built, and each row shows its flag icon and caption/value pairs. A tap on
// a row with a target opens that screen with the row's value.
class ZVAlertDetailView : public QTXMobileView
{
    Q_OBJECT

public:
    ZVAlertDetailView(Database &database, Session &session, QWidget *parent = nullptr);

    [[nodiscard]] QTXActionBar *strip() const { return m_strip; }
    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QList<ZVAlertDetailRenderer *> rows() const;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildRows();
    void showRows();
    void afterResize();
    void place();
    void openRow(const QTXAlertVO &row);

    Database &m_database;
    Session &m_session;
    double m_scale = 1;
    QTXActionBar *m_strip = nullptr;
    QTXVerticalList *m_list = nullptr;
    QList<QTXAlertVO> m_built;
    // Rows built but not yet in the list.
    bool m_pending = false;
    // The application's width and orientation the shown rows were sized for.
    int m_shownWidth = 0;
    QString m_shownOrientation;
    QTXAlertVO m_tapped;
    QTimer m_resizeTimer;
};

} // namespace qtx
