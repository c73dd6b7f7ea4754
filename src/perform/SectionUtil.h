#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace qtx {

class Database;
class Section;

// Turns an audit's section rows into the `Section`s the perform screens show
// and gives each its status (N/A, none, critical, non-conforming, normal, each
// with a two-colour bar) from its questions, the trigger questions their
// answers brought in and its child sections; also the colours and
// non-conformance status of one question. It only reads.
//
// The four flags of a walk start false and are never cleared: one object
// walks one section with its descendants.
class SectionUtil
{
public:
    struct Colors {
        quint32 top;
        quint32 bottom;
    };
    static constexpr Colors NA_COLORS{0x80B4EF, 0x60A1EB};
    static constexpr Colors NONE_COLORS{0xFFFFFF, 0xFFFFFF};
    static constexpr Colors CRITICAL_COLORS{0xBC1515, 0xCD0F0F};
    static constexpr Colors CA_COLORS{0x9D4E0E, 0xE86E0A};
    static constexpr Colors NORMAL_COLORS{0x176215, 0x287C26};

    static const QString GET_QUESTIONS_FROM_SECTION;
    static const QString GET_CHILD_SECTIONS;
    // The triggered children of a question are read with the catalogue's
    // GET_TRIGGER_QUESTIONS, which carries the flags the walk looks at.

    explicit SectionUtil(Database &db);

    // The sections of the given top-level rows, in order, filled, counted
    // (with `withCounts`) and coloured; the caller owns them. Each takes the
    // counts row of its own key; a row folded from several copies of a
    // "TABLE" section takes the sum of their counts and the lowest key's
    // score cells. `makeSections`, `addChildSections`, `parentSectionSeq` and
    // `flag` are the callers' historical arguments and change nothing.
    [[nodiscard]] std::vector<std::unique_ptr<Section>> processAuditElements(const QList<QVariantMap> &rows,
        const QString &auditNumber, bool makeSections = true, bool addChildSections = false,
        const QString &parentSectionSeq = {}, bool flag = false, bool withCounts = false);

    // Sets the section's bar colours and questions; returns the status kind.
    QString checkColoring(Section &section, bool countNA);
    [[nodiscard]] bool checkTriggerQuestionsCompleted(const QString &questionSeq);
    [[nodiscard]] QList<QVariantMap> getChildSections(const Section &section) const;
    [[nodiscard]] QList<QVariantMap> getQuestionsFromSection(const QString &sectionSeq) const;
    [[nodiscard]] std::unique_ptr<Section> fetchSectionDetails(
        const QVariantMap &row, const QString &auditNumber) const;

    [[nodiscard]] static int getSectionIndexBySEQ(
        const QList<QPointer<Section>> &sections, const QString &seq);
    [[nodiscard]] static int getSectionIndexBySEQ(
        const std::vector<std::unique_ptr<Section>> &sections, const QString &seq);
    // Two colours (top, bottom) of a saved question row or of an answer
    // option row; an empty list for a saved row without an answer.
    [[nodiscard]] static QList<quint32> getQuestionColors(const QVariantMap &row, bool saved);
    [[nodiscard]] static bool getQuestionNCStatus(const QVariantMap &row, bool saved);

    [[nodiscard]] bool criticalFound() const { return m_critical; }
    [[nodiscard]] bool nonConformingFound() const { return m_nonConforming; }
    [[nodiscard]] bool naFound() const { return m_na; }
    [[nodiscard]] bool unansweredFound() const { return m_unanswered; }

private:
    [[nodiscard]] QList<QVariantMap> readQuestions(const QString &sectionSeq);
    void walkQuestions(const QList<QVariantMap> &questions, bool countNA);
    void walkChildSections(const QString &sectionSeq, const QString &auditNumber, int depth);
    [[nodiscard]] bool triggeredComplete(const QString &questionSeq, int depth);

    Database &m_db;
    bool m_critical = false;
    bool m_nonConforming = false;
    bool m_na = false;
    bool m_unanswered = false;
};

} // namespace qtx
