#pragma once

#include "home/QTXHomeAlertVO.h"
#include "shell/widgets/QTXMobileView.h"

#include <QList>

namespace qtx {

class Database;
class LabelledLabel;
class QTXActionBar;
class QTXHomeActionItems;
class QTXHomeAlertRenderer;
class QTXVerticalList;
class Session;

// The auditor's starting screen: the four tiles, then the "Alerts" header
// and the alerts of the user's language that find rows, each with its
// count. The alerts are counted afresh whenever the screen is built; a tap
// on one opens its rows.
class QTXHomeView : public QTXMobileView
{
    Q_OBJECT

public:
    QTXHomeView(Database &database, Session &session, QWidget *parent = nullptr);

    [[nodiscard]] QTXHomeActionItems *actionItems() const { return m_items; }
    [[nodiscard]] LabelledLabel *alertsHeader() const { return m_header; }
    [[nodiscard]] QTXVerticalList *alertList() const { return m_list; }
    [[nodiscard]] QList<QTXHomeAlertRenderer *> alertRows() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onLayoutComplete();
    void placeParts();
    void relayTiles();
    void loadAlerts();
    void openAlert(const QTXHomeAlertVO &alert);

    Database &m_database;
    Session &m_session;
    double m_scale = 1;
    QTXActionBar *m_strip = nullptr;
    QTXHomeActionItems *m_items = nullptr;
    LabelledLabel *m_header = nullptr;
    QTXVerticalList *m_list = nullptr;
    bool m_alertsLoaded = false;
    QVariantMap m_tapped;
};

} // namespace qtx
