#pragma once

#include "database/Transaction.h"
#include "perform/PredefinedNoteStatements.h"

#include <QLatin1StringView>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QVBoxLayout;

namespace qtx {

class BottomGraphicsVGroup;
class Clock;
class Database;
class Event;

// The first-generation predefined-notes pane: one row per note offered for
// the audit question, loaded when the question's key is given, and the count
// of chosen notes. It writes nothing; `getNoteSQLStatements()` gives what
// the touched rows would store.
class PreNotesComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NUM_SELECTED_PN_CHANGE{"numSelectedPNChange"};
    static constexpr QLatin1StringView UPDATE_PN_COUNT{"updatePNCount"};

    PreNotesComp(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &qSectionID() const { return m_qSectionID; }
    // Loads the notes at once; an empty key is ignored.
    void setQSectionID(const QString &id);
    [[nodiscard]] const QList<QVariantMap> &noteItems() const { return m_noteItems; }
    void setNoteItems(const QList<QVariantMap> &items);
    [[nodiscard]] int numSelectedPN() const { return m_numSelectedPN; }
    // Announced at every write, the same value included.
    void setNumSelectedPN(int count);
    void setPaddingLeft(int padding);

    [[nodiscard]] QList<SqlStatement> getNoteSQLStatements() const;
    [[nodiscard]] QList<BottomGraphicsVGroup *> rows() const;

    void destroy();

private:
    void loadNotes();
    void dropRows();
    void checkTapped(Event &event);

    Database &m_db;
    PredefinedNoteStatements m_statements;
    QString m_qSectionID;
    QList<QVariantMap> m_noteItems;
    int m_numSelectedPN = 0;
    QList<QPointer<BottomGraphicsVGroup>> m_rows;
    QVBoxLayout *m_column = nullptr;
};

} // namespace qtx
