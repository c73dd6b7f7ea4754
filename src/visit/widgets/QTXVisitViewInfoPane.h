#pragma once

#include "controls/QTXInfoContentVO.h"
#include "visit/widgets/QTXViewVisitInfoLayout.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

namespace qtx {

class Database;
class QTXInfoPane;

// One titled box of the information tab.
struct QTXViewVisitInfoVO {
    QString titleText;
    QTXInfoContentList contentItems;
};

// The information tab's boxes (facility, schedule, contacts, job) for the
// visit's first audit row. The boxes are built in steps so the top of the
// screen is drawn first, and are added in one pass so the screen is laid
// out once with all of them.
class QTXVisitViewInfoPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATA_LOADED{"dataLoaded"};
    static constexpr QLatin1StringView PROGRAM_MANAGER_HIDE{"ViewVisitProgramManager.HIDE"};

    QTXVisitViewInfoPane(Database &database, QWidget *parent = nullptr);

    void setVisitNumber(const QString &visitNumber) { m_visitNumber = visitNumber; }
    void setItemWidth(int width);
    void setScaleFactor(double scale) { m_layout.scaleFactor = scale; }
    // Whether the profile hides both contact boxes.
    void setHideContacts(bool hide) { m_hideContacts = hide; }
    // Each new list starts a new build; the steps of an earlier one are dropped.
    void setInfoData(const QList<QVariantMap> &rows);
    // The delays of the second and third build steps.
    void setStepDelays(int contactsMs, int addMs);

    void updateItemLayout();
    [[nodiscard]] QList<QTXInfoPane *> boxes() const;
    // What the current build collected, in order.
    [[nodiscard]] const QList<QTXViewVisitInfoVO> &descriptions() const { return m_collected; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void collectFirst();
    void collectRest();
    void addBoxes();
    void relayout();

    Database &m_database;
    QString m_visitNumber;
    int m_itemWidth = 300;
    bool m_hideContacts = false;
    QList<QVariantMap> m_rows;
    QList<QTXViewVisitInfoVO> m_collected;
    QList<QPointer<QTXInfoPane>> m_boxes;
    QTXViewVisitInfoLayout m_layout;
    QTimer m_contactsTimer;
    QTimer m_addTimer;
    bool m_announcePending = false;
};

} // namespace qtx
