-- The server-built database: triggers that mark changed rows for upload.
--
-- The application never writes DIRTY_FLG itself; these triggers set it to 'Y' on every
-- insert and update of a table the sync uploads, so a row the device changed reaches the
-- next upload. They are created after the data is loaded, so the rows a freshly built
-- file carries are not dirty. The guard keeps the triggers' own update from marking the
-- row again.
--
-- Adding a table to the upload: give it a DIRTY_FLG column in server-schema.sql and append
-- its two triggers here, in a section opened by
--   -- ==== section: <name> ====

-- ==== section: customers, facilities and contacts ====

CREATE TRIGGER nv_facility_dirty_ins AFTER INSERT ON nv_facility
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_facility SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_facility_dirty_upd AFTER UPDATE ON nv_facility
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_facility SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_contact_address_dirty_ins AFTER INSERT ON nv_contact_address
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_contact_address SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_contact_address_dirty_upd AFTER UPDATE ON nv_contact_address
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_contact_address SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

-- ==== section: visits and audits ====

CREATE TRIGGER nv_visits_dirty_ins AFTER INSERT ON nv_visits
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_visits SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_visits_dirty_upd AFTER UPDATE ON nv_visits
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_visits SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_perform_dirty_ins AFTER INSERT ON nv_audit_perform
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_perform SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_perform_dirty_upd AFTER UPDATE ON nv_audit_perform
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_perform SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_visit_history_dirty_ins AFTER INSERT ON nv_visit_history
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_visit_history SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_visit_history_dirty_upd AFTER UPDATE ON nv_visit_history
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_visit_history SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

-- ==== section: audit instances and evidence ====

CREATE TRIGGER nv_audit_sections_dirty_ins AFTER INSERT ON nv_audit_sections
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_sections SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_sections_dirty_upd AFTER UPDATE ON nv_audit_sections
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_sections SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_sec_questions_dirty_ins AFTER INSERT ON nv_audit_sec_questions
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_sec_questions SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_sec_questions_dirty_upd AFTER UPDATE ON nv_audit_sec_questions
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_sec_questions SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_qdtl_adnl_note_dirty_ins AFTER INSERT ON nv_audit_qdtl_adnl_note
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_qdtl_adnl_note SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_qdtl_adnl_note_dirty_upd AFTER UPDATE ON nv_audit_qdtl_adnl_note
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_audit_qdtl_adnl_note SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_attachments_dirty_ins AFTER INSERT ON nv_attachments
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_attachments SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_attachments_dirty_upd AFTER UPDATE ON nv_attachments
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_attachments SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

-- ==== section: calendar and scheduling ====

CREATE TRIGGER nv_emp_calendar_dirty_ins AFTER INSERT ON nv_emp_calendar
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_emp_calendar SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_emp_calendar_dirty_upd AFTER UPDATE ON nv_emp_calendar
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE nv_emp_calendar SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

-- ==== section: submission ====

CREATE TRIGGER nv_audit_status_history_dirty_ins AFTER INSERT ON NV_AUDIT_STATUS_HISTORY
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE NV_AUDIT_STATUS_HISTORY SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nv_audit_status_history_dirty_upd AFTER UPDATE ON NV_AUDIT_STATUS_HISTORY
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE NV_AUDIT_STATUS_HISTORY SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nvi_epsf_dtls_dirty_ins AFTER INSERT ON NVI_EPSF_DTLS
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE NVI_EPSF_DTLS SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER nvi_epsf_dtls_dirty_upd AFTER UPDATE ON NVI_EPSF_DTLS
WHEN NEW.DIRTY_FLG IS NOT 'Y'
BEGIN
    UPDATE NVI_EPSF_DTLS SET DIRTY_FLG = 'Y' WHERE rowid = NEW.rowid;
END;
