#pragma once

#include "answers/widgets/PredefinedNoteRow.h"
#include "database/Transaction.h"
#include "perform/PredefinedNoteStatements.h"
#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace qtx {

class Clock;
class Database;
class QTXVerticalList;

// The predefined notes offered for one audit question, each with a check
// box, and the count of chosen ones. Ticking stores nothing: the host runs
// `getNoteSQLStatements()` when the choice is to be kept.
class QTXPredefinedNotesComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NUM_SELECTED_PN_CHANGE{"numSelectedPNChange"};
    static constexpr QLatin1StringView UPDATE_PN_COUNT{"updatePNCount"};

    QTXPredefinedNotesComp(
        Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &qSectionID() const { return m_qSectionID; }
    void setQSectionID(const QString &id);
    [[nodiscard]] QList<QVariantMap> noteItems() const;
    void setNoteItems(const QList<QVariantMap> &rows);
    [[nodiscard]] int numSelectedPN() const { return m_numSelectedPN; }
    void setNumSelectedPN(int count);

    [[nodiscard]] std::optional<QList<SqlStatement>> getNoteSQLStatements() const;
    [[nodiscard]] QList<SqlStatement> getSQLStatement(const QVariantMap &row) const;

    [[nodiscard]] QTXVerticalList *list() const { return m_list; }
    void validateNow() { m_commit.validateNow(); }

private:
    void loadNotes();
    void commitProperties();
    void rowToggled(bool selected);

    Database &m_db;
    PredefinedNoteStatements m_statements;
    QString m_qSectionID;
    QList<SharedNoteRow> m_notes;
    bool m_notesDirty = false;
    int m_numSelectedPN = 0;
    QTXVerticalList *m_list = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
