#pragma once

#include <QList>
#include <QString>

namespace qtx {

// The catalogue of named SQL texts over visits, audits, sections, questions,
// answers, notes, attachments and reports that the screens share. Texts only:
// callers run the reads through Database::executeQuery and put the writes into
// Transactions. Parameters are named; every value is bound, never spliced.
class AuditMasterSql
{
public:
    AuditMasterSql() = delete;

    // One catalogue text under its name, for tools and tests that walk the
    // whole catalogue.
    struct Entry {
        const char *name;
        const QString *sql;
    };
    [[nodiscard]] static QList<Entry> entries();

    // Section and question reads
    static const QString PARAMETER;
    static const QString GET_QUESTIONS_FROM_SECTION;
    static const QString SQL_SECTION_WHERE;
    static const QString SQL_SECTION_WHERE_INCLUSIVE;
    static const QString SQL_QUESTION_WHERE;
    static const QString SQL_QUESTION_TRIGGER;
    static const QString QUERY_INITIALIZE;
    static const QString QUERY_SECTIONS_FROM_SECTION;
    static const QString QUERY_QUESTIONS_FROM_SECTION;
    static const QString GET_SECTIONS_FROM_ROOT;
    static const QString GET_SECTIONS_FROM_SECTION;
    static const QString GET_TRIGGER_QUESTIONS;
    static const QString GET_AUDIT_SCORE;
    static const QString QUERY_SECTION_OPTIONS;
    static const QString QUERY_SECTION_PARENT_NA;
    static const QString QUERY_TEMPLATE;
    static const QString SQL_GET_USER;

    // Answer options, policies, predefined notes and attachments
    static const QString QUERY_ANSWER_OPTIONS;
    static const QString GET_QUESTION_DETAILS;
    static const QString QUERY_POLICIES;
    static const QString QUERY_PREDEFINED_NOTES;
    static const QString INSERT_PREDEFINED_NOTE;
    static const QString DELETE_PREDEFINED_NOTE;
    static const QString GET_FACILITY_FROM_QUESTION;
    static const QString INSERT_ATTACHMENT;
    static const QString GET_ATTACHMENT;
    static const QString GET_ATTACHMENTS;
    static const QString GET_QUESTION_ATTACHMENTS;
    static const QString GET_ATTACHMENTS_PVA;
    static const QString GET_ATTACHMENTS_VIEW_VISIT;

    // Question writes and section repeat
    static const QString UPDATE_QUESTION_MAIN;
    static const QString UPDATE_QUESTION_HEAD;
    static const QString UPDATE_COPY_QUESTION_SET;
    static const QString UPDATE_COPY_QUESTION_TAIL;
    static const QString GET_PARENT_SECTION;
    static const QString GET_OTHER_SECTIONS_FROM_TEMPLATE;
    static const QString GET_NESTED_SECTIONS;
    static const QString NV_AUDIT_SECTIONS;
    static const QString NV_AUDIT_SEC_QUESTIONS;
    static const QString NESTED_SECTIONS_EXIST;

    // Review question lists
    static const QString GET_SECTIONS_REVIEW;
    static const QString GET_SECTION_INFO_REVIEW;
    static const QString GET_UNANSWERED_QUESTIONS_FROM_SECTION;
    static const QString GET_NC_QUESTIONS_FROM_SECTION;
    static const QString GET_ALL_QUESTIONS_FROM_SECTION;
    static const QString GET_UNANSWERED_TRIGGER_QUESTIONS_FROM_SECTION;
    static const QString GET_NC_TRIGGER_QUESTIONS_FROM_SECTION;
    static const QString GET_ALL_TRIGGER_QUESTIONS_FROM_SECTION;
    static const QString GET_RELATED_AUDITS;

    // Visit information, contacts and signatures
    static const QString GET_FACILITY_INFO;
    static const QString SUB_GET_ACTUAL_TIMES;
    static const QString GET_AUDITS;
    static const QString GET_AUDITS_FOR_SIG;
    static const QString GET_SIGNATURES_SET;
    static const QString GET_CONTACT_INFORMATION;
    static const QString GET_CONTACT_INFO;
    static const QString GET_SALUTATIONS;
    static const QString UPDATE_AUDIT_CONTACT;
    static const QString UPDATE_SET_ACTUAL;
    static const QString UPDATE_SET_PERFORM;
    static const QString UPDATE_FACILITY_HOURS;
    static const QString UPDATE_FACILITY_DIRECTIONS;
    static const QString DELETE_EXISTING_ATTACHMENTS;
    static const QString INSERT_ENTRY;
    static const QString UPDATE_ENTRY;

    // Visit view and documents
    static const QString MASTER_QUERY;
    static const QString AUDITS_QUERY;
    static const QString AUDIT_DAYS_QUERY;
    static const QString GET_AUDITS_VV;
    static const QString GET_AUDITS_FOR_DOCS;
    static const QString RELATED_DOCS_AR_QUERY;
    static const QString RELATED_DOCS_CAR_QUERY;
    static const QString GET_ARFS;
    static const QString GET_MISC_REPORTS;
    static const QString GET_MISC_ATTACHMENTS;
    static const QString GET_FACILITY_BY_VISIT_NO;

    // Perform-visit audit list
    static const QString GET_BASE_AUDIT;
    static const QString GET_AUDIT_INFO;
    static const QString GET_NOTES_PVA;
    static const QString SAVE_NOTES_PVA;
    static const QString GET_FACILITY_PVA;
    static const QString GET_EMP_NO_PVA;
    static const QString GET_TYPES;
    static const QString INSERT_ATTACHMENT_PVA;
    static const QString CHECK_SPECIAL;

    // Search bases and visit scheduling
    static const QString GET_SEARCH_AUDIT_COUNTRIES;
    static const QString GET_SEARCH_AUDIT_FORM_STATE;
    static const QString GET_SEARCH_AUDIT_TYPE;
    static const QString GET_SEARCH_AUDIT_PERIOD;
    static const QString GET_SEARCH_AUDIT_ROUND;
    static const QString GET_SEARCH_AUDIT_STATUS;
    static const QString audCols;
    static const QString audFrom;
    static const QString audBaseWhere;
    static const QString visitCols;
    static const QString visitFrom;
    static const QString visitBaseWhere;
    static const QString GET_VISIT_TIMES;
    static const QString SQL_SAVE_STATEMENT;
    static const QString UPDATE_AUDIT_PERFORM;
    static const QString ADD_VISIT_HISTORY;
};

} // namespace qtx
