/*
 * Turns the first audit row of a visit into titled boxes and flows them over the pane.
 * setInfoData() collects the facility and schedule at once, then two single-shot timers follow
 * each other: the first collects contacts and job, the second creates the widgets. DATA_LOADED
 * goes out on the next turn of the event loop, before any box exists. The visit number and the
 * contacts switch are read in the second step, so they must be set by then.
 */
#include "visit/widgets/QTXVisitViewInfoPane.h"

#include "controls/widgets/QTXInfoPane.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/Placement.h"
#include "visit/VisitDateText.h"

#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

QString value(const QVariantMap &row, const QString &column)
{
    return row.value(column).toString();
}

QString scheduleText(const QVariantMap &row, const QString &column)
{
    // The start decides for both columns: a row without a scheduled start shows no end either,
    // even if the end column holds a value.
    if (row.value(u"SCHDL_START_DATETIME"_s).isNull())
        return {};
    return VisitDateText::fullText(row.value(column).toDateTime());
}

void addWhenPresent(QTXInfoContentList &rows, const QString &caption, const QString &value)
{
    if (!value.isEmpty())
        rows.append({caption, value});
}

QTXViewVisitInfoVO contactBox(
    const QString &subtitleKey, const QString &name, const QString &phone, const QString &email)
{
    QTXViewVisitInfoVO box{text(u"VisitContactInformation"_s) + u"-"_s + text(subtitleKey), {}};
    // The name is added unchecked because collectRest() asks for this box only when there is a
    // name.
    box.contentItems.append({u"Name: "_s, name});
    addWhenPresent(box.contentItems, u"Phone: "_s, phone);
    addWhenPresent(box.contentItems, u"Email: "_s, email);
    return box;
}
} // namespace

QTXVisitViewInfoPane::QTXVisitViewInfoPane(Database &database, QWidget *parent)
    : QWidget(parent)
    , m_database(database)
{
    m_contactsTimer.setSingleShot(true);
    m_contactsTimer.setInterval(100);
    m_addTimer.setSingleShot(true);
    m_addTimer.setInterval(300);
    connect(&m_contactsTimer, &QTimer::timeout, this, [this] {
        collectRest();
        m_addTimer.start();
    });
    connect(&m_addTimer, &QTimer::timeout, this, &QTXVisitViewInfoPane::addBoxes);
}

void QTXVisitViewInfoPane::setStepDelays(int contactsMs, int addMs)
{
    m_contactsTimer.setInterval(contactsMs);
    m_addTimer.setInterval(addMs);
}

void QTXVisitViewInfoPane::setItemWidth(int width)
{
    // Only stored here; boxes already shown move when updateItemLayout() is called.
    m_itemWidth = width;
}

void QTXVisitViewInfoPane::setInfoData(const QList<QVariantMap> &rows)
{
    m_rows = rows;
    m_contactsTimer.stop();
    m_addTimer.stop();
    // The pointers are guarded, so a box already destroyed elsewhere reads as null and deleting it
    // does nothing.
    for (const QPointer<QTXInfoPane> &box : std::as_const(m_boxes))
        delete box.data();
    m_boxes.clear();
    m_collected.clear();
    collectFirst();
    m_contactsTimer.start();
    // Announced at the first layout after the change, before the later boxes come.
    m_announcePending = true;
    // Two calls in one turn of the event loop queue two of these. The first clears the flag and
    // the second finds it false, so listeners hear one announcement.
    QTimer::singleShot(0, this, [this] {
        if (!m_announcePending)
            return;
        m_announcePending = false;
        Event loaded(QString(DATA_LOADED), true, false);
        EventTarget::dispatchEvent(this, loaded);
    });
}

void QTXVisitViewInfoPane::collectFirst()
{
    if (m_rows.isEmpty())
        return;
    const QVariantMap &row = m_rows.constFirst();
    QTXViewVisitInfoVO facility{text(u"VisitFacilityName"_s), {{QString(), value(row, u"CUSTOMER_NAME"_s)}}};
    // Empty address parts add no line, while the customer name above keeps its line even when
    // empty.
    for (const QString &column : {u"ADDRESS_LINE1"_s, u"ADDRESS_LINE2"_s, u"ADDRESS_LINE3"_s, u"CITY"_s,
             u"ABBREV"_s, u"POSTAL_CODE"_s, u"COU_CODE"_s})
        addWhenPresent(facility.contentItems, QString(), value(row, column));
    m_collected.append(facility);
    m_collected.append({text(u"VisitSchedulingInformation"_s),
        {{text(u"VisitStartTime"_s), scheduleText(row, u"SCHDL_START_DATETIME"_s)},
            {text(u"VisitEndTime"_s), scheduleText(row, u"SCHDL_END_DATETIME"_s)}}});
}

void QTXVisitViewInfoPane::collectRest()
{
    if (m_rows.isEmpty())
        return;
    const QVariantMap &row = m_rows.constFirst();
    if (!m_hideContacts) {
        if (!value(row, u"FPM_NAME"_s).isEmpty())
            m_collected.append(contactBox(u"VisitFacilityProgramManager"_s, value(row, u"FPM_NAME"_s),
                value(row, u"FPM_PHONE_NO"_s), value(row, u"FPM_EMAIL"_s)));
        if (!value(row, u"CA_NAME"_s).isEmpty())
            m_collected.append(contactBox(u"VisitFacilityPrimaryContact"_s, value(row, u"CA_NAME"_s),
                value(row, u"CA_PHONE"_s), value(row, u"CA_EMAIL"_s)));
    }
    // KQ_JOB_NO wins over JOB_NO when both are filled. With neither there is no job box, and the
    // audit days are not queried.
    const QString kqJob = value(row, u"KQ_JOB_NO"_s);
    const QString job = value(row, u"JOB_NO"_s);
    if (kqJob.isEmpty() && job.isEmpty())
        return;
    QTXViewVisitInfoVO jobBox{
        text(u"VisitLabelJobInfo"_s), {{text(u"VisitLabelJobNumber"_s), kqJob.isEmpty() ? job : kqJob}}};
    const SqlResult days
        = m_database.executeQuery(AuditMasterSql::AUDIT_DAYS_QUERY, {u":visit_no"_s}, {m_visitNumber});
    // Only the first day row carries the caption: types A and B with 2 and 1 days read "Audit
    // Days: A-2", then "B-1" with no caption.
    for (qsizetype i = 0; i < days.size(); ++i) {
        const SqlRow day = days.at(i);
        jobBox.contentItems.append({i == 0 ? u"Audit Days: "_s : QString(),
            day.text(u"AUDIT_TYPE"_s) + u"-"_s + day.text(u"AUDIT_DAYS"_s)});
    }
    m_collected.append(jobBox);
}

void QTXVisitViewInfoPane::addBoxes()
{
    // Boxes of an earlier pass go first, so a second pass cannot leave duplicates under the new
    // ones.
    for (const QPointer<QTXInfoPane> &box : std::as_const(m_boxes))
        delete box.data();
    m_boxes.clear();
    for (const QTXViewVisitInfoVO &description : std::as_const(m_collected)) {
        if (description.contentItems.isEmpty())
            continue;
        auto *box = new QTXInfoPane(this);
        box->setTitleText(description.titleText);
        box->setContentArray(description.contentItems);
        box->validateNow();
        box->show();
        m_boxes.append(box);
    }
    // Runs even when nothing was collected, which shrinks the pane to its bottom margin.
    relayout();
}

QList<QTXInfoPane *> QTXVisitViewInfoPane::boxes() const
{
    QList<QTXInfoPane *> shown;
    for (const QPointer<QTXInfoPane> &box : m_boxes)
        if (box)
            shown.append(box.data());
    return shown;
}

void QTXVisitViewInfoPane::updateItemLayout()
{
    relayout();
}

void QTXVisitViewInfoPane::relayout()
{
    QList<QSize> sizes;
    const QList<QTXInfoPane *> shown = boxes();
    // A widget without height-for-width answers -1, and then the height of its size hint is used.
    for (QTXInfoPane *box : shown)
        sizes.append(QSize(m_itemWidth,
            box->heightForWidth(m_itemWidth) > 0 ? box->heightForWidth(m_itemWidth)
                                                 : box->sizeHint().height()));
    // One rectangle comes back per size and in the same order, which the index loop below relies
    // on.
    const QList<QRect> placed = m_layout.place(sizes, width());
    for (qsizetype i = 0; i < shown.size(); ++i)
        Placement::setGeometry(shown.at(i), placed.at(i));
    // The boxes are placed by hand, not by a Qt layout, so the scroll area learns the needed
    // height from this minimum.
    setMinimumHeight(m_layout.totalHeight());
    updateGeometry();
}

QSize QTXVisitViewInfoPane::sizeHint() const
{
    return {m_itemWidth, m_layout.totalHeight()};
}

void QTXVisitViewInfoPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // relayout() changes the minimum height and so can cause a resize itself; reacting to width
    // alone keeps that from starting another pass.
    if (event->oldSize().width() != event->size().width())
        relayout();
}

} // namespace qtx

#include "moc_QTXVisitViewInfoPane.cpp"
