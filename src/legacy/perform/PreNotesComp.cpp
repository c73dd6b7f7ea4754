/*
 * Lists the predefined notes of one question as checkable rows and keeps count of the chosen ones.
 * Setting the question id loads the notes at once and builds a row for each, and each tap on a
 * check box adjusts the count. Listeners hear of it by events sent while these calls run, so they
 * must be attached before the id is set. The rows supply the SQL statements, which are only
 * collected here for a caller to run.
 */
#include "legacy/perform/PreNotesComp.h"

#include "controls/widgets/MaterialCheckBox.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "legacy/perform/BottomGraphicsVGroup.h"
#include "platform/events/EventTarget.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

PreNotesComp::PreNotesComp(Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_statements(clock, userName)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void PreNotesComp::setQSectionID(const QString &id)
{
    // An empty id keeps the question and rows already there.
    if (id.isEmpty())
        return;
    m_qSectionID = id;
    EventTarget::announceChange(this, u"qSectionID"_s);
    loadNotes();
}

void PreNotesComp::setNoteItems(const QList<QVariantMap> &items)
{
    m_noteItems = items;
    EventTarget::announceChange(this, u"noteItems"_s);
}

// Sends the event at each call, even when the count stays the same.
void PreNotesComp::setNumSelectedPN(int count)
{
    m_numSelectedPN = count;
    Event changed(QString(NUM_SELECTED_PN_CHANGE), true, false);
    EventTarget::dispatchEvent(this, changed);
}

void PreNotesComp::setPaddingLeft(int padding)
{
    m_column->setContentsMargins(qMax(0, padding), 0, 0, 0);
}

void PreNotesComp::loadNotes()
{
    setNoteItems({});
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES, {u":parameter"_s}, {m_qSectionID})
              .toMaps();
    if (rows.isEmpty())
        return;
    // Stored before the first count event, because a listener may read the total from noteItems()
    // in answer to it.
    setNoteItems(rows);
    dropRows();
    // The count climbs one event at a time: with two chosen notes, listeners see 0, 1, 2.
    setNumSelectedPN(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap &note = rows.at(i);
        auto *row = new BottomGraphicsVGroup(m_statements, this);
        row->itemIndex = int(i);
        EventTarget::addEventListener(row, QString(MaterialCheckBox::CHECK_STATE_CHANGED), this,
            [this](Event &event) { checkTapped(event); });
        const bool chosen = !note.value(u"AUSQ_SEQ"_s).toString().isEmpty();
        if (chosen)
            setNumSelectedPN(m_numSelectedPN + 1);
        row->startChecked(chosen);
        row->setSecQuestionSeq(m_qSectionID);
        row->setBuCode(note.value(u"BU_CODE"_s).toString());
        row->setPnCode(note.value(u"CODE"_s).toString());
        row->setPnLabelTxt(note.value(u"NOTE_TEXT"_s).toString());
        row->setPnAddlNotes(note.value(u"ADDL_NOTES"_s).toString());
        m_rows.append(row);
        m_column->addWidget(row);
        row->show();
    }
    updateGeometry();
}

void PreNotesComp::checkTapped(Event &event)
{
    const auto *box = qobject_cast<MaterialCheckBox *>(event.target());
    if (!box)
        return;
    // The box already shows its new state here: from a count of 2, checking gives 3 and unchecking
    // gives 1.
    setNumSelectedPN(m_numSelectedPN + (box->isChecked() ? 1 : -1));
    Event count(QString(UPDATE_PN_COUNT), true, false);
    EventTarget::dispatchEvent(this, count);
}

QList<SqlStatement> PreNotesComp::getNoteSQLStatements() const
{
    QList<SqlStatement> statements;
    for (const QPointer<BottomGraphicsVGroup> &row : m_rows)
        if (row)
            statements += row->getSQLStatement();
    return statements;
}

QList<BottomGraphicsVGroup *> PreNotesComp::rows() const
{
    QList<BottomGraphicsVGroup *> present;
    for (const QPointer<BottomGraphicsVGroup> &row : m_rows)
        if (row)
            present.append(row);
    return present;
}

// Detaches, hides and schedules each row for deletion. Hiding is needed because the deletion
// happens later, and clearing the list keeps dropped rows out of rows() and
// getNoteSQLStatements().
void PreNotesComp::dropRows()
{
    for (const QPointer<BottomGraphicsVGroup> &row : std::as_const(m_rows)) {
        if (!row)
            continue;
        EventTarget::removeEventListeners(row, QString(MaterialCheckBox::CHECK_STATE_CHANGED), this);
        row->destroy();
        m_column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
}

// To be called before the pane is deleted; statements still wanted must be fetched earlier, since
// no rows remain afterwards.
void PreNotesComp::destroy()
{
    dropRows();
    updateGeometry();
}

} // namespace qtx

#include "moc_PreNotesComp.cpp"
