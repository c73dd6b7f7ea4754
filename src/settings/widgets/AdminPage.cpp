/*
 * Shows a login form and, once the password is accepted, a form that runs typed SQL and lists its
 * rows. createChildren() builds both forms and hides the second; submit() swaps them, and the
 * page's state is read from which one shows rather than kept in a field. A wrong try disables the
 * button until m_waitTimer finds the wait over. execute() hands the statement to the database,
 * whose callback fills the table.
 */
#include "settings/widgets/AdminPage.h"

#include "database/Database.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace qtx {

AdminPage::AdminPage(Database &db, const QString &storedPassword, const Clock &clock, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_password(storedPassword, clock)
{
    setTitle(QString(TITLE));
}

AdminPage::~AdminPage() = default;

void AdminPage::createChildren()
{
    const ResourceManager &texts = ResourceManager::instance();
    // Placed by applySizing, centred on the page.
    m_grpSizing = new QWidget(this);
    m_grpSizing->setObjectName(u"grpSizing"_s);
    m_grpSizing->setFont(StyleRegistry::instance().font(u"text16HelveticaNormal"_s));
    auto *group = new QVBoxLayout(m_grpSizing);

    m_loginForm = new QWidget(m_grpSizing);
    auto *login = new QVBoxLayout(m_loginForm);
    // Without a stored password the prompt says so, and the field and the button below are
    // disabled, so the page stays at its login form.
    auto *prompt = new QLabel(m_password.isConfigured() ? texts.getString(u"AdminPagePassword"_s)
                                                        : texts.getString(u"AdminPageNoPassword"_s),
        m_loginForm);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setObjectName(u"lblPassword"_s);
    prompt->setWordWrap(true);
    m_txtPassword = new ZorvikTextInput(m_loginForm);
    m_txtPassword->setObjectName(u"txtPassword"_s);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setEnabled(m_password.isConfigured());
    m_submit = new QPushButton(texts.getString(u"AdminPageSubmit"_s), m_loginForm);
    m_submit->setObjectName(u"btnSubmit"_s);
    m_submit->setEnabled(m_password.isConfigured());
    login->addWidget(prompt);
    login->addWidget(m_txtPassword);
    login->addWidget(m_submit, 0, Qt::AlignRight);
    login->addStretch(1);
    group->addWidget(m_loginForm);

    m_queryForm = new QWidget(m_grpSizing);
    auto *query = new QVBoxLayout(m_queryForm);
    query->setContentsMargins(0, 0, 0, 0);
    m_txtQuery = new QPlainTextEdit(m_queryForm);
    m_txtQuery->setObjectName(u"txtQuery"_s);
    m_txtQuery->setPlaceholderText(texts.getString(u"AdminPageQueryPrompt"_s));
    m_execute = new QPushButton(texts.getString(u"AdminPageExecute"_s), m_queryForm);
    m_execute->setObjectName(u"btnExecute"_s);
    m_grdResults = new QTableWidget(m_queryForm);
    m_grdResults->setObjectName(u"grdResults"_s);
    m_grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdResults->horizontalHeader()->setStretchLastSection(true);
    query->addWidget(m_txtQuery, 1);
    query->addWidget(m_execute, 0, Qt::AlignRight);
    query->addWidget(m_grdResults, 3);
    group->addWidget(m_queryForm);
    m_queryForm->hide();

    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    // The wait is asked for again when the timer fires, because a coarse Qt timer may fire
    // slightly early and a long wait is cut to what an int holds. If time is left, the timer runs
    // once more for the rest.
    connect(m_waitTimer, &QTimer::timeout, this, [this] {
        if (const qint64 left = m_password.msToWait(); left > 0)
            m_waitTimer->start(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
        else
            m_submit->setEnabled(true);
    });
    connect(m_submit, &QPushButton::clicked, this, &AdminPage::submit);
    // Return in the field reaches submit() even while the button is disabled; check() then answers
    // Waiting and the text is not compared.
    connect(m_txtPassword, &QLineEdit::returnPressed, this, &AdminPage::submit);
    connect(m_execute, &QPushButton::clicked, this, &AdminPage::execute);
    // Resizes that came before the group existed were skipped, so the first sizing is done here.
    applySizing();
}

void AdminPage::commitProperties()
{
    QTXMobileView::commitProperties();
    // Back is the way out; the page has no Home of its own.
    setActionContent({});
}

QString AdminPage::currentState() const
{
    // isVisibleTo() asks whether the form would show if the page did, so the state is right even
    // while the page itself is hidden. Before createChildren() the pointer is null and the state
    // is the login one.
    return QString(m_queryForm && m_queryForm->isVisibleTo(this) ? NORMAL_STATE : LOGIN_STATE);
}

void AdminPage::submit()
{
    if (currentState() != LOGIN_STATE)
        return;
    switch (m_password.check(m_txtPassword->text())) {
    case QueryPagePassword::Outcome::Accepted:
        m_loginForm->hide();
        m_queryForm->show();
        m_txtQuery->setFocus();
        return;
    case QueryPagePassword::Outcome::Refused:
    case QueryPagePassword::Outcome::Waiting:
        // The typed text stays; the button rests until the next try counts.
        if (const qint64 wait = m_password.msToWait(); wait > 0) {
            m_submit->setEnabled(false);
            // Starting a running timer replaces its time with the wait still left, so repeated
            // tries do not add up.
            m_waitTimer->start(int(qMin<qint64>(wait, std::numeric_limits<int>::max())));
        }
        return;
    case QueryPagePassword::Outcome::NotConfigured:
        return;
    }
}

void AdminPage::execute()
{
    const QString sql = m_txtQuery->toPlainText();
    m_db.executeTypedStatement(sql, this, [this](const TypedStatementResult &result) {
        // A failed statement or one that wrote passes an empty result, which clears the table, so
        // rows of an earlier query do not stay under a new statement. statementDone() follows in
        // either case, once the table is up to date.
        showRows(result.ok && !result.wrote ? result.rows : SqlResult());
        Q_EMIT statementDone();
    });
}

void AdminPage::showRows(const SqlResult &rows)
{
    // clear() removes items and headers but keeps the table's dimensions, so both counts are set
    // to zero as well.
    m_grdResults->clear();
    m_grdResults->setRowCount(0);
    m_grdResults->setColumnCount(0);
    if (rows.isEmpty())
        return;
    const QStringList columns = rows.columns();
    // The columns must exist before their labels are set, and the rows before their items. The
    // table takes ownership of each item.
    m_grdResults->setColumnCount(int(columns.size()));
    m_grdResults->setHorizontalHeaderLabels(columns);
    m_grdResults->setRowCount(int(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const SqlRow row = rows.at(r);
        for (qsizetype c = 0; c < columns.size(); ++c)
            m_grdResults->setItem(int(r), int(c), new QTableWidgetItem(row.valueAt(c).toString()));
    }
    // Done after the filling, since the widths are measured from the cells' contents.
    m_grdResults->resizeColumnsToContents();
}

void AdminPage::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    applySizing();
}

void AdminPage::applySizing()
{
    // A resize may arrive before createChildren() has made the group.
    if (!m_grpSizing)
        return;
    // Between half and nine tenths of the stage in each direction: the most of it.
    const QSize stage = size();
    // The limits come before setGeometry(), which is held to them. A stage of 1000 by 600 gives a
    // minimum of 500 by 300 and a maximum of 900 by 540; the group takes the maximum and is placed
    // at (50, 30).
    m_grpSizing->setMinimumSize(stage.width() / 2, stage.height() / 2);
    m_grpSizing->setMaximumSize(stage.width() * 9 / 10, stage.height() * 9 / 10);
    const QSize room = m_grpSizing->maximumSize();
    m_grpSizing->setGeometry(
        QRect(QPoint((stage.width() - room.width()) / 2, (stage.height() - room.height()) / 2), room));
}

} // namespace qtx

#include "moc_AdminPage.cpp"
