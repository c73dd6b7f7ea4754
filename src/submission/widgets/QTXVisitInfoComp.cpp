/*
 * Shows a visit's details for editing and writes the edits back in one transaction. load fills the
 * fields from a VisitInfoRecord and gives the same values to the change rules, which then judge
 * each input event and decide whether the tab counts as changed. save works only on a changed tab
 * with no save under way, and returns once the transaction is queued. The result arrives later
 * through the queue's completion event, which releases the next save.
 */
#include "submission/widgets/QTXVisitInfoComp.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/Clock.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "submission/ColumnLength.h"
#include "submission/VisitTimesStatements.h"
#include "visit/VisitTabEvents.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.QTXVisitInfoComp"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Turns the picker's invalid date into an empty optional, so that an unset time reaches the order
// check and the edits as no value instead of as a date.
std::optional<QDateTime> picked(const QTXActualTimeComp *picker)
{
    return picker->selecetdDate().isValid() ? std::optional<QDateTime>(picker->selecetdDate()) : std::nullopt;
}

constexpr double FIELD_SHARE = 0.8;
// Narrower, a picker cuts its date and time texts.
constexpr int PICKER_WIDTH = 240;
} // namespace

QTXVisitInfoComp::QTXVisitInfoComp(Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : VisitTabBody(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
    , m_queue(new DatabaseTransactionManager(&db, true, this))
{
    setObjectName(u"visitInfoComp"_s);
    const double scale = StyleRegistry::instance().scaleFactor();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    outer->addWidget(m_scroll);
    // Created without a parent because setWidget hands it to the scroll area, which then owns and
    // deletes it.
    m_column = new QWidget;
    m_scroll->setWidget(m_column);
    auto *column = new QVBoxLayout(m_column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    column->setSpacing(int(40 * scale));
    column->setContentsMargins(0, int(20 * scale), 0, int(20 * scale));

    const auto textField = [&](const QString &key, const QString &name) {
        auto *field = new QTXFormTiLabelled(m_column);
        field->setObjectName(name);
        field->setLblTxt(text(key));
        field->setPrompt(text(key));
        field->setRequired(false);
        field->setIsErrorLblIncluded(false);
        field->setMinimumHeight(int(60 * scale));
        return field;
    };
    m_contact = textField(u"SubmissionAuditContact"_s, u"txtAuditContact"_s);
    // The limit is looked up by table and column name, here and for the hours and directions
    // below, so no length is fixed in this class.
    m_contact->setMaxChar(ColumnLength::declared(db, u"nv_audit_perform"_s, u"FAC_AUDIT_CONTACT_NAME"_s));
    column->addWidget(m_contact, 0, Qt::AlignHCenter);

    m_timesRow = new QWidget(m_column);
    auto *times = new QBoxLayout(QBoxLayout::LeftToRight, m_timesRow);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(int(20 * scale));
    const auto picker = [&](const QString &title, const QString &date, const QString &name) {
        auto *comp = new QTXActualTimeComp(m_timesRow, clock);
        comp->setObjectName(name);
        comp->setMinuteStepSize(5);
        comp->setTitleLabel(text(title));
        comp->setTimeLabel(text(title));
        comp->setDateLabel(text(date));
        times->addWidget(comp, 1);
        return comp;
    };
    m_start = picker(u"SubmissionStartTime"_s, u"SubmissionStartDate"_s, u"startTime"_s);
    m_end = picker(u"SubmissionEndTime"_s, u"SubmissionEndDate"_s, u"endTime"_s);
    column->addWidget(m_timesRow, 0, Qt::AlignHCenter);

    const auto readOnly = [&](const QString &key, const QString &name) {
        auto *label = new LabelledLabel(m_column);
        label->setObjectName(name);
        label->setStyleName(u"visitLabelledLabel"_s);
        label->setLblTxt(text(key));
        column->addWidget(label, 0, Qt::AlignHCenter);
        return label;
    };
    m_address = readOnly(u"SubmissionFacilityAddress"_s, u"lblFacilityAddress"_s);
    m_store = readOnly(u"SubmissionStoreNumber"_s, u"lblStoreNumber"_s);
    // A full address is five parts, each on its line; the row's usual cap would cut the last.
    m_address->valueLabel()->setMaximumHeight(QWIDGETSIZE_MAX);

    m_hours = new QTXFormTALabelled(m_column);
    m_hours->setObjectName(u"txtHours"_s);
    m_hours->setLblTxt(text(u"SubmissionHoursAndClosing"_s));
    m_hours->setRequired(false);
    m_hours->setMaxChar(ColumnLength::declared(db, u"nv_facility"_s, u"HOURS_AND_CLOSING"_s));
    column->addWidget(m_hours, 0, Qt::AlignHCenter);

    m_directions = textField(u"SubmissionDirections"_s, u"txtDirections"_s);
    m_directions->setMaxChar(ColumnLength::declared(db, u"nv_facility"_s, u"DIRECTIONS"_s));
    column->addWidget(m_directions, 0, Qt::AlignHCenter);

    listenToText(m_contact, VisitInfoChangeRules::Field::Contact);
    listenToText(m_hours, VisitInfoChangeRules::Field::Hours);
    listenToText(m_directions, VisitInfoChangeRules::Field::Directions);
    for (QTXActualTimeComp *comp : {m_start, m_end}) {
        // Both pickers share this handler; the comparison with m_start tells the rules which of
        // the two times moved.
        EventTarget::addEventListener(
            comp, QString(QTXActualTimeComp::CHANGE_DATE), this, [this, comp](Event &) {
                if (m_rules.dateChanged(comp == m_start, comp->selecetdDate()))
                    changed();
            });
    }
    // Sets the widths once before any resize arrives. It reaches into every field and the row of
    // pickers, so it has to follow their creation.
    place();
}

// The field and its enum value must match: Hours is cast to QTXFormTALabelled and the other values
// to QTXFormTiLabelled. The casts are static, so a wrong pairing would not be caught.
void QTXVisitInfoComp::listenToText(QWidget *field, VisitInfoChangeRules::Field which)
{
    EventTarget::addEventListener(
        field, QString(FormTextItem::INPUT_CHANGE), this, [this, field, which](Event &) {
            const QString current = which == VisitInfoChangeRules::Field::Hours
                ? static_cast<QTXFormTALabelled *>(field)->text()
                : static_cast<QTXFormTiLabelled *>(field)->text();
            // Set whatever the rules decide, because save uses it to tell an empty text from no
            // value. A contact loaded as null, typed and then deleted is saved as empty text; one
            // left untouched is saved as an invalid QVariant.
            if (which == VisitInfoChangeRules::Field::Contact)
                m_contactEdited = true;
            if (m_rules.textEdited(which, current))
                changed();
        });
}

// Reached only when the rules report a real change, so an input event alone does not make the tab
// savable.
void QTXVisitInfoComp::changed()
{
    isDataEdited = true;
    setHasDataChanged(true);
}

// The order matters: the rules get the loaded values before the fields are filled, the changed
// flag is cleared after the filling, and loadEnded comes last. Events raised by the setters are
// thus not left standing as edits by the user.
void QTXVisitInfoComp::load()
{
    m_loaded = VisitInfoRecord::load(m_db, visitNumber());
    const QTXVisitInfoVO &info = m_loaded.info;
    m_rules.setLoaded(
        info.auditContact, info.hours, info.directions, m_loaded.scheduledStart, m_loaded.scheduledEnd);
    m_contact->setText(info.auditContact);
    // A missing time goes in as an invalid QDateTime, the same form that picked() reads as no
    // value.
    m_start->setSelecetdDate(m_loaded.scheduledStart.value_or(QDateTime()));
    m_end->setSelecetdDate(m_loaded.scheduledEnd.value_or(QDateTime()));
    // The row shows at most five lines; the break after the last part would be a sixth, and shows nothing.
    QString address = VisitInfoRecord::addressText(info);
    // The closing break is two characters long. An empty address stays empty, since chop on a
    // shorter string just clears it.
    address.chop(2);
    m_address->setFieldTxt(address);
    m_hours->setText(info.hours);
    m_store->setFieldTxt(info.storeNo);
    m_directions->setText(info.directions);
    // The inputs hold the loaded texts before anyone can type into them.
    for (FormTextItem *field : std::initializer_list<FormTextItem *>{m_contact, m_hours, m_directions})
        field->validateNow();
    setHasDataChanged(false);
    // The announcement of the load follows; the tab edits from here on.
    m_rules.loadEnded();
}

// True means the transaction was queued, not that it was written; the announcement made on
// completion tells that.
bool QTXVisitInfoComp::save()
{
    // Refuses while an earlier save is still running, during the initial load, and when nothing
    // has changed.
    if (m_saving || m_rules.isInitialLoad() || !hasDataChanged())
        return false;
    const std::optional<QDateTime> start = picked(m_start);
    const std::optional<QDateTime> end = picked(m_end);
    if (VisitTimesStatements::isStartAfterEnd(start, end)) {
        // No transaction follows on this path, so no completion will come; a busy overlay already
        // showing is taken down before the alert appears.
        BusyIndicatorManager::hideBusyIndic();
        AlertEvent alert(
            QString(AlertEvent::SHOW_ALERT), {.title = u"Error"_s, .message = QString(START_AFTER_END)});
        EventTarget::dispatchEvent(this, alert);
        return false;
    }
    VisitInfoRecord::Edits edits;
    // A contact loaded empty and never typed into stays without a value.
    edits.contact
        = m_contactEdited || !m_loaded.info.auditContact.isNull() ? QVariant(m_contact->text()) : QVariant();
    edits.start = start;
    edits.end = end;
    edits.hours = m_hours->text();
    edits.directions = m_directions->text();
    // Built from the record as loaded together with the edits, and stamped with the injected
    // clock's time instead of the system's.
    const Transaction transaction = m_loaded.saveTransaction(visitNumber(), edits, m_userName, m_clock.now());
    // The flag is set and the listener attached before the transaction is added, so a completion
    // can't arrive unheard, however quickly it comes.
    m_saving = true;
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) {
            // Each save attaches its own listener. Left in place, this one would answer the next
            // save too, and that outcome would be announced twice.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            m_saving = false;
            // After a failure the tab still counts as changed, so the same edits can be saved
            // again; only success clears the flag.
            if (done.errorEncountered()) {
                log().error(u"saveVisitInfo:{0} {1}"_s, visitNumber(), done.errorMessage());
                announce(QString(VisitTabEvents::SAVE_ERROR));
                return;
            }
            announce(QString(VisitTabEvents::SAVE_SUCCESSFUL));
            setHasDataChanged(false);
        });
    m_queue->addTransaction(transaction);
    return true;
}

void QTXVisitInfoComp::saveVisitInfo()
{
    (void)save();
}

void QTXVisitInfoComp::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first; the fields are then fitted to the new width.
    VisitTabBody::resizeEvent(event);
    place();
}

void QTXVisitInfoComp::place()
{
    // The fields take a fixed share of the tab's width: at 1000 pixels each is 800 wide, and the
    // column centres them.
    const int share = int(width() * FIELD_SHARE);
    for (QWidget *field :
        std::initializer_list<QWidget *>{m_contact, m_timesRow, m_address, m_store, m_hours, m_directions})
        field->setFixedWidth(share);
    // Side by side where both pickers fit, else one above the other.
    auto *times = static_cast<QBoxLayout *>(m_timesRow->layout());
    // At scale 1 the pickers need 2 * 240 + 20 = 500 pixels. A tab 700 wide gives a share of 560,
    // so they stand side by side; one 600 wide gives 480, so they are stacked.
    const int both = int(2 * PICKER_WIDTH * StyleRegistry::instance().scaleFactor()) + times->spacing();
    times->setDirection(share >= both ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace qtx

#include "moc_QTXVisitInfoComp.cpp"
