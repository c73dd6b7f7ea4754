/*
 * Declares the shared SQL texts as static QString members through X-macros. A group macro applies
 * its argument X to the names in its list, and the joined list QTX_AUDIT_MASTER_SQL hands the same
 * X to the groups. The class passes an X that declares a member; entries() passes one that makes a
 * name and address pair, so the two cannot drift apart. A new text takes a name in a group list
 * and a definition in a source: a definition without a listed name does not compile, and a listed
 * name without a definition fails to link once entries() is linked in. Some texts are fragments
 * that callers join before use.
 */
#pragma once

#include <QList>
#include <QString>

// The catalogue's names, by group: the one list from which the class declares
// them and entries() lists them. Each group's texts are defined in its own
// source, AuditMasterSql<Group>.cpp.

// Section and question reads
#define QTX_AUDIT_SQL_SECTION_READS(X)                                                                       \
    X(PARAMETER)                                                                                             \
    X(GET_QUESTIONS_FROM_SECTION)                                                                            \
    X(SQL_SECTION_WHERE)                                                                                     \
    X(SQL_SECTION_WHERE_INCLUSIVE)                                                                           \
    X(SQL_QUESTION_WHERE)                                                                                    \
    X(SQL_QUESTION_TRIGGER)                                                                                  \
    X(QUERY_INITIALIZE)                                                                                      \
    X(QUERY_SECTIONS_FROM_SECTION)                                                                           \
    X(QUERY_QUESTIONS_FROM_SECTION)                                                                          \
    X(GET_SECTIONS_FROM_ROOT)                                                                                \
    X(GET_SECTIONS_FROM_SECTION)                                                                             \
    X(GET_TRIGGER_QUESTIONS)                                                                                 \
    X(GET_AUDIT_SCORE)                                                                                       \
    X(QUERY_SECTION_OPTIONS)                                                                                 \
    X(QUERY_SECTION_PARENT_NA)                                                                               \
    X(QUERY_TEMPLATE)                                                                                        \
    X(SQL_GET_USER)

// Answer options, policies, predefined notes and attachments
#define QTX_AUDIT_SQL_ANSWERS(X)                                                                             \
    X(QUERY_ANSWER_OPTIONS)                                                                                  \
    X(GET_QUESTION_DETAILS)                                                                                  \
    X(QUERY_POLICIES)                                                                                        \
    X(QUERY_PREDEFINED_NOTES)                                                                                \
    X(INSERT_PREDEFINED_NOTE)                                                                                \
    X(DELETE_PREDEFINED_NOTE)                                                                                \
    X(RECORD_DELETE_PREDEFINED_NOTE)                                                                         \
    X(GET_FACILITY_FROM_QUESTION)                                                                            \
    X(INSERT_ATTACHMENT)                                                                                     \
    X(GET_ATTACHMENT)                                                                                        \
    X(GET_ATTACHMENTS)                                                                                       \
    X(GET_QUESTION_ATTACHMENTS)                                                                              \
    X(GET_ATTACHMENTS_PVA)                                                                                   \
    X(GET_ATTACHMENTS_VIEW_VISIT)

// Question writes and section repeat
#define QTX_AUDIT_SQL_QUESTION_WRITES(X)                                                                     \
    X(UPDATE_QUESTION_MAIN)                                                                                  \
    X(UPDATE_QUESTION_HEAD)                                                                                  \
    X(UPDATE_COPY_QUESTION_SET)                                                                              \
    X(UPDATE_COPY_QUESTION_TAIL)                                                                             \
    X(GET_PARENT_SECTION)                                                                                    \
    X(GET_OTHER_SECTIONS_FROM_TEMPLATE)                                                                      \
    X(GET_NESTED_SECTIONS)                                                                                   \
    X(NV_AUDIT_SECTIONS)                                                                                     \
    X(NV_AUDIT_SEC_QUESTIONS)                                                                                \
    X(NESTED_SECTIONS_EXIST)

// Review question lists
#define QTX_AUDIT_SQL_REVIEW(X)                                                                              \
    X(GET_SECTIONS_REVIEW)                                                                                   \
    X(GET_SECTION_INFO_REVIEW)                                                                               \
    X(GET_UNANSWERED_QUESTIONS_FROM_SECTION)                                                                 \
    X(GET_NC_QUESTIONS_FROM_SECTION)                                                                         \
    X(GET_ALL_QUESTIONS_FROM_SECTION)                                                                        \
    X(GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION)                                                         \
    X(GET_NC_TRIGGER_QUESTIONS_FROM_SECTION)                                                                 \
    X(GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION)                                                                \
    X(GET_RELATED_AUDITS)

// Visit information, contacts and signatures
#define QTX_AUDIT_SQL_VISIT_INFO(X)                                                                          \
    X(GET_FACILITY_INFO)                                                                                     \
    X(SUB_GET_ACTUAL_TIMES)                                                                                  \
    X(GET_AUDITS)                                                                                            \
    X(GET_AUDITS_FOR_SIG)                                                                                    \
    X(GET_SIGNATURES_SET)                                                                                    \
    X(GET_CONTACT_INFORMATION)                                                                               \
    X(GET_CONTACT_INFO)                                                                                      \
    X(GET_SALUTATIONS)                                                                                       \
    X(UPDATE_AUDIT_CONTACT)                                                                                  \
    X(UPDATE_SET_ACTUAL)                                                                                     \
    X(UPDATE_SET_PERFORM)                                                                                    \
    X(UPDATE_FACILITY_HOURS)                                                                                 \
    X(UPDATE_FACILITY_DIRECTIONS)                                                                            \
    X(DELETE_EXISTING_ATTACHMENTS)                                                                           \
    X(RECORD_DELETE_EXISTING_ATTACHMENTS)                                                                    \
    X(INSERT_ENTRY)                                                                                          \
    X(UPDATE_ENTRY)

// Visit view and documents
#define QTX_AUDIT_SQL_VISIT_VIEW(X)                                                                          \
    X(MASTER_QUERY)                                                                                          \
    X(AUDITS_QUERY)                                                                                          \
    X(AUDIT_DAYS_QUERY)                                                                                      \
    X(GET_AUDITS_VV)                                                                                         \
    X(GET_AUDITS_FOR_DOCS)                                                                                   \
    X(RELATED_DOCS_AR_QUERY)                                                                                 \
    X(RELATED_DOCS_CAR_QUERY)                                                                                \
    X(GET_ARFS)                                                                                              \
    X(GET_MISC_REPORTS)                                                                                      \
    X(GET_MISC_ATTACHMENTS)                                                                                  \
    X(GET_FACILITY_BY_VISIT_NO)

// Perform-visit audit list
#define QTX_AUDIT_SQL_PERFORM_VISIT(X)                                                                       \
    X(GET_BASE_AUDIT)                                                                                        \
    X(GET_AUDIT_INFO)                                                                                        \
    X(GET_NOTES_PVA)                                                                                         \
    X(SAVE_NOTES_PVA)                                                                                        \
    X(GET_FACILITY_PVA)                                                                                      \
    X(GET_EMP_NO_PVA)                                                                                        \
    X(GET_TYPES)                                                                                             \
    X(INSERT_ATTACHMENT_PVA)                                                                                 \
    X(CHECK_SPECIAL)

// Search bases and visit scheduling
#define QTX_AUDIT_SQL_SEARCH(X)                                                                              \
    X(GET_SEARCH_AUDIT_COUNTRIES)                                                                            \
    X(GET_SEARCH_AUDIT_FORM_STATE)                                                                           \
    X(GET_SEARCH_AUDIT_TYPE)                                                                                 \
    X(GET_SEARCH_AUDIT_PERIOD)                                                                               \
    X(GET_SEARCH_AUDIT_ROUND)                                                                                \
    X(GET_SEARCH_AUDIT_STATUS)                                                                               \
    X(audCols)                                                                                               \
    X(audFrom)                                                                                               \
    X(audBaseWhere)                                                                                          \
    X(visitCols)                                                                                             \
    X(visitFrom)                                                                                             \
    X(visitBaseWhere)                                                                                        \
    X(GET_VISIT_TIMES)                                                                                       \
    X(SQL_SAVE_STATEMENT)                                                                                    \
    X(UPDATE_AUDIT_PERFORM)                                                                                  \
    X(ADD_VISIT_HISTORY)

// Joins the groups and adds no separators of its own, so the X passed in must end its expansion
// with the comma or semicolon its place needs. X is handed down as a bare name, which the
// preprocessor leaves alone until a "(" follows it in a group list; X(PARAMETER) is then expanded
// with whatever macro was passed. The order of the groups here, and of the names within them, is
// the order of entries(). A name listed twice would declare the same member twice and stop the
// build. A new group also needs the line before it to end in a backslash.
#define QTX_AUDIT_MASTER_SQL(X)                                                                              \
    QTX_AUDIT_SQL_SECTION_READS(X)                                                                           \
    QTX_AUDIT_SQL_ANSWERS(X)                                                                                 \
    QTX_AUDIT_SQL_QUESTION_WRITES(X)                                                                         \
    QTX_AUDIT_SQL_REVIEW(X)                                                                                  \
    QTX_AUDIT_SQL_VISIT_INFO(X)                                                                              \
    QTX_AUDIT_SQL_VISIT_VIEW(X)                                                                              \
    QTX_AUDIT_SQL_PERFORM_VISIT(X)                                                                           \
    QTX_AUDIT_SQL_SEARCH(X)

namespace qtx {

// The catalogue of named SQL texts over visits, audits, sections, questions,
// answers, notes, attachments and reports that the screens share. Texts only:
// callers run the reads through Database::executeQuery and put the writes into
// Transactions. Parameters are named; every value is bound, never spliced.
class AuditMasterSql
{
public:
    // The texts and entries() are static, so there is nothing for an object to hold, and deleting
    // the constructor turns an attempt to create one into a compile error. Callers write the class
    // name before the text, as in AuditMasterSql::GET_ATTACHMENT. The deletion does not reach the
    // nested Entry, which stays a plain aggregate; entries() depends on that, because it fills
    // each pair with a braced list of two values.
    AuditMasterSql() = delete;

    // One catalogue text under its name, for tools and tests that walk the
    // whole catalogue.
    struct Entry {
        // The identifier as spelled in the group list, made by the # operator: X(audCols) gives
        // "audCols", with its case kept. It points to a string literal, which lives as long as the
        // program, so nobody owns or frees it. Compare it by content, since equal pointers are not
        // promised for equal literals. Renaming a text in its list changes this value too, which
        // matters to a tool that looks a text up by its name.
        const char *name;
        // The address of the static member itself, not of a copy, so it is not null in a pair from
        // entries() and must not be deleted. The pointer can be had before the text is
        // constructed: the members are filled during start-up, and C++ fixes no order between
        // source files, so the text should not be read from another file's static initializer. A
        // text need not be a whole statement. UPDATE_QUESTION_HEAD, for one, ends in a comma and a
        // space, and a walker that prepares each text has to allow for such fragments.
        const QString *sql;
    };
    // Builds a new list at each call, in the order of the joined list: PARAMETER comes first and
    // ADD_VISIT_HISTORY last. An entry holds two pointers, so no SQL text is copied, and the
    // caller may change or drop its list without touching the catalogue. Finding a text by name
    // means walking the list; code that knows the name at compile time should use the member
    // directly. Because the function takes the address of each listed text, a program that links
    // it needs the sources of all the groups.
    [[nodiscard]] static QList<Entry> entries();

// The semicolon belongs to the macro because the lists have nothing between their names. Without
// it the second declaration would run into the first. The macro is undefined straight after its
// one use, so sources that include this header do not inherit it. It yields declarations only: the
// value comes from one definition in a source, which is initialized at run time as the texts are
// joined from pieces. Within one source that happens from top to bottom, so a text built from
// another member must stand below it.
#define QTX_DECLARE_AUDIT_SQL(name) static const QString name;
    // Expands to one public declaration for each listed name, beginning with "static const QString
    // PARAMETER;". A plain search for a member's declaration therefore finds only its X(...) line
    // in the group lists above. No semicolon follows the call, since the last expansion has
    // brought its own. The group has no effect on the member: all the names land in the same class
    // scope, so a name must be unique across the groups and must also differ from Entry and
    // entries.
    QTX_AUDIT_MASTER_SQL(QTX_DECLARE_AUDIT_SQL)
#undef QTX_DECLARE_AUDIT_SQL
};

} // namespace qtx
