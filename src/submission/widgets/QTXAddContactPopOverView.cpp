/*
 * Builds a form for one contact, fills it from a stored row if one is given, and writes it back as
 * a single insert or update. The setters for title, salutations and contact keep their values and
 * ask for a commit; commitProperties() later moves them into the widgets. A map from column name
 * to text field ties the form to the table: addField() fills it, preload() reads stored values
 * through it and save() collects the texts from it. save() queues one transaction, and its
 * completion event decides whether the panel asks to be closed or shows the error and stays open.
 */
#include "submission/widgets/QTXAddContactPopOverView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MobileCheckBox.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXColouredHGroup.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "database/AuditKeys.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/AlertEvent.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "submission/ColumnLength.h"
#include "submission/ContactBinder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.submission.QTXAddContactPopOverView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// The order here is the order of the rows on the form. These rows are shown and hidden together.
const QStringList ADDRESS_COLUMNS{
    u"ADDRESS_LINE1"_s, u"ADDRESS_LINE2"_s, u"ADDRESS_LINE3"_s, u"CITY"_s, u"POSTAL_CODE"_s};
} // namespace

QTXAddContactPopOverView::QTXAddContactPopOverView(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
    , m_clock(clock)
    , m_userName(userName)
    , m_titleTxt(text(u"SubmissionAddContactTitle"_s))
    , m_menuHost(new MobileMenuHost(this))
    , m_queue(new DatabaseTransactionManager(&db, true, this))
    , m_commit(this, [this] { commitProperties(); })
{
    setObjectName(u"addContactPopOver"_s);
    const double scale = StyleRegistry::instance().scaleFactor();
    // Sizes are given for a scale of 1 and rounded after scaling, so 44 becomes 66 at 1.5.
    const auto scaled = [scale](double size) { return qRound(size * scale); };

    auto *bar = new QTXColouredHGroup(this);
    bar->setObjectName(u"contactBar"_s);
    bar->contentLayout()->setContentsMargins(scaled(10), 0, scaled(10), 0);
    bar->contentLayout()->addStretch(1);
    m_save = new QTXIconBtn(bar);
    m_save->setObjectName(u"saveContact"_s);
    m_save->setStyleName(u"saveBtn"_s);
    m_save->setShowIcon(true);
    m_save->setShowLabel(false);
    m_save->setFixedSize(scaled(44), scaled(44));
    bar->contentLayout()->addWidget(m_save, 0, Qt::AlignVCenter);
    m_bar = bar;
    connect(m_save, &QTXIconBtn::tapped, this, &QTXAddContactPopOverView::save);

    // The bar and the scroll area are in no layout; resizeEvent() gives both their places.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Made without a parent because setWidget() below makes the scroll area its owner.
    m_form = new QWidget;
    m_form->setObjectName(u"contactForm"_s);
    m_scroll->setWidget(m_form);
    // White under the form too, as the whole panel is.
    for (QWidget *layer : std::initializer_list<QWidget *>{m_scroll, m_scroll->viewport(), m_form}) {
        QPalette white = layer->palette();
        white.setColor(QPalette::Window, Qt::white);
        layer->setPalette(white);
        layer->setAutoFillBackground(true);
    }
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(scaled(40), scaled(10), scaled(40), scaled(20));
    column->setSpacing(scaled(60));

    m_title = new LabelledLabel(m_form);
    m_title->setObjectName(u"contactTitle"_s);
    m_title->setStyleName(u"white16LabelledLbl"_s);
    m_title->setShowBG(true);
    m_title->setFixedHeight(scaled(50));
    m_title->setLblTxt(m_titleTxt);
    // The title alone, centred on its band.
    m_title->captionLabel()->setAlignment(Qt::AlignCenter);
    m_title->captionLabel()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_title->valueLabel()->hide();
    column->addWidget(m_title);
    // The column puts 60 between its items, too much below the title. At a scale of 1 this adds a
    // spacer of 15 - 60 = -45, which brings the gap down to 15.
    column->addSpacing(scaled(15) - column->spacing());

    m_salutation = new QTXLabelledMobileDropDown(m_form);
    m_salutation->setObjectName(u"salutation"_s);
    m_salutation->setLblTxt(text(u"SubmissionSalutation"_s));
    m_salutation->setLabelField(u"label"_s);
    m_salutation->setPrompt(text(u"SubmissionSelect"_s));
    m_salutation->setFixedWidth(scaled(292));
    // The 42 is for the control alone; the room its caption needs comes on top.
    m_salutation->setMinimumHeight(scaled(42) + m_salutation->captionRoom());
    column->addWidget(m_salutation);

    // Puts a field on a line of its own, with a plus button at its right if the caller passes a
    // place to store one. The line is returned so that field and button can be hidden and shown as
    // one.
    const auto row = [&](QTXFormTiLabelled *field, QTXIconBtn **plus, const QString &name) {
        auto *line = new QWidget(m_form);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        field->setParent(line);
        layout->addWidget(field, 1);
        if (plus) {
            *plus = new QTXIconBtn(line);
            (*plus)->setObjectName(name);
            (*plus)->setStyleName(u"addItemBtn"_s);
            (*plus)->setShowIcon(true);
            (*plus)->setShowLabel(false);
            (*plus)->setFixedSize(scaled(44), scaled(44));
            layout->addWidget(*plus, 0, Qt::AlignBottom);
        }
        column->addWidget(line);
        return line;
    };
    // The order of this list is the order on the form. It can't be taken from m_fields later,
    // since a hash keeps no order.
    for (const auto &[columnName, key] :
        std::initializer_list<std::pair<QString, QString>>{{u"FIRST_NAME"_s, u"SubmissionFirstName"_s},
            {u"LAST_NAME"_s, u"SubmissionLastName"_s}, {u"JOB_TITLE"_s, u"SubmissionJobTitle"_s},
            {u"EMAIL_ADDRESS"_s, u"SubmissionEmail"_s}, {u"FAX"_s, u"SubmissionFax"_s}})
        column->addWidget(addField(columnName, key));
    // This marks the field on the form; the check that stops a save without a last name is in
    // save().
    m_fields.value(u"LAST_NAME"_s)->setRequired(true);
    row(addField(u"PRIM_PH"_s, u"SubmissionPhone"_s), &m_addPhone, u"addPhone"_s);
    m_alternateRow
        = row(addField(u"ALT_PH1"_s, u"SubmissionAlternatePhone"_s), &m_addAlternate, u"addAlternatePhone"_s);
    m_secondAlternateRow = row(addField(u"ALT_PH2"_s, u"SubmissionAlternatePhone2"_s), nullptr, {});
    // Hidden fields stay in m_fields, so preload() and save() handle them like the visible ones.
    m_alternateRow->hide();
    m_secondAlternateRow->hide();
    // The phone rows open one after the other: this button reveals the first alternate, whose own
    // button reveals the second. Each button hides itself once used, and nothing here closes a row
    // again.
    connect(m_addPhone, &QTXIconBtn::tapped, this, [this] {
        m_alternateRow->show();
        m_addPhone->hide();
    });
    connect(m_addAlternate, &QTXIconBtn::tapped, this, [this] {
        m_secondAlternateRow->show();
        m_addAlternate->hide();
    });

    m_sameAddress = new MobileCheckBox(m_form);
    m_sameAddress->setObjectName(u"useFacilityAddress"_s);
    m_sameAddress->setChkTxt(text(u"SubmissionUseFacilityAddress"_s));
    column->addWidget(m_sameAddress);
    // The address is typed in only when the facility's own is not used, so a ticked box hides the
    // rows and an unticked one shows them.
    EventTarget::addEventListener(m_sameAddress, QString(MobileCheckBox::SELECTION_CHANGE), this,
        [this](Event &) { showAddress(!m_sameAddress->selected()); });

    for (const QString &columnName : ADDRESS_COLUMNS) {
        static const QHash<QString, QString> keys{{u"ADDRESS_LINE1"_s, u"SubmissionAddressLine1"_s},
            {u"ADDRESS_LINE2"_s, u"SubmissionAddressLine2"_s},
            {u"ADDRESS_LINE3"_s, u"SubmissionAddressLine3"_s}, {u"CITY"_s, u"SubmissionCity"_s},
            {u"POSTAL_CODE"_s, u"SubmissionPostalCode"_s}};
        // The second address line has no prompt of its own.
        QTXFormTiLabelled *field
            = addField(columnName, keys.value(columnName), columnName != u"ADDRESS_LINE2"_s);
        column->addWidget(field);
        m_addressRows.append(field);
    }
    column->addWidget(addField(u"COMMENTS"_s, u"SubmissionComments"_s));
    column->addStretch(1);
    // Hidden at opening, whatever the box shows.
    showAddress(false);
    // The commit touches the title, the drop-down and the fields, so it is first asked for when
    // they have all been built.
    m_commit.invalidate();
}

QTXAddContactPopOverView::~QTXAddContactPopOverView() = default;

// Makes a text field and registers it under its column name. That name is also the object name,
// the key under which preload() looks up the stored value and the key under which save() passes
// the text on, so it must be a column of nv_contact_address. The declared column length limits the
// input. The caller still has to place the field in a layout.
QTXFormTiLabelled *QTXAddContactPopOverView::addField(
    const QString &column, const QString &key, bool prompted)
{
    auto *field = new QTXFormTiLabelled(m_form);
    field->setObjectName(column);
    field->setLblTxt(text(key));
    field->setPrompt(prompted ? text(key) : QString());
    field->setRequired(false);
    field->setIsErrorLblIncluded(false);
    field->setMaxChar(ColumnLength::declared(m_db, u"nv_contact_address"_s, column));
    m_fields.insert(column, field);
    return field;
}

void QTXAddContactPopOverView::setCustomerXref(const QString &customerXref)
{
    if (!customerXref.isEmpty())
        m_customerXref = customerXref;
}

// The drop-down is not touched here; the flag tells the next commit to rebuild it.
void QTXAddContactPopOverView::setSalutationData(const QList<QVariantMap> &rows)
{
    m_salutationData = rows;
    m_salutationsDirty = true;
    m_commit.invalidate();
}

void QTXAddContactPopOverView::setContactArr(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty())
        return;
    m_contactData = rows.first();
    // The key is taken at once, while the fields wait for the commit. From here on a non-empty SEQ
    // makes save() update that row instead of inserting a new one.
    m_contactSeq = m_contactData.value(u"SEQ"_s).toString();
    m_contactDirty = true;
    m_commit.invalidate();
}

void QTXAddContactPopOverView::setTitleTxt(const QString &title)
{
    m_titleTxt = title;
    m_commit.invalidate();
}

// Applies what the setters have stored. The salutations must come before the contact: rebuilding
// the list clears the selection, so in the reverse order the salutation chosen by preload() would
// be lost.
void QTXAddContactPopOverView::commitProperties()
{
    m_title->setLblTxt(m_titleTxt);
    // Reading the flag also clears it, so a later commit that only changes the title leaves the
    // user's selection and typed text alone.
    if (std::exchange(m_salutationsDirty, false)) {
        QVariantList items;
        for (const QVariantMap &row : m_salutationData)
            items.append(row);
        m_salutation->setDataProvider(items);
        m_salutation->setSelectedIndex(-1);
    }
    if (std::exchange(m_contactDirty, false))
        preload();
}

void QTXAddContactPopOverView::preload()
{
    // A salutation no item carries leaves the prompt, and is saved as none.
    const QString salutation = m_contactData.value(u"SALUTATION_TYPE"_s).toString();
    // The first exact match wins, and its position in the rows is its index in the drop-down. With
    // the labels Dr, Mr and Ms a stored Mr gives 1, while no match leaves -1.
    int chosen = -1;
    for (int i = 0; i < m_salutationData.size() && chosen < 0; ++i) {
        if (!salutation.isEmpty() && m_salutationData.at(i).value(u"label"_s).toString() == salutation)
            chosen = i;
    }
    m_salutation->setSelectedIndex(chosen);
    // A column that is null or empty in the stored row leaves the text of its field as it is.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString stored = m_contactData.value(it.key()).toString();
        if (!stored.isEmpty())
            it.value()->setText(stored);
        it.value()->validateNow();
    }
    // Just the value Y ticks the box; null, an empty value or anything else unticks it.
    m_sameAddress->setSelected(m_contactData.value(u"ADDR_SAME_AS_CUS_FLG"_s).toString() == u"Y"_s);
}

// Only visibility changes. The text in the rows is kept, and save() passes it on together with the
// state of the box.
void QTXAddContactPopOverView::showAddress(bool show)
{
    m_showAddressFields = show;
    for (QWidget *row : m_addressRows)
        row->setVisible(show);
}

// The list form uses another event type and carries the message as the one entry of its data, with
// the message itself empty. The plain form does the opposite.
void QTXAddContactPopOverView::alert(const QString &message, bool list)
{
    AlertEvent event(QString(list ? AlertEvent::SHOW_ALERTS : AlertEvent::SHOW_ALERT),
        {.title = QString(ALERT_TITLE),
            .message = list ? QString() : message,
            .data = list ? QStringList{message} : QStringList{}});
    EventTarget::dispatchEvent(this, event);
}

// Checks the form, binds its texts into one statement and queues it. The result arrives later in
// the completion listener, so returning from here doesn't mean that the contact is stored.
void QTXAddContactPopOverView::save()
{
    if (m_saving)
        return;
    // The indicator goes up before the checks, so each path that leaves the panel open has to take
    // it down again.
    BusyIndicatorManager::showBusyIndic(QString(SAVING), hostScreen());
    // Blanks are a name as far as the form goes.
    if (m_fields.value(u"LAST_NAME"_s)->text().isEmpty()) {
        alert(QString(LAST_NAME_REQUIRED), true);
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    // A contact that has a SEQ is updated in place and needs no customer reference. Without one
    // the row is new, and the reference is needed to file it.
    if (m_contactSeq.isEmpty() && m_customerXref.isEmpty()) {
        alert(text(u"SubmissionContactWithoutProgramme"_s), false);
        BusyIndicatorManager::hideBusyIndic();
        return;
    }
    QHash<QString, QString> texts;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    // With nothing selected the salutation gets no entry in the map at all, rather than an empty
    // one.
    if (m_salutation->selectedIndex() >= 0)
        texts.insert(u"SALUTATION_TYPE"_s, m_salutation->selectedItem().toMap().value(u"label"_s).toString());
    const ContactBinder binder(texts, m_sameAddress->selected(), m_userName);
    const QDateTime now = m_clock.now();
    Transaction transaction;
    // A new key is made only for an insert; an update keeps the SEQ of the loaded row.
    transaction.addStatement(m_contactSeq.isEmpty()
            ? binder.insert(AuditKeys::contactKey(m_userName, m_clock), m_customerXref, now)
            : binder.update(m_contactSeq, now));
    // Set before queuing, so a second tap returns at the top of save() until the completion
    // listener clears it.
    m_saving = true;
    // Listening starts before the transaction is added, so its completion can't be missed.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](DatabaseTransactionManagerEvent &done) {
            // Each save adds a listener of its own. If this one stayed, the next completion would
            // be handled twice.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            m_saving = false;
            if (done.errorEncountered()) {
                log().error(u"save:{0} {1}"_s, m_contactSeq, done.errorMessage());
                BusyIndicatorManager::hideBusyIndic();
                // The form is not cleared, so the user can correct the entry and save again.
                alert(done.errorMessage().isEmpty()
                        ? QString(DatabaseTransactionManager::COMMIT_FAILED_MESSAGE)
                        : done.errorMessage(),
                    false);
                return;
            }
            Event close(QString(CLOSE_POP), true, false);
            EventTarget::dispatchEvent(this, close);
        });
    m_queue->addTransaction(transaction);
}

void QTXAddContactPopOverView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

void QTXAddContactPopOverView::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    const int barHeight = qRound(50 * StyleRegistry::instance().scaleFactor());
    m_bar->setGeometry(0, 0, width(), barHeight);
    // The form gets the height left under the bar: at a scale of 1 a panel 800 high leaves 750. A
    // panel lower than the bar gives 0 instead of a negative height.
    m_scroll->setGeometry(0, barHeight, width(), qMax(0, height() - barHeight));
}

} // namespace qtx

#include "moc_QTXAddContactPopOverView.cpp"
