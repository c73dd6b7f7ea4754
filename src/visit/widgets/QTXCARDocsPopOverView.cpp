/*
 * Offers the stored reports of one documents row as up to three open buttons, or a password prompt
 * when the row has none of the chosen kind. The report kind and the row together decide what
 * shows, so a change of either runs layoutButtons, which sets the buttons and the login group in
 * one pass. A tap looks up the report id again, has the file written and opened, and turns
 * failures into alerts. Load and the Enter key share one path that ends in a bubbling event for
 * the host.
 */
#include "visit/widgets/QTXCARDocsPopOverView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXNormalTextInput.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/StorageError.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/widgets/AlertManager.h"
#include "visit/StoredReports.h"
#include "visit/VisitDocuments.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Builds the text key that names a report's place: CAR_REPORTS with position 2 gives
// "VisitRelatedGridPrevCar2". Any other kind takes the "VisitRelatedGridPrevAr" keys.
QString positionKey(const QString &kind, int position)
{
    return (kind == QTXCARDocsPopOverView::CAR_REPORTS ? u"VisitRelatedGridPrevCar%1"_s
                                                       : u"VisitRelatedGridPrevAr%1"_s)
        .arg(position);
}
} // namespace

QTXCARDocsPopOverView::QTXCARDocsPopOverView(Database &db, const QString &userName, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
{
    setObjectName(u"carDocsPopOver"_s);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    const int pad = qRound(20 * scale);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(10 * scale));
    // The order matters: reportA() to reportC() read the buttons by index 0 to 2, and index plus
    // one is the report position used for ids and captions.
    const QString names[] = {u"reportA"_s, u"reportB"_s, u"reportC"_s};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QTXIconBtn(this);
        button->setObjectName(names[i]);
        button->setShowIcon(false);
        button->setShowLabel(true);
        button->setStyleName(u"viewBtn"_s);
        button->setBGRequired(true);
        button->hide();
        // The index is captured by value, since the tap comes long after the loop has ended.
        // Button 0 opens position 1.
        connect(button, &QTXIconBtn::tapped, this, [this, i] { openReport(i + 1); });
        column->addWidget(button);
        m_buttons.append(button);
    }

    m_loginGroup = new QWidget(this);
    m_loginGroup->setObjectName(u"loginGroup"_s);
    auto *login = new QVBoxLayout(m_loginGroup);
    login->setContentsMargins(0, 0, 0, 0);
    login->setSpacing(qRound(10 * scale));
    auto *hint = new LabelledLabel(m_loginGroup);
    hint->setObjectName(u"loginHint"_s);
    hint->setFieldTxt(text(u"VisitRelatedLoginHint"_s));
    hint->validateNow();
    login->addWidget(hint);
    m_userLbl = new LabelledLabel(m_loginGroup);
    m_userLbl->setObjectName(u"userLbl"_s);
    m_userLbl->setStyleName(u"blackBlueLoginLabel"_s);
    m_userLbl->setLblTxt(text(u"VisitRelatedLoginUser"_s) + u"  "_s);
    m_userLbl->setFieldTxt(userName);
    m_userLbl->validateNow();
    login->addWidget(m_userLbl);
    m_passInput = new QTXFormTiLabelled(m_loginGroup);
    m_passInput->setObjectName(u"passInput"_s);
    m_passInput->setIsPassword(true);
    m_passInput->setLblTxt(text(u"VisitRelatedLoginPassword"_s));
    m_passInput->setPrompt(text(u"VisitRelatedLoginPasswordPrompt"_s));
    m_passInput->setMinimumHeight(qRound(60 * scale));
    m_passInput->validateNow();
    // Enter in the field loads, as the button does.
    for (QWidget *input : {static_cast<QWidget *>(m_passInput->nativeInput()),
             static_cast<QWidget *>(m_passInput->ordinaryInput())})
        if (input)
            input->installEventFilter(this);
    login->addWidget(m_passInput);
    m_load = new QTXActionButton(text(u"VisitRelatedLoginLoad"_s), m_loginGroup);
    m_load->setObjectName(u"loadButton"_s);
    m_load->setFixedHeight(qRound(44 * scale));
    connect(m_load, &QAbstractButton::clicked, this, &QTXCARDocsPopOverView::requestLoad);
    login->addWidget(m_load);
    // Hidden to match m_isLoginIncluded, which starts false. Neither buttons nor login show until
    // a changed kind or row triggers the first layout.
    m_loginGroup->hide();
    column->addWidget(m_loginGroup);
    column->addStretch(1);
}

void QTXCARDocsPopOverView::setReportType(const QString &type)
{
    if (EventTarget::changeProperty(this, m_reportType, type, u"reportType"_s))
        layoutButtons();
}

void QTXCARDocsPopOverView::setReportsData(const QVariantMap &row)
{
    if (EventTarget::changeProperty(this, m_reportsData, row, u"reportsData"_s))
        layoutButtons();
}

// Shows a button for each position that has an id and asks for the login only if no position has
// one. With ids at positions 1 and 3, reportA and reportC show, reportB is hidden and the login
// group is left out; with no ids, the three buttons are hidden and the login group appears.
void QTXCARDocsPopOverView::layoutButtons()
{
    bool login = true;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QTXIconBtn *button = m_buttons.at(i);
        const bool present = !VisitDocuments::id(m_reportsData, m_reportType, i + 1).isEmpty();
        button->setVisible(present);
        if (!present)
            continue;
        // One report of the chosen kind is enough to drop the login; reports of the other kind do
        // not count.
        login = false;
        button->setLabelText(
            text(u"VisitRelatedArfsOpen"_s) + u" - "_s + text(positionKey(m_reportType, i + 1)));
        button->validateNow();
    }
    setLoginIncluded(login);
}

void QTXCARDocsPopOverView::setLoginIncluded(bool included)
{
    EventTarget::changeProperty(this, m_isLoginIncluded, included, u"isLoginIncluded"_s);
    // Set on each call, even when the flag did not change, so the group's visibility cannot drift
    // from the flag.
    m_loginGroup->setVisible(m_isLoginIncluded);
}

void QTXCARDocsPopOverView::openReport(int position)
{
    // Cleared before the attempt, so a refused or failed open does not leave the path of an
    // earlier report behind.
    m_lastOpened.clear();
    // The id is read from the current row and kind at the time of the tap, so the button itself
    // holds no id that could go stale after a change of row.
    const StoredReports::Result result
        = StoredReports::open(m_db, VisitDocuments::id(m_reportsData, m_reportType, position));
    switch (result.outcome) {
    case StoredReports::Outcome::Opened:
        m_lastOpened = result.path;
        break;
    // An empty outcome is silent: no alert, and lastOpened() stays empty.
    case StoredReports::Outcome::NoReport:
        break;
    case StoredReports::Outcome::RefusedId:
        AlertManager::showAlert(
            {.title = u"Error"_s, .message = text(u"VisitRelatedReportBadId"_s), .host = hostScreen()});
        break;
    // The error text picks the message: a lack of storage gets its own wording, and other write
    // errors share a general one.
    case StoredReports::Outcome::WriteFailed:
        AlertManager::showAlert({.title = u"Error"_s,
            .message
            = text(StorageError::isOutOfStorageText(result.error) ? u"VisitRelatedReportNoStorage"_s
                                                                  : u"VisitRelatedReportNotStored"_s),
            .host = hostScreen()});
        break;
    }
}

bool QTXCARDocsPopOverView::eventFilter(QObject *watched, QEvent *event)
{
    // The password field has two possible inputs, and either may be null, as the constructor
    // allows for. The watched object is a real one, so a null input does not match it.
    const bool input = watched == static_cast<QObject *>(m_passInput->nativeInput())
        || watched == static_cast<QObject *>(m_passInput->ordinaryInput());
    if (input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Return key and the keypad's Enter as different keys, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            requestLoad();
            // Returning true ends the key press here; the input does not handle it as well.
            return true;
        }
    }
    return QTXPopOverView::eventFilter(watched, event);
}

void QTXCARDocsPopOverView::requestLoad()
{
    // Guards both ways in, the button and the key, so no load is asked for while the login is left
    // out.
    if (!m_isLoginIncluded)
        return;
    // The event is built from its name and two flags only. A listener that needs the password has
    // to read it from passInput().
    Event load(QString(LOAD_REPORTS), true, false);
    EventTarget::dispatchEvent(this, load);
}

} // namespace qtx

#include "moc_QTXCARDocsPopOverView.cpp"
