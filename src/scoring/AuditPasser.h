#pragma once

#include "database/SqlResult.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

namespace qtx {

class Database;

// Walks one audit instance: its top-level sections in display order, below each
// its child sections, its questions in display order and, below a question, the
// questions its chosen answer triggered. Each kind of element has a hook that
// does nothing here; subclasses fill the hooks, supply the select lists and may
// replace the remainders of the four queries. Reads only.
class AuditPasser
{
public:
    explicit AuditPasser(Database &db);
    virtual ~AuditPasser();

    AuditPasser(const AuditPasser &) = delete;
    AuditPasser &operator=(const AuditPasser &) = delete;

    // Errors raised by hooks reach the caller unchanged.
    void traverseAudit(const QString &auditNo);

    // Remainders of the four queries; each binds ":parameter".
    static const QString TOP_SECTIONS_WHERE;
    static const QString SECTION_QUESTIONS_WHERE;
    static const QString CHILD_SECTIONS_WHERE;
    static const QString TRIGGER_QUESTIONS_WHERE;

    // Present, not empty and numerically greater than 0.
    [[nodiscard]] static bool isAboveZero(const SqlRow &row, const QString &column);

    // How many times a walk met a link leading back onto its own path.
    [[nodiscard]] int loopsDetected() const { return m_loopsDetected; }

protected:
    virtual void passChildSection(const QVariant &sectionSeq);
    virtual void passQuestions(const QVariant &sectionSeq);
    virtual void passTriggerQuestions(const QVariant &questionSeq);

    virtual void performCategoryAction() { }
    virtual void performSectionAction(const SqlRow &row) { Q_UNUSED(row) }
    virtual void performGroupAction(const SqlRow &row) { Q_UNUSED(row) }
    virtual void performQuestionAction(const SqlRow &row) { Q_UNUSED(row) }
    virtual void performTriggerQuestionAction(const SqlRow &row) { Q_UNUSED(row) }

    // The scoring walk only descends from its questions and calls their trigger hook.
    [[nodiscard]] virtual bool callsQuestionHook() const { return true; }

    // The base has no select lists, so a traversal that supplies none walks nothing.
    [[nodiscard]] virtual QString sqlSectionsColumns() const { return {}; }
    [[nodiscard]] virtual QString sqlSectionsWhere() const { return TOP_SECTIONS_WHERE; }
    [[nodiscard]] virtual QString sqlQuestionsColumns() const { return {}; }
    [[nodiscard]] virtual QString sqlQuestionsWhere() const { return SECTION_QUESTIONS_WHERE; }
    [[nodiscard]] virtual QString sqlChildSectionColumns() const { return {}; }
    [[nodiscard]] virtual QString sqlChildSectionWhere() const { return CHILD_SECTIONS_WHERE; }
    [[nodiscard]] virtual QString sqlTriggerQuestionColumns() const { return {}; }
    [[nodiscard]] virtual QString sqlTriggerQuestionWhere() const { return TRIGGER_QUESTIONS_WHERE; }

    // Runs one of the walk's queries with ":parameter" bound; nothing when the
    // select list is empty, the statement fails or finds no row.
    [[nodiscard]] SqlResult runWalkQuery(
        const QString &columns, const QString &remainder, const QVariant &parameter) const;

    // The section and trigger descents keep the elements on their current path,
    // so links that lead back are reported once and not followed.
    [[nodiscard]] bool enterSection(const QVariant &sectionSeq);
    void leaveSection(const QVariant &sectionSeq);
    [[nodiscard]] bool enterTrigger(const QVariant &questionSeq);
    void leaveTrigger(const QVariant &questionSeq);

    [[nodiscard]] Database &db() const { return m_db; }

    QString m_auditNo;
    bool m_traverseSections = true;
    bool m_traverseChildSections = true;
    bool m_traverseQuestion = true;
    bool m_traverseTriggerQuestions = true;

private:
    [[nodiscard]] bool enter(QSet<QString> &path, const QVariant &key, const char *kind);

    Database &m_db;
    QSet<QString> m_sectionPath;
    QSet<QString> m_triggerPath;
    int m_loopsDetected = 0;
};

} // namespace qtx
