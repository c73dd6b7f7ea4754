-- The server-built database: tables, views and indexes.
--
-- This file is the one description of the database that the sync server builds for an
-- auditor. The stand-in server and the test fixtures create their files from it, so
-- every table a feature reads is declared here, once.
--
-- Conventions kept by every section:
--   * column names are declared in upper case; rows come back keyed by them;
--   * date and date-time columns are declared DATE and hold Julian-day REALs, the form
--     the device binds, so comparisons of dates in SQL hold;
--   * bytes are BLOB, long texts CLOB, short texts VARCHAR2(n), numbers NUMBER;
--   * template-side keys are numbers the back office assigns; instance keys that the
--     device builds (sections, questions, contacts, attachments) are texts;
--   * every table the device changes and the sync uploads carries DIRTY_FLG; the
--     triggers that set it live in server-triggers.sql and are created only after the
--     data is loaded, so a freshly built file has no dirty rows.
--
-- Adding tables: append a new section at the end, opened by a line of the form
--   -- ==== section: <name> ====
-- Statements are separated by semicolons; keep one statement per block.

-- ==== section: reference codes ====

CREATE TABLE norvan_ref_codes (
    RV_DOMAIN VARCHAR2(100) NOT NULL,
    RV_LOW_VALUE VARCHAR2(240),
    RV_HIGH_VALUE VARCHAR2(240),
    RV_MEANING VARCHAR2(240),
    RV_ABBREVIATION VARCHAR2(240)
);
CREATE INDEX norvan_ref_codes_domain_ix ON norvan_ref_codes (RV_DOMAIN, RV_LOW_VALUE);
CREATE INDEX norvan_ref_codes_low_ix ON norvan_ref_codes (RV_LOW_VALUE);

CREATE TABLE countries (
    CODE VARCHAR2(10) PRIMARY KEY,
    NAME VARCHAR2(240)
);

CREATE TABLE states (
    CODE VARCHAR2(10) PRIMARY KEY,
    ABBREV VARCHAR2(10),
    NAME VARCHAR2(240),
    COU_CODE VARCHAR2(10)
);
CREATE INDEX states_cou_ix ON states (COU_CODE);

-- ==== section: audit templates ====

CREATE TABLE nv_audit_templates (
    SEQ NUMBER PRIMARY KEY,
    AUDIT_TYPE VARCHAR2(30) NOT NULL,
    DESCR VARCHAR2(240),
    VERSION_NO NUMBER,
    EFF_DATE DATE,
    EXP_DATE DATE,
    RULE_SEQ NUMBER,
    INFORMATION_NOTE_FLG VARCHAR2(1),
    ATTACH_PHOTO_FLG VARCHAR2(1),
    ATTACH_DOC_FLG VARCHAR2(1),
    NVT_FLG1 VARCHAR2(1),
    NVT_FLG2 VARCHAR2(1),
    NVT_FLG3 VARCHAR2(1),
    AUDIT_SCORE_FORMULA CLOB,
    FAC_REPORT_OPTION VARCHAR2(30),
    AUDIT_REPORT_FOOTER CLOB,
    REPEAT_WINDOW_SIZE NUMBER,
    REPEAT_CRITERIA VARCHAR2(30),
    ADNL_REPEAT_RULE VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_audit_templates_type_ix ON nv_audit_templates (AUDIT_TYPE, EFF_DATE);

CREATE TABLE nv_audit_templates_tl (
    SEQ NUMBER NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    AUDIT_TYPE VARCHAR2(30),
    DESCR VARCHAR2(240),
    PRIMARY KEY (SEQ, LOCALE)
);

CREATE TABLE nv_at_sections (
    SEQ NUMBER PRIMARY KEY,
    AT_SEQ NUMBER NOT NULL,
    SECTION_NAME VARCHAR2(240),
    DSP_SEQ_NBR NUMBER,
    SEC_DSP_ID VARCHAR2(30),
    ATS_ATTRIBTE3 VARCHAR2(240),
    REPEATED_FLG VARCHAR2(1),
    NA_ALLOWED_FLG VARCHAR2(1),
    SCORE_APPLICABLE_FLG VARCHAR2(1),
    CONFIDENTIAL_FLG VARCHAR2(1),
    CATG_LABEL VARCHAR2(240),
    SECTION_CATEGORY VARCHAR2(240),
    SECTION_SCORE_FORMULA CLOB,
    SCORE_FORMULA_TYPE VARCHAR2(30),
    SECTION_GRADE_RULE CLOB,
    CATG_SCORE_FORMULA CLOB,
    CATG_GRADE_RULE CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_at_sections_at_ix ON nv_at_sections (AT_SEQ);

CREATE TABLE nv_at_sections_tl (
    SEQ NUMBER NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    SECTION_NAME VARCHAR2(240),
    PRIMARY KEY (SEQ, LOCALE)
);

CREATE TABLE nv_at_sec_xref (
    PARENT_ATS_SEQ NUMBER NOT NULL,
    CHILD_ATS_SEQ NUMBER NOT NULL,
    PRIMARY KEY (PARENT_ATS_SEQ, CHILD_ATS_SEQ)
);
CREATE INDEX nv_at_sec_xref_child_ix ON nv_at_sec_xref (CHILD_ATS_SEQ);

CREATE TABLE nv_questions (
    SEQ NUMBER PRIMARY KEY,
    QUES_TEXT CLOB,
    QUES_CATG VARCHAR2(30),
    ANSWER_TYPE VARCHAR2(30),
    SAME_FLG VARCHAR2(1),
    BU_CODE VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);

CREATE TABLE nv_questions_tl (
    SEQ NUMBER NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    QUES_TEXT CLOB,
    PRIMARY KEY (SEQ, LOCALE)
);

CREATE TABLE nv_ques_answers (
    SEQ NUMBER PRIMARY KEY,
    QUES_SEQ NUMBER NOT NULL,
    ANSWER VARCHAR2(2000),
    DSP_SEQ_NBR NUMBER
);
CREATE INDEX nv_ques_answers_ques_ix ON nv_ques_answers (QUES_SEQ);

CREATE TABLE nv_ques_answers_tl (
    SEQ NUMBER NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    ANSWER VARCHAR2(2000),
    PRIMARY KEY (SEQ, LOCALE)
);

CREATE TABLE nv_at_sec_questions (
    SEQ NUMBER PRIMARY KEY,
    ATS_SEQ NUMBER NOT NULL,
    QUES_SEQ NUMBER NOT NULL,
    DSP_SEQ_NBR NUMBER,
    QUES_DSP_ID VARCHAR2(30),
    POLICY_NO VARCHAR2(30),
    POLICY_NO2 VARCHAR2(30),
    INFORMATION_NOTE CLOB,
    CONTROL_QUES_FLG VARCHAR2(1),
    CONTROL_ATSQ_SEQ NUMBER,
    QUES_MAX_SCORE NUMBER,
    GROUP_LABEL VARCHAR2(240),
    QUESTION_GROUP VARCHAR2(240),
    QUES_IMPORTANCE_LEVEL VARCHAR2(30),
    QUESTION_SCORE_FORMULA CLOB,
    GROUP_SCORE_FORMULA CLOB,
    GROUP_GRADE_RULE CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_at_sec_questions_ats_ix ON nv_at_sec_questions (ATS_SEQ, DSP_SEQ_NBR);
CREATE INDEX nv_at_sec_questions_ques_ix ON nv_at_sec_questions (QUES_SEQ);

CREATE TABLE nv_at_sec_ques_dtls (
    ATSQ_SEQ NUMBER NOT NULL,
    QA_SEQ NUMBER NOT NULL,
    ANS_SCORE NUMBER,
    CA_APPLICABLE_FLG VARCHAR2(1),
    CRITICAL_ANS_FLG VARCHAR2(1),
    ATSQD_ATTRIBUTE1 VARCHAR2(240),
    EXCL_QUES_FRM_CALC_FLG VARCHAR2(1),
    DEFAULT_ANS_FLG VARCHAR2(1),
    PRIMARY KEY (ATSQ_SEQ, QA_SEQ)
);

CREATE TABLE nv_atsqd_atsq_xref (
    SEQ NUMBER PRIMARY KEY,
    AT_SEQ NUMBER NOT NULL,
    ATSQ_SEQ NUMBER NOT NULL,
    QA_SEQ NUMBER NOT NULL,
    LINKED_ATSQ_SEQ NUMBER NOT NULL
);
CREATE INDEX nv_atsqd_atsq_xref_atsq_ix ON nv_atsqd_atsq_xref (ATSQ_SEQ, QA_SEQ);
CREATE INDEX nv_atsqd_atsq_xref_linked_ix ON nv_atsqd_atsq_xref (LINKED_ATSQ_SEQ, AT_SEQ);

CREATE TABLE nv_policies (
    POLICY_NO VARCHAR2(30) PRIMARY KEY,
    POLICY_NAME VARCHAR2(240),
    POLICY_TEXT CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);

CREATE TABLE nv_policies_tl (
    POLICY_NO VARCHAR2(30) NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    POLICY_TEXT CLOB,
    CREATE_DATE DATE,
    MODIFY_DATE DATE,
    PRIMARY KEY (POLICY_NO, LOCALE)
);

CREATE TABLE nv_predef_note_master (
    BU_CODE VARCHAR2(30) NOT NULL,
    CODE VARCHAR2(30) NOT NULL,
    NOTE_TEXT CLOB,
    PRIMARY KEY (BU_CODE, CODE)
);

CREATE TABLE nv_predef_note_master_tl (
    BU_CODE VARCHAR2(30) NOT NULL,
    CODE VARCHAR2(30) NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    NOTE_TEXT CLOB,
    PRIMARY KEY (BU_CODE, CODE, LOCALE)
);

CREATE TABLE nv_ques_notes (
    QUES_SEQ NUMBER NOT NULL,
    PN_CODE VARCHAR2(30) NOT NULL,
    PN_BU_CODE VARCHAR2(30),
    DSP_SEQ_NBR NUMBER,
    PRIMARY KEY (QUES_SEQ, PN_CODE)
);

-- Translation views: the untranslated row has a NULL LOCALE, every other row is the
-- translation into the locale it names. Each view is exactly its table plus the
-- rows of its "_tl" table; the catalogue's reads rely on that and join the "_tl"
-- tables directly, through their keys.

CREATE VIEW nv_audit_templates_vw AS
    SELECT SEQ, NULL AS LOCALE, AUDIT_TYPE, DESCR FROM nv_audit_templates
    UNION ALL
    SELECT SEQ, LOCALE, AUDIT_TYPE, DESCR FROM nv_audit_templates_tl;

CREATE VIEW nv_at_sections_vw AS
    SELECT SEQ, NULL AS LOCALE, SECTION_NAME FROM nv_at_sections
    UNION ALL
    SELECT SEQ, LOCALE, SECTION_NAME FROM nv_at_sections_tl;

CREATE VIEW nv_questions_vw AS
    SELECT SEQ, NULL AS LOCALE, QUES_TEXT FROM nv_questions
    UNION ALL
    SELECT SEQ, LOCALE, QUES_TEXT FROM nv_questions_tl;

CREATE VIEW nv_ques_answers_vw AS
    SELECT SEQ, NULL AS LOCALE, ANSWER FROM nv_ques_answers
    UNION ALL
    SELECT SEQ, LOCALE, ANSWER FROM nv_ques_answers_tl;

CREATE VIEW nv_policies_vw AS
    SELECT POLICY_NO, NULL AS LOCALE, POLICY_TEXT, CREATE_DATE, MODIFY_DATE FROM nv_policies
    UNION ALL
    SELECT POLICY_NO, LOCALE, POLICY_TEXT, CREATE_DATE, MODIFY_DATE FROM nv_policies_tl;

CREATE VIEW nv_predef_note_master_vw AS
    SELECT BU_CODE, CODE, NULL AS LOCALE, NOTE_TEXT FROM nv_predef_note_master
    UNION ALL
    SELECT BU_CODE, CODE, LOCALE, NOTE_TEXT FROM nv_predef_note_master_tl;

-- ==== section: customers, facilities and contacts ====

CREATE TABLE programs (
    CODE VARCHAR2(30) PRIMARY KEY,
    NAME VARCHAR2(240),
    BU_CODE VARCHAR2(30)
);

CREATE TABLE customers (
    SEQ NUMBER PRIMARY KEY,
    CODE VARCHAR2(30) NOT NULL UNIQUE,
    NAME VARCHAR2(240),
    STORE_NO VARCHAR2(30),
    LANGUAGE_TYPE VARCHAR2(30),
    PRIM_PROG_CODE VARCHAR2(30),
    ADDRESS_LINE1 VARCHAR2(240),
    ADDRESS_LINE2 VARCHAR2(240),
    ADDRESS_LINE3 VARCHAR2(240),
    CITY VARCHAR2(100),
    POSTAL_CODE VARCHAR2(30),
    STATE_CODE VARCHAR2(10),
    COU_CODE VARCHAR2(10),
    PRIM_CUSPX_SEQ NUMBER,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
-- A search by country alone starts from the country's facilities, not from every audit.
CREATE INDEX customers_country_ix ON customers (COU_CODE);

CREATE TABLE nv_facility (
    CUS_CODE VARCHAR2(30) PRIMARY KEY,
    CUS_SEQ NUMBER,
    ADDRESS_LINE1 VARCHAR2(240),
    ADDRESS_LINE2 VARCHAR2(240),
    ADDRESS_LINE3 VARCHAR2(240),
    CITY VARCHAR2(100),
    POSTAL_CODE VARCHAR2(30),
    STATE_CODE VARCHAR2(10),
    COU_CODE VARCHAR2(10),
    PRIM_PH VARCHAR2(40),
    ALT_PH VARCHAR2(40),
    FAX VARCHAR2(40),
    CONTACT_EMAIL_ADDRESS VARCHAR2(240),
    HOURS_AND_CLOSING CLOB,
    DIRECTIONS CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    MODIFY_FLG VARCHAR2(1),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_facility_cus_seq_ix ON nv_facility (CUS_SEQ);

CREATE TABLE cus_prog_xref (
    SEQ NUMBER PRIMARY KEY,
    CUS_SEQ NUMBER NOT NULL,
    PROG_CODE VARCHAR2(30),
    PROG_REP_EMP_NO VARCHAR2(30)
);
CREATE INDEX cus_prog_xref_cus_ix ON cus_prog_xref (CUS_SEQ, PROG_CODE);

CREATE TABLE nv_contact_address (
    SEQ VARCHAR2(30) PRIMARY KEY,
    CUSPX_SEQ NUMBER,
    CUSHD_SEQ NUMBER,
    ADDRESS_TYPE VARCHAR2(30),
    PRIMARY_FLG VARCHAR2(1),
    CORP_CONTACT_FLG VARCHAR2(1),
    SALUTATION_TYPE VARCHAR2(100),
    FIRST_NAME VARCHAR2(100),
    MIDDLE_INITIAL VARCHAR2(10),
    LAST_NAME VARCHAR2(100),
    PRIM_PH VARCHAR2(40),
    ALT_PH1 VARCHAR2(40),
    ALT_PH2 VARCHAR2(40),
    FAX VARCHAR2(40),
    EMAIL_ADDRESS VARCHAR2(240),
    ADDRESS_LINE1 VARCHAR2(240),
    ADDRESS_LINE2 VARCHAR2(240),
    ADDRESS_LINE3 VARCHAR2(240),
    CITY VARCHAR2(100),
    STATE_CODE VARCHAR2(10),
    COU_CODE VARCHAR2(10),
    POSTAL_CODE VARCHAR2(30),
    COMMENTS CLOB,
    JOB_TITLE VARCHAR2(240),
    POSITION VARCHAR2(240),
    MEMBER_TYPE VARCHAR2(30),
    ADDR_SAME_AS_CUS_FLG VARCHAR2(1),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    MODIFY_FLG VARCHAR2(1),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_contact_address_cuspx_ix ON nv_contact_address (CUSPX_SEQ, PRIMARY_FLG);

CREATE TABLE employees (
    EMP_NO VARCHAR2(30) PRIMARY KEY,
    USERNAME VARCHAR2(100),
    NAME VARCHAR2(240),
    PHONE_NO VARCHAR2(40),
    EMAIL VARCHAR2(240)
);
CREATE INDEX employees_username_ix ON employees (USERNAME);

-- ==== section: visits and audits ====

CREATE TABLE nv_audit_type_master (
    AUDIT_TYPE VARCHAR2(30) PRIMARY KEY,
    DESCR VARCHAR2(240),
    STD_CODE VARCHAR2(30)
);

CREATE TABLE cus_std_xref (
    SEQ NUMBER PRIMARY KEY,
    CUS_SEQ NUMBER NOT NULL,
    STD_CODE VARCHAR2(30),
    INTEGRATED_FLG VARCHAR2(1)
);
CREATE INDEX cus_std_xref_cus_ix ON cus_std_xref (CUS_SEQ, STD_CODE);

CREATE TABLE nv_visits (
    VISIT_NO VARCHAR2(30) PRIMARY KEY,
    AUDITOR_EMP_NO VARCHAR2(30),
    SCHDL_START_DATETIME DATE,
    SCHDL_END_DATETIME DATE,
    ACTUAL_START_DATETIME DATE,
    ACTUAL_END_DATETIME DATE,
    ATTEMPTED_FLG VARCHAR2(1),
    TENTATIVE_FLG VARCHAR2(1),
    KQ_JOB_NO VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_visits_start_ix ON nv_visits (SCHDL_START_DATETIME);
-- Alerts count the attempted and the tentative visits.
CREATE INDEX nv_visits_attempted_ix ON nv_visits (ATTEMPTED_FLG);
CREATE INDEX nv_visits_tentative_ix ON nv_visits (TENTATIVE_FLG);

CREATE TABLE kq_app_job_standard (
    JOB_NO VARCHAR2(30) NOT NULL,
    CUSSX_SEQ NUMBER NOT NULL,
    AUDIT_DAYS NUMBER
);
CREATE INDEX kq_app_job_standard_job_ix ON kq_app_job_standard (JOB_NO, CUSSX_SEQ);

CREATE TABLE nv_audits (
    AUDIT_NO VARCHAR2(30) PRIMARY KEY,
    VISIT_NO VARCHAR2(30) NOT NULL,
    FACILITY_CODE VARCHAR2(30),
    COCL_CODE VARCHAR2(30),
    CO_CODE VARCHAR2(30),
    AUDIT_TYPE VARCHAR2(30),
    AUDIT_CATG VARCHAR2(30),
    AUDITOR_EMP_NO VARCHAR2(30),
    DURATION_NBR NUMBER,
    DURATION_UNIT VARCHAR2(10),
    AUTOMATIC_TIMES_FLG VARCHAR2(1),
    RUSH_FLG VARCHAR2(1),
    ANNOUNCED_FLG VARCHAR2(1),
    SCHEDULE_LOCK_FLG VARCHAR2(1),
    NV_FLG1 VARCHAR2(1),
    PROJECT_NO VARCHAR2(30),
    JOB_NO VARCHAR2(30),
    ACTIVITY_NO VARCHAR2(30),
    KQ_JOB_NO VARCHAR2(30),
    SPL_INSTRUCTIONS CLOB,
    DONT_SCHDL_BEFORE_DATE DATE,
    DEADLINE_DATE DATE,
    PERIOD_NO VARCHAR2(30),
    AUDIT_ROUND_NAME VARCHAR2(240),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
-- With the type: the audit days match a visit's audits by type, and by the type
-- alone the planner would walk every audit of that type.
CREATE INDEX nv_audits_visit_ix ON nv_audits (VISIT_NO, AUDIT_TYPE);
CREATE INDEX nv_audits_facility_ix ON nv_audits (FACILITY_CODE);
CREATE INDEX nv_audits_type_ix ON nv_audits (AUDIT_TYPE);
CREATE INDEX nv_audits_deadline_ix ON nv_audits (DEADLINE_DATE);
-- Alerts count the rush audits.
CREATE INDEX nv_audits_rush_ix ON nv_audits (RUSH_FLG);

CREATE TABLE nv_audit_perform (
    AUDIT_NO VARCHAR2(30) PRIMARY KEY,
    VISIT_NO VARCHAR2(30),
    AT_SEQ NUMBER,
    AUDIT_STATUS VARCHAR2(30),
    COMPLETED_FLG VARCHAR2(1),
    ATTEMPTED_FLG VARCHAR2(1),
    ATTEMPTED_REASON VARCHAR2(2000),
    QTX_MARK_FLG VARCHAR2(1),
    MARK_NUMBER NUMBER,
    FAC_AUDIT_CONTACT_NAME VARCHAR2(240),
    AUDIT_NOTE CLOB,
    SCHDL_START_DATETIME DATE,
    SCHDL_END_DATETIME DATE,
    SCORE NUMBER,
    FINAL_SCORE NUMBER,
    AUDIT_RESULT VARCHAR2(240),
    AUDIT_DEDUCTION NUMBER,
    MAX_AUDIT_SCORE NUMBER,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_audit_perform_visit_ix ON nv_audit_perform (VISIT_NO);

CREATE TABLE nv_visit_history (
    VISIT_NO VARCHAR2(30) NOT NULL,
    FROM_SCHED_START_DATE DATE,
    TO_SCHED_START_DATE DATE,
    FROM_SCHED_END_DATE DATE,
    TO_SCHED_END_DATE DATE,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_visit_history_visit_ix ON nv_visit_history (VISIT_NO);

CREATE TABLE nv_agreements (
    AUDIT_TYPE VARCHAR2(30) NOT NULL,
    ATTEMPTED_AUDIT_TYPE VARCHAR2(30),
    ACTIVE_FLG VARCHAR2(1)
);
CREATE INDEX nv_agreements_type_ix ON nv_agreements (AUDIT_TYPE);

CREATE TABLE cus_product_master (
    SEQ NUMBER PRIMARY KEY,
    PRODUCT_NAME VARCHAR2(240),
    PROD_CODE VARCHAR2(30),
    FAC_REPORT_OPTION VARCHAR2(30)
);

CREATE TABLE cus_product_audits (
    SEQ NUMBER PRIMARY KEY,
    AUDIT_NO VARCHAR2(30) NOT NULL,
    PROD_SEQ NUMBER
);
CREATE INDEX cus_product_audits_audit_ix ON cus_product_audits (AUDIT_NO);

CREATE TABLE nv_audit_clientdata (
    SEQ NUMBER,
    AUDIT_NO VARCHAR2(30)
);
CREATE INDEX nv_audit_clientdata_audit_ix ON nv_audit_clientdata (AUDIT_NO);

CREATE TABLE nv_reports (
    SEQ NUMBER PRIMARY KEY,
    REPORT_TYPE VARCHAR2(30),
    AUDIT_TYPE VARCHAR2(30),
    FACILITY_NO NUMBER,
    JOB_NAME VARCHAR2(240),
    REPORT BLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
-- With the date: an audit's newest reports of a kind are read in index order, not sorted.
CREATE INDEX nv_reports_facility_ix ON nv_reports (FACILITY_NO, REPORT_TYPE, AUDIT_TYPE, CREATE_DATE);

-- ==== section: audit instances and evidence ====
-- The device creates these rows from the templates while an audit is performed.
-- Their keys are unique, so instantiation and section repeat insert-or-ignore.

CREATE TABLE nv_audit_sections (
    SEQ VARCHAR2(100) PRIMARY KEY,
    AUDIT_NO VARCHAR2(30) NOT NULL,
    ATS_SEQ NUMBER NOT NULL,
    PARENT_AUS_SEQ VARCHAR2(100),
    SECTION_NAME VARCHAR2(240),
    NA_FLG VARCHAR2(1),
    SCORE NUMBER,
    MAX_SECTION_SCORE NUMBER,
    SEC_FINAL_SCORE NUMBER,
    SEC_RESULT VARCHAR2(240),
    SEC_DEDUCTION NUMBER,
    CATG_LABEL VARCHAR2(240),
    CATG_NAME VARCHAR2(240),
    CATG_SCORE NUMBER,
    CATG_MAX_SCORE NUMBER,
    CATG_DEDUCTION NUMBER,
    CATG_FINAL_SCORE NUMBER,
    CATG_RESULT VARCHAR2(240),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_audit_sections_audit_ix ON nv_audit_sections (AUDIT_NO, ATS_SEQ);
CREATE INDEX nv_audit_sections_parent_ix ON nv_audit_sections (PARENT_AUS_SEQ);

CREATE TABLE nv_audit_sec_questions (
    SEQ VARCHAR2(120) PRIMARY KEY,
    AUDIT_NO VARCHAR2(30) NOT NULL,
    AUS_SEQ VARCHAR2(100) NOT NULL,
    ATSQ_SEQ NUMBER NOT NULL,
    QUES_SEQ NUMBER NOT NULL,
    QA_SEQ NUMBER,
    PARENT_AUSQ_SEQ VARCHAR2(120),
    ANSWER CLOB,
    NOTES CLOB,
    CA_FLG VARCHAR2(1),
    CRITICAL_FLG VARCHAR2(1),
    AUSQ_ATTRIBUTE1 VARCHAR2(240),
    AUSQ_ATTRIBUTE2 VARCHAR2(240),
    INFORMATION_NOTE CLOB,
    SCORE NUMBER,
    MAX_QUESTION_SCORE NUMBER,
    FINAL_SCORE NUMBER,
    REPEAT_COUNT NUMBER,
    GROUP_LABEL VARCHAR2(240),
    GROUP_NAME VARCHAR2(240),
    GROUP_SCORE NUMBER,
    GROUP_MAX_SCORE NUMBER,
    GROUP_DEDUCTION NUMBER,
    GROUP_FINAL_SCORE NUMBER,
    GROUP_RESULT VARCHAR2(240),
    QUES_IMPORTANCE_LEVEL VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_audit_sec_questions_aus_ix ON nv_audit_sec_questions (AUS_SEQ);
CREATE INDEX nv_audit_sec_questions_audit_ix ON nv_audit_sec_questions (AUDIT_NO, QUES_SEQ);
CREATE INDEX nv_audit_sec_questions_parent_ix ON nv_audit_sec_questions (PARENT_AUSQ_SEQ);
CREATE INDEX nv_audit_sec_questions_atsq_ix ON nv_audit_sec_questions (ATSQ_SEQ);

CREATE TABLE nv_audit_qdtl_adnl_note (
    AUSQ_SEQ VARCHAR2(120) NOT NULL,
    PN_BU_CODE VARCHAR2(30) NOT NULL,
    PN_CODE VARCHAR2(30) NOT NULL,
    ADDL_NOTES CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1),
    PRIMARY KEY (AUSQ_SEQ, PN_BU_CODE, PN_CODE)
);

CREATE TABLE nv_attachments (
    ID VARCHAR2(100) PRIMARY KEY,
    FACILITY_CODE VARCHAR2(30),
    OBJECT_TYPE VARCHAR2(30),
    OBJECT_REF VARCHAR2(100),
    ATTACHMENT_TYPE VARCHAR2(30),
    ATTACHMENT_NAME VARCHAR2(240),
    DESCRIPTION VARCHAR2(2000),
    ATTACHMENT BLOB,
    NVAT_ATTRIBUTE1 VARCHAR2(240),
    NVAT_ATTRIBUTE2 VARCHAR2(240),
    NVAT_ATTRIBUTE3 VARCHAR2(240),
    NVAT_ATTRIBUTE4 VARCHAR2(240),
    NVAT_ATTRIBUTE5 VARCHAR2(240),
    NVAT_ATTRIBUTE6 VARCHAR2(240),
    ATTACHMENT_CATG VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_attachments_scope_ix ON nv_attachments (NVAT_ATTRIBUTE3, NVAT_ATTRIBUTE2);
CREATE INDEX nv_attachments_object_ix ON nv_attachments (OBJECT_REF, OBJECT_TYPE);

-- ==== section: synchronisation ====

CREATE TABLE nv_sync_tables (
    TABLE_NAME VARCHAR2(100) NOT NULL,
    SYNC_DIRECTION VARCHAR2(1),
    SYNC_ORDER NUMBER
);

CREATE TABLE user_deletes (
    USERNAME VARCHAR2(30),
    DELETE_STATEMENT CLOB NOT NULL,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    SYNC_DATE DATE,
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);

CREATE TABLE sync_nv_activation (
    ACT_CODE VARCHAR2(100) NOT NULL,
    PROFILE_CODE VARCHAR2(30)
);
CREATE INDEX sync_nv_activation_code_ix ON sync_nv_activation (ACT_CODE);

-- ==== section: profiles ====

CREATE TABLE nv_profiles (
    SEQ NUMBER PRIMARY KEY,
    CODE VARCHAR2(30) NOT NULL
);
CREATE INDEX nv_profiles_code_ix ON nv_profiles (CODE);

CREATE TABLE nv_profile_ui_restrictions (
    PROFILE_SEQ NUMBER NOT NULL,
    UI_CODE VARCHAR2(240) NOT NULL,
    SHOW_HIDE VARCHAR2(1)
);
CREATE INDEX nv_profile_ui_restrictions_ix ON nv_profile_ui_restrictions (PROFILE_SEQ, UI_CODE);

CREATE TABLE nv_profile_labels (
    PROFILE_SEQ NUMBER NOT NULL,
    LABEL_REF VARCHAR2(240) NOT NULL,
    LABEL_VALUE VARCHAR2(2000)
);
CREATE INDEX nv_profile_labels_ix ON nv_profile_labels (PROFILE_SEQ, LABEL_REF);

-- ==== section: scoring, grading and validation ====
-- Score formulas, the SQL tags they name, grade rule sets and supplementary
-- formulas of the templates, the templates' own validation queries, and the
-- client's records of earlier audits that repeat counts are taken from. All of
-- them are read only on the device.

CREATE TABLE nv_score_formula (
    SEQ NUMBER PRIMARY KEY,
    FINALSCORE_FORMULA CLOB,
    ACTUALSCORE_FORMULA CLOB,
    MAXSCORE_FORMULA CLOB,
    DEDUCTABLE_FORMULA CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);

CREATE TABLE nv_score_tags (
    TAG_NAME VARCHAR2(240) NOT NULL,
    APPLICABLE_COMPONENT VARCHAR2(30) NOT NULL,
    TAG_DEFINITION CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_score_tags_name_ix ON nv_score_tags (TAG_NAME, APPLICABLE_COMPONENT);

CREATE TABLE nv_auditgrade_dtls (
    SEQ NUMBER,
    RULE_SEQ NUMBER NOT NULL,
    GRADE_FORMULA CLOB,
    AUDIT_GRADE VARCHAR2(240),
    GRADE_COMMENTS CLOB,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_auditgrade_dtls_rule_ix ON nv_auditgrade_dtls (RULE_SEQ);

CREATE TABLE nv_at_supp_score_grade (
    OBJECT_REF VARCHAR2(100) NOT NULL,
    OBJECT_TYPE VARCHAR2(30) NOT NULL,
    SCORE_FORMULA_SEQ NUMBER,
    GRADE_RULE_SEQ NUMBER,
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_at_supp_score_grade_ref_ix ON nv_at_supp_score_grade (OBJECT_REF, OBJECT_TYPE);

CREATE TABLE nv_audit_validations (
    NV_AT_SEQ NUMBER NOT NULL,
    BNF_VALIDATION CLOB,
    ERROR_LABEL_REF VARCHAR2(240),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30)
);
CREATE INDEX nv_audit_validations_at_ix ON nv_audit_validations (NV_AT_SEQ);

CREATE TABLE nv_vexmoor_pre_audits (
    AUDIT_NO VARCHAR2(30) PRIMARY KEY,
    FAC_CODE VARCHAR2(30),
    AUDIT_TYPE VARCHAR2(30),
    AUDIT_DATE DATE
);
CREATE INDEX nv_vexmoor_pre_audits_fac_ix ON nv_vexmoor_pre_audits (FAC_CODE, AUDIT_TYPE, AUDIT_DATE);

CREATE TABLE nv_vexmoor_nc_questions (
    AUDIT_NO VARCHAR2(30) NOT NULL,
    AUSQ_SEQ VARCHAR2(120),
    QUESTION_LABEL VARCHAR2(30),
    REPEAT_COUNT NUMBER,
    CRITICAL_FLG VARCHAR2(1)
);
CREATE INDEX nv_vexmoor_nc_questions_ix ON nv_vexmoor_nc_questions (AUDIT_NO, QUESTION_LABEL);

-- ==== section: alerts ====
-- Alerts are queries the back office defines: a SELECT list and the rest of the
-- statement from its FROM clause on, per language (a NULL LOCALE serves every
-- language), and the captions of the result columns to show. Result columns are
-- named KIND_NAME: FLG_ flags, BTN_ targets, DAT_ dates, anything else text.

CREATE TABLE nv_alert_master (
    ALERT_ID NUMBER NOT NULL,
    ALERT_NAME VARCHAR2(240),
    SQL_SELECT CLOB,
    SQL_WHERE CLOB,
    LOCALE VARCHAR2(10)
);
CREATE INDEX nv_alert_master_id_ix ON nv_alert_master (ALERT_ID, LOCALE);

CREATE VIEW NV_ALERT_MASTER_VW AS
    SELECT ALERT_ID, ALERT_NAME, SQL_SELECT, SQL_WHERE, LOCALE FROM nv_alert_master;

CREATE TABLE nv_alert_columns (
    ALERT_ID NUMBER NOT NULL,
    COL_NAME VARCHAR2(100) NOT NULL,
    COL_DISP_LABEL VARCHAR2(240),
    COL_WRAP_FLG VARCHAR2(1),
    COL_DISP_SIZE NUMBER
);
CREATE INDEX nv_alert_columns_id_ix ON nv_alert_columns (ALERT_ID);

-- ==== section: calendar and scheduling ====
-- Blackout dates and weekdays, the audits' daily time windows (NV_ATTRIBUTE2, written
-- HH:MM-HH:MM), the facility agreements behind the mandatory advance days, and the
-- auditor's own activities, which the device adds, changes and deletes.

ALTER TABLE nv_audits ADD COLUMN NV_ATTRIBUTE2 VARCHAR2(240);
ALTER TABLE nv_audits ADD COLUMN FAGR_SEQ NUMBER;
ALTER TABLE nv_audit_type_master ADD COLUMN PROG_CODE VARCHAR2(30);
ALTER TABLE nv_agreements ADD COLUMN SEQ NUMBER;
ALTER TABLE nv_agreements ADD COLUMN MANDATORY_ADVANCE_SCHEDULE NUMBER;
CREATE INDEX nv_agreements_seq_ix ON nv_agreements (SEQ);
CREATE INDEX nv_audits_client_ix ON nv_audits (COCL_CODE);

-- A weekday blackout has WEEKLY_BLACKOUT_DATE ('MON'); a dated one BLACKOUT_DATE.
-- OBD_ATTRIBUTE1 limits a row to one audit category, OBD_ATTRIBUTE2 to a time of day;
-- a row whose six scope codes are all NULL applies to every visit.
CREATE TABLE nv_blackout_dates (
    SEQ NUMBER PRIMARY KEY,
    BLACKOUT_DATE DATE,
    WEEKLY_BLACKOUT_DATE VARCHAR2(10),
    OBD_ATTRIBUTE1 VARCHAR2(240),
    OBD_ATTRIBUTE2 VARCHAR2(240),
    BU_CODE VARCHAR2(30),
    PROG_CODE VARCHAR2(30),
    AT_CODE VARCHAR2(30),
    CL_CODE VARCHAR2(30),
    CO_CODE VARCHAR2(30),
    FAC_CODE VARCHAR2(30)
);
CREATE INDEX nv_blackout_dates_fac_ix ON nv_blackout_dates (FAC_CODE);
CREATE INDEX nv_blackout_dates_date_ix ON nv_blackout_dates (BLACKOUT_DATE);

CREATE TABLE nv_fac_agreements (
    SEQ NUMBER PRIMARY KEY,
    AGR_SEQ NUMBER
);

CREATE TABLE nv_emp_calendar (
    SEQ VARCHAR2(60) PRIMARY KEY,
    EMP_NO VARCHAR2(30),
    START_DATE_TIME DATE,
    END_DATE_TIME DATE,
    TIME_ZONE VARCHAR2(30),
    NAME VARCHAR2(240),
    DESCR VARCHAR2(2000),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_emp_calendar_start_ix ON nv_emp_calendar (START_DATE_TIME);

-- ==== section: reports ====
-- What the audit reports read beside the audit itself: the grade comments and
-- their translations, the labels of the client programme report in the
-- facility's language, and the service providers a user may see.

CREATE TABLE nv_auditgrade_dtls_tl (
    SEQ NUMBER NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    AUDIT_GRADE VARCHAR2(240),
    GRADE_COMMENTS CLOB,
    PRIMARY KEY (SEQ, LOCALE)
);

CREATE VIEW nv_auditgrade_dtls_vw AS
    SELECT SEQ, NULL AS LOCALE, AUDIT_GRADE, GRADE_COMMENTS FROM nv_auditgrade_dtls
    UNION ALL
    SELECT SEQ, LOCALE, AUDIT_GRADE, GRADE_COMMENTS FROM nv_auditgrade_dtls_tl;

CREATE TABLE nv_misc_translation (
    LABEL_VALUE VARCHAR2(240) NOT NULL,
    LOCALE VARCHAR2(10) NOT NULL,
    TRANSLATION VARCHAR2(2000),
    PRIMARY KEY (LABEL_VALUE, LOCALE)
);

CREATE TABLE zp_service_providers (
    SEQ NUMBER PRIMARY KEY,
    SERVICE_PROVIDER VARCHAR2(240)
);

CREATE TABLE zp_user_fac_Access (
    USERNAME VARCHAR2(100) NOT NULL,
    CSP_SEQ NUMBER
);
CREATE INDEX zp_user_fac_access_user_ix ON zp_user_fac_Access (USERNAME);

-- ==== section: submission ====
-- What submitting a visit writes beside the audits (the status history and the
-- visit's EPSF detail rows, both uploaded), and the report templates that tell
-- whether an audit's report comes from the external generator and in which format.

CREATE TABLE NV_AUDIT_STATUS_HISTORY (
    AUDIT_NO VARCHAR2(30) NOT NULL,
    FROM_STATUS VARCHAR2(30),
    TO_STATUS VARCHAR2(30),
    CHANGE_DATE DATE,
    REASON_FOR_CHANGE VARCHAR2(2000),
    CHANGED_BY VARCHAR2(30),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nv_audit_status_history_audit_ix ON NV_AUDIT_STATUS_HISTORY (AUDIT_NO);

CREATE TABLE NVI_EPSF_DTLS (
    SEQ NUMBER PRIMARY KEY,
    VISIT_NO VARCHAR2(30) NOT NULL,
    EPSF_CODE VARCHAR2(30),
    RECORD_STATUS_FLG VARCHAR2(1),
    CREATE_DATE DATE,
    CREATE_USER VARCHAR2(30),
    MODIFY_DATE DATE,
    MODIFY_USER VARCHAR2(30),
    DIRTY_FLG VARCHAR2(1)
);
CREATE INDEX nvi_epsf_dtls_visit_ix ON NVI_EPSF_DTLS (VISIT_NO);

CREATE TABLE nv_report_template_master (
    REPORT_NAME VARCHAR2(100) PRIMARY KEY,
    RTM_ATTRIBUTE2 VARCHAR2(30),
    QUERY_TEMPLATE_FOR_ZORVIK VARCHAR2(240)
);

CREATE TABLE nv_report_template_files (
    FILE_NAME VARCHAR2(240) NOT NULL,
    FILE_TYPE VARCHAR2(30)
);
