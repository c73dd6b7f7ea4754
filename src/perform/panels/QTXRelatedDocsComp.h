#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

namespace qtx {

class Database;
class QTXIconBtn;
class QTXVerticalList;

// The body of the related-documents pop-over: three tab buttons over one
// list. Related shows the audit itself, ARF the ARF reports of its facility,
// Misc the facility's other reports and the attachments of the visit, its
// audit type and its customers. Each tab reads at most once per body (ARF
// again while it has found nothing, alerting each time); nothing opens or
// changes a document.
class QTXRelatedDocsComp : public QWidget
{
    Q_OBJECT

public:
    enum Tab { Related = 0, Arf = 1, Misc = 2 };

    explicit QTXRelatedDocsComp(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] const QString &auditNumber() const { return m_auditNumber; }
    // A new value looks the audit's visit up.
    void setAuditNumber(const QString &auditNumber);
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    [[nodiscard]] int selectedTabIndex() const { return m_selectedTab; }
    void setSelectedTabIndex(int index);

    [[nodiscard]] QTXIconBtn *prBtn() const { return m_tabs.at(Related); }
    [[nodiscard]] QTXIconBtn *arBtn() const { return m_tabs.at(Arf); }
    [[nodiscard]] QTXIconBtn *mrBtn() const { return m_tabs.at(Misc); }
    [[nodiscard]] QTXVerticalList *docsList() const { return m_list; }
    [[nodiscard]] int reads(Tab tab) const { return m_reads.at(tab); }

    // Drops the cached rows and empties the list; safe to repeat.
    void destroy();
    void validateNow() { m_commit.validateNow(); }

private:
    void commitProperties();
    void selectTab(int index);
    [[nodiscard]] QList<QVariantMap> rowsOf(Tab tab);

    Database &m_db;
    QString m_auditNumber;
    QString m_visitNumber;
    int m_selectedTab = Related;
    int m_shownTab = -1;
    QVariant m_facilityCode;
    QList<QList<QVariantMap>> m_rows{{}, {}, {}};
    QList<bool> m_loaded{false, false, false};
    QList<int> m_reads{0, 0, 0};
    QList<QTXIconBtn *> m_tabs;
    QTXVerticalList *m_list = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
