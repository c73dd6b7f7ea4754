#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

namespace qtx {

class PerformVisitListRenderer;
class QTXVerticalList;

// The body of the Audits tab: one row per audit of the visit. A new list of
// audits becomes the rows at the next commit, after which the body announces,
// bubbling, "dataLoaded".
class QTXAuditsListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATA_LOADED{"dataLoaded"};

    explicit QTXAuditsListView(QWidget *parent = nullptr);

    [[nodiscard]] const QList<QVariantMap> &auditsData() const { return m_audits; }
    void setAuditsData(const QList<QVariantMap> &audits);
    // Lays every row out again, for the button width of a turned device.
    void updateItemLayout();

    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    [[nodiscard]] QList<PerformVisitListRenderer *> rows() const;
    void validateNow() { m_commit.validateNow(); }

private:
    void commitProperties();

    QList<QVariantMap> m_audits;
    bool m_auditsSet = false;
    bool m_auditsDirty = false;
    QTXVerticalList *m_list = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
