-- Earlier reports that the stand-in sync server keeps back from the database files it
-- builds; the device fetches them per visit ("RemoteCall"/"loadReportsForVisit"). A
-- report belongs to a visit when it was filed for the facility and audit type of one of
-- the visit's audits. Loaded into a table shaped like nv_reports.

-- A one-page PDF whose one line of text is written between head and tail, padded to
-- 60 characters, so the cross-reference offsets hold for every report ('~' stands for
-- the blank that ends each cross-reference entry).
CREATE TEMP TABLE demo_pdf AS SELECT '%PDF-1.4
1 0 obj
<< /Type /Catalog /Pages 2 0 R >>
endobj
2 0 obj
<< /Type /Pages /Kids [3 0 R] /Count 1 >>
endobj
3 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>
endobj
4 0 obj
<< /Length 91 >>
stream
BT /F1 14 Tf 72 760 Td (' AS head,
    replace(') Tj ET
endstream
endobj
5 0 obj
<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>
endobj
xref
0 6
0000000000 65535 f~
0000000009 00000 n~
0000000058 00000 n~
0000000115 00000 n~
0000000241 00000 n~
0000000382 00000 n~
trailer
<< /Size 6 /Root 1 0 R >>
startxref
452
%%EOF
', '~', ' ') AS tail;

INSERT INTO nv_reports (SEQ, REPORT_TYPE, AUDIT_TYPE, FACILITY_NO, JOB_NAME, REPORT, CREATE_DATE, CREATE_USER) VALUES
    (9101, 'AR', 'FOODSAFE', 301, 'J-4701',
        (SELECT CAST(head || printf('%-60s', 'Harbour Street Deli - food safety audit report, round 2') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-180 days'), 'ADMIN'),
    (9102, 'CAR', 'FOODSAFE', 301, 'J-4701',
        (SELECT CAST(head || printf('%-60s', 'Harbour Street Deli - corrective action report, round 2') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-175 days'), 'ADMIN'),
    (9103, 'AR', 'SANITATION', 301, 'J-4702',
        (SELECT CAST(head || printf('%-60s', 'Harbour Street Deli - sanitation audit report, round 2') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-170 days'), 'ADMIN'),
    (9104, 'AR', 'FOODSAFE', 302, 'J-4703',
        (SELECT CAST(head || printf('%-60s', 'Northgate Bakery - food safety audit report') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-160 days'), 'ADMIN');
DROP TABLE demo_pdf;
