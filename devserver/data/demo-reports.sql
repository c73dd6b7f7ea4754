-- Earlier reports that the stand-in sync server keeps back from the database files it
-- builds; the device fetches them per visit ("RemoteCall"/"loadReportsForVisit"). A
-- report belongs to a visit when it was filed for the facility and audit type of one of
-- the visit's audits. Loaded into a table shaped like nv_reports.

INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, JOB_NAME, REPORT, CREATE_DATE, CREATE_USER) VALUES
    (9101, 'AR', 'FOODSAFE', 301, 'J-4701',
        CAST('%PDF-1.4 food safety audit report of round 2' AS BLOB), julianday('now', '-180 days'), 'ADMIN'),
    (9102, 'CAR', 'FOODSAFE', 301, 'J-4701',
        CAST('%PDF-1.4 corrective action report of round 2' AS BLOB), julianday('now', '-175 days'), 'ADMIN'),
    (9103, 'AR', 'SANITATION', 301, 'J-4702',
        CAST('%PDF-1.4 sanitation audit report of round 2' AS BLOB), julianday('now', '-170 days'), 'ADMIN'),
    (9104, 'AR', 'FOODSAFE', 302, 'J-4703',
        CAST('%PDF-1.4 food safety audit report of the bakery' AS BLOB), julianday('now', '-160 days'), 'ADMIN');
