-- The organisation's data that the stand-in sync server starts from: a small chain of
-- food outlets, their visits for the coming days, two audit forms and everything those
-- forms need. Loaded into the server's own database after resources/schema/server-schema.sql;
-- every auditor's database file is built from it. Dates are Julian-day numbers relative to
-- the day the server starts, so the visits are always upcoming.

-- ==== section: reference codes ====

INSERT INTO norvan_ref_codes (RV_DOMAIN, RV_LOW_VALUE, RV_HIGH_VALUE, RV_MEANING, RV_ABBREVIATION) VALUES
    ('LANGUAGE TYPE', 'ENGLISH', '1', 'English', 'en_US'),
    ('LANGUAGE TYPE', 'SPANISH', '2', 'Spanish', 'es_ES'),
    ('ATTACHMENTTYPE_AU', 'TEMPLOG', '1', 'Temperature log', 'AUDIT'),
    ('ATTACHMENTTYPE_AU', 'PESTREPORT', '2', 'Pest control report', 'AUDIT'),
    ('ATTACHMENTTYPE_AU', 'AUDITREPORT', '3', 'Audit report', 'AUDIT'),
    ('ATTACHMENTTYPE', 'PHOTO', NULL, 'Photo', NULL),
    ('ATTACHMENTTYPE', 'OTHER', NULL, 'Other document', NULL),
    ('SALUTATION TYPE', 'MR', '1', 'Mr.', NULL),
    ('SALUTATION TYPE', 'MS', '2', 'Ms.', NULL),
    ('SALUTATION TYPE', 'DR', '3', 'Dr.', NULL),
    ('PERFORM FUTURE AUDIT', 'FOOD', NULL, 'Food visits may start a day early', '1');

INSERT INTO countries (CODE, NAME) VALUES ('US', 'United States'), ('ES', 'Spain');
INSERT INTO states (CODE, ABBREV, NAME, COU_CODE) VALUES
    ('OR', 'OR', 'Oregon', 'US'),
    ('WA', 'WA', 'Washington', 'US'),
    ('MD', 'M', 'Madrid', 'ES');

-- ==== section: audit templates ====

INSERT INTO nv_audit_type_master (AUDIT_TYPE, DESCR, STD_CODE) VALUES
    ('FOODSAFE', 'Food safety audit', 'FS'),
    ('SANITATION', 'Sanitation audit', 'SAN'),
    ('ALLERGEN', 'Allergen control audit', 'FS');

INSERT INTO nv_audit_templates (SEQ, AUDIT_TYPE, VERSION_NO, EFF_DATE, EXP_DATE, INFORMATION_NOTE_FLG,
        ATTACH_PHOTO_FLG, ATTACH_DOC_FLG, AUDIT_SCORE_FORMULA, CREATE_DATE, CREATE_USER) VALUES
    (100, 'FOODSAFE', 3, julianday('now', '-1 year'), julianday('now', '+1 year'), 'Y', 'Y', 'Y',
        NULL, julianday('now', '-1 year'), 'ADMIN'),
    (200, 'SANITATION', 1, julianday('now', '-1 year'), julianday('now', '+1 year'), 'N', 'Y', 'N',
        NULL, julianday('now', '-1 year'), 'ADMIN');
INSERT INTO nv_audit_templates_tl (SEQ, LOCALE, AUDIT_TYPE) VALUES
    (100, 'es_ES', 'SEGURIDAD ALIMENTARIA');

-- Food safety: Receiving, Storage (repeatable, with Cold storage nested inside) and
-- Personal hygiene (may be marked not applicable).
INSERT INTO nv_at_sections (SEQ, AT_SEQ, SECTION_NAME, DSP_SEQ_NBR, SEC_DSP_ID, REPEATED_FLG, NA_ALLOWED_FLG,
        SCORE_APPLICABLE_FLG, CATG_LABEL, SECTION_CATEGORY) VALUES
    (1001, 100, 'Receiving', 1, '1', 'N', 'N', 'Y', 'Category', 'Operations'),
    (1002, 100, 'Storage area', 2, '2', 'Y', 'N', 'Y', 'Category', 'Operations'),
    (1003, 100, 'Cold storage', 1, '2.1', 'N', 'Y', 'Y', 'Category', 'Operations'),
    (1004, 100, 'Personal hygiene', 3, '3', 'N', 'Y', 'Y', 'Category', 'People'),
    (1005, 100, 'Equipment checks', 4, NULL, 'N', 'N', 'Y', 'Category', 'Operations'),
    (1007, 100, 'Outdoor areas', 6, '6', 'N', 'Y', 'Y', 'Category', 'Operations'),
    (1008, 100, 'Loading bay', 1, '6.1', 'N', 'N', 'Y', 'Category', 'Operations'),
    (2001, 200, 'Kitchen surfaces', 1, '1', 'Y', 'N', 'Y', NULL, NULL),
    (2002, 200, 'Waste handling', 2, '2', 'N', 'Y', 'Y', NULL, NULL);
-- Equipment checks has no display id and sixteen questions, among them a control
-- question and a trigger whose own trigger question has a trigger; the temperature
-- log is shown as one table however many copies it has; outdoor areas hold only the
-- nested loading bay.
INSERT INTO nv_at_sections (SEQ, AT_SEQ, SECTION_NAME, DSP_SEQ_NBR, SEC_DSP_ID, REPEATED_FLG, NA_ALLOWED_FLG,
        SCORE_APPLICABLE_FLG, CATG_LABEL, SECTION_CATEGORY, ATS_ATTRIBTE3) VALUES
    (1006, 100, 'Temperature log', 5, '5', 'Y', 'N', 'Y', 'Category', 'Operations', 'TABLE');
INSERT INTO nv_at_sec_xref (PARENT_ATS_SEQ, CHILD_ATS_SEQ) VALUES (1002, 1003), (1007, 1008);
INSERT INTO nv_at_sections_tl (SEQ, LOCALE, SECTION_NAME) VALUES
    (1001, 'es_ES', 'Recepción'),
    (1002, 'es_ES', 'Almacén'),
    (1003, 'es_ES', 'Cámara frigorífica'),
    (1004, 'es_ES', 'Higiene personal');

-- Master questions: all four answer types.
INSERT INTO nv_questions (SEQ, QUES_TEXT, QUES_CATG, ANSWER_TYPE, SAME_FLG, BU_CODE) VALUES
    (5001, 'Are deliveries checked for temperature on arrival?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5002, 'Why was the delivery not checked?', 'OPS', 'NARRATIVE', 'N', 'FOOD'),
    (5003, 'How are dry goods stored?', 'OPS', 'DROPDOWN', 'N', 'FOOD'),
    (5004, 'Temperature of the walk-in cooler (°C)', 'OPS', 'NUMERIC', 'N', 'FOOD'),
    (5005, 'Do staff wash their hands before handling food?', 'PEOPLE', 'RADIO', 'Y', 'FOOD'),
    (5006, 'Describe the condition of the preparation surfaces.', 'SAN', 'NARRATIVE', 'N', 'SAN'),
    (5007, 'Are waste bins lidded and emptied daily?', 'SAN', 'RADIO', 'N', 'SAN'),
    (5008, 'What was done about the waste left out?', 'SAN', 'NARRATIVE', 'N', 'SAN'),
    (5101, 'Is the equipment cleaning schedule followed?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5102, 'Is the slicer guard fitted and undamaged?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5103, 'Has the slicer been taken out of use until repaired?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5104, 'Who decided to keep the slicer in use, and why?', 'OPS', 'NARRATIVE', 'N', 'FOOD'),
    (5105, 'Are probe thermometers calibrated this year?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5106, 'Is the dishwasher rinse at 82 °C or above?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5107, 'Are chopping boards colour coded?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5108, 'Are mixers and blenders cleaned after each use?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5109, 'Is the ice machine cleaned monthly?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5110, 'Are oven seals intact?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5111, 'Is the extraction hood free of grease build-up?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5112, 'Are fridge door gaskets clean and whole?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5113, 'Are scales checked against a test weight?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5114, 'Are vacuum packers cleaned between products?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5115, 'Is the hand-wash sink kept free of equipment?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5116, 'Are broken utensils removed from use?', 'OPS', 'RADIO', 'N', 'FOOD'),
    (5117, 'Morning cold room reading (°C)', 'OPS', 'NUMERIC', 'N', 'FOOD'),
    (5118, 'Evening cold room reading (°C)', 'OPS', 'NUMERIC', 'N', 'FOOD'),
    (5119, 'Is the loading bay kept clear of waste?', 'OPS', 'RADIO', 'N', 'FOOD');
INSERT INTO nv_questions_tl (SEQ, LOCALE, QUES_TEXT) VALUES
    (5001, 'es_ES', '¿Se comprueba la temperatura de las entregas al llegar?'),
    (5002, 'es_ES', '¿Por qué no se comprobó la entrega?'),
    (5003, 'es_ES', '¿Cómo se almacenan los productos secos?'),
    (5004, 'es_ES', 'Temperatura de la cámara frigorífica (°C)'),
    (5005, 'es_ES', '¿Se lava el personal las manos antes de manipular alimentos?');

INSERT INTO nv_ques_answers (SEQ, QUES_SEQ, ANSWER, DSP_SEQ_NBR) VALUES
    (7001, 5001, 'Yes', 1),
    (7002, 5001, 'No', 2),
    (7003, 5001, 'Not applicable', 3),
    (7011, 5003, 'On shelves off the floor', 1),
    (7012, 5003, 'On the floor', 2),
    (7013, 5003, 'Mixed with chemicals', 3),
    (7021, 5005, 'Yes', 1),
    (7022, 5005, 'No', 2),
    (7101, 5101, 'Yes', 1), (7102, 5101, 'No', 2),
    (7111, 5102, 'Yes', 1), (7112, 5102, 'No', 2),
    (7121, 5103, 'Yes', 1), (7122, 5103, 'No', 2),
    (7151, 5105, 'Yes', 1), (7152, 5105, 'No', 2),
    (7191, 5119, 'Yes', 1), (7192, 5119, 'No', 2),
    (7031, 5007, 'Yes', 1),
    (7032, 5007, 'No', 2);
INSERT INTO nv_ques_answers_tl (SEQ, LOCALE, ANSWER) VALUES
    (7001, 'es_ES', 'Sí'),
    (7002, 'es_ES', 'No'),
    (7003, 'es_ES', 'No aplica'),
    (7011, 'es_ES', 'En estantes, sin tocar el suelo'),
    (7012, 'es_ES', 'En el suelo'),
    (7013, 'es_ES', 'Junto a productos químicos'),
    (7021, 'es_ES', 'Sí'),
    (7022, 'es_ES', 'No');

-- Template questions. 10002 is a trigger question: it appears only when 10001 is
-- answered "No".
INSERT INTO nv_at_sec_questions (SEQ, ATS_SEQ, QUES_SEQ, DSP_SEQ_NBR, QUES_DSP_ID, POLICY_NO, POLICY_NO2,
        INFORMATION_NOTE, CONTROL_QUES_FLG, QUES_MAX_SCORE, GROUP_LABEL, QUESTION_GROUP,
        QUES_IMPORTANCE_LEVEL) VALUES
    (10001, 1001, 5001, 1, '1.1', 'FS-101', NULL, 'Use a calibrated probe thermometer.', 'N', 10,
        'Group', 'Deliveries', 'HIGH'),
    (10002, 1001, 5002, 2, '1.1.1', NULL, NULL, NULL, 'N', 0, 'Group', 'Deliveries', 'LOW'),
    (10003, 1002, 5003, 1, '2.1', 'FS-102', 'FS-103', NULL, 'N', 5, 'Group', 'Dry goods', 'MEDIUM'),
    (10004, 1003, 5004, 1, '2.1.1', 'FS-103', NULL, 'Read the display and the probe.', 'N', 5,
        'Group', 'Cold chain', 'HIGH'),
    (10005, 1004, 5005, 1, '3.1', 'FS-104', NULL, NULL, 'N', 10, 'Group', 'Hand washing', 'HIGH'),
    (10101, 1005, 5101, 1, '4.1', NULL, NULL, NULL, 'Y', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10102, 1005, 5102, 2, '4.2', 'FS-102', NULL, NULL, 'N', 5, 'Group', 'Equipment', 'HIGH'),
    (10103, 1005, 5103, 3, '4.2.1', NULL, NULL, NULL, 'N', 0, 'Group', 'Equipment', 'HIGH'),
    (10104, 1005, 5104, 4, '4.2.1.1', NULL, NULL, NULL, 'N', 0, 'Group', 'Equipment', 'LOW'),
    (10105, 1005, 5105, 5, '4.3', 'FS-101', NULL, NULL, 'N', 5, 'Group', 'Equipment', 'HIGH'),
    (10106, 1005, 5106, 6, '4.4', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10107, 1005, 5107, 7, '4.5', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10108, 1005, 5108, 8, '4.6', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10109, 1005, 5109, 9, '4.7', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10110, 1005, 5110, 10, '4.8', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'LOW'),
    (10111, 1005, 5111, 11, '4.9', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10112, 1005, 5112, 12, '4.10', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10113, 1005, 5113, 13, '4.11', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'LOW'),
    (10114, 1005, 5114, 14, '4.12', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10115, 1005, 5115, 15, '4.13', 'FS-104', NULL, NULL, 'N', 5, 'Group', 'Equipment', 'HIGH'),
    (10116, 1005, 5116, 16, '4.14', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'MEDIUM'),
    (10117, 1005, 5005, 17, '4.15', 'FS-104', NULL, NULL, 'N', 5, 'Group', 'Hand washing', 'HIGH'),
    (10118, 1005, 5108, 18, '4.16', NULL, NULL, NULL, 'N', 5, 'Group', 'Equipment', 'LOW'),
    (10121, 1006, 5117, 1, '5.1', 'FS-103', NULL, NULL, 'N', 0, 'Group', 'Cold chain', 'HIGH'),
    (10122, 1006, 5118, 2, '5.2', 'FS-103', NULL, NULL, 'N', 0, 'Group', 'Cold chain', 'HIGH'),
    (10131, 1008, 5119, 1, '6.1.1', NULL, NULL, NULL, 'N', 5, 'Group', 'Outdoors', 'MEDIUM'),
    (20001, 2001, 5006, 1, '1.1', NULL, NULL, NULL, 'N', 0, 'Group', 'Surfaces', 'LOW'),
    (20002, 2002, 5007, 1, '2.1', NULL, NULL, NULL, 'N', 5, 'Group', 'Bins', 'MEDIUM'),
    (20003, 2002, 5005, 2, '2.2', 'FS-104', NULL, NULL, 'N', 5, 'Group', 'Hand washing', 'HIGH'),
    (20004, 2002, 5008, 3, '2.1.1', NULL, NULL, NULL, 'N', 0, 'Group', 'Bins', 'LOW');

INSERT INTO nv_at_sec_ques_dtls (ATSQ_SEQ, QA_SEQ, ANS_SCORE, CA_APPLICABLE_FLG, CRITICAL_ANS_FLG,
        ATSQD_ATTRIBUTE1, EXCL_QUES_FRM_CALC_FLG, DEFAULT_ANS_FLG) VALUES
    (10001, 7001, 10, 'N', 'N', NULL, 'N', 'N'),
    (10001, 7002, 0, 'Y', 'Y', 'MAJOR', 'N', 'N'),
    (10001, 7003, 0, 'N', 'N', NULL, 'Y', 'N'),
    (10003, 7011, 5, 'N', 'N', NULL, 'N', 'Y'),
    (10003, 7012, 0, 'Y', 'N', 'MINOR', 'N', 'N'),
    (10003, 7013, 0, 'Y', 'Y', 'CRITICAL', 'N', 'N'),
    (10005, 7021, 10, 'N', 'N', NULL, 'N', 'N'),
    (10005, 7022, 0, 'Y', 'Y', 'MAJOR', 'N', 'N'),
    (10101, 7101, 5, 'N', 'N', NULL, 'N', 'N'),
    (10101, 7102, 0, 'Y', 'N', 'MINOR', 'N', 'N'),
    (10102, 7111, 5, 'N', 'N', NULL, 'N', 'N'),
    (10102, 7112, 0, 'Y', 'Y', 'CRITICAL', 'N', 'N'),
    (10103, 7121, 0, 'N', 'N', NULL, 'N', 'N'),
    (10103, 7122, 0, 'Y', 'Y', 'CRITICAL', 'N', 'N'),
    (10105, 7151, 5, 'N', 'N', NULL, 'N', 'N'),
    (10105, 7152, 0, 'Y', 'N', 'MINOR', 'N', 'N'),
    (10131, 7191, 5, 'N', 'N', NULL, 'N', 'N'),
    (10131, 7192, 0, 'Y', 'N', 'MINOR', 'N', 'N'),
    (20002, 7031, 5, 'N', 'N', NULL, 'N', 'N'),
    (20002, 7032, 0, 'Y', 'N', 'MINOR', 'N', 'N'),
    (20003, 7021, 5, 'N', 'N', NULL, 'N', 'N'),
    (20003, 7022, 0, 'Y', 'N', 'MINOR', 'N', 'N');

INSERT INTO nv_atsqd_atsq_xref (SEQ, AT_SEQ, ATSQ_SEQ, QA_SEQ, LINKED_ATSQ_SEQ) VALUES
    (1, 100, 10001, 7002, 10002),
    (2, 200, 20002, 7032, 20004),
    (3, 100, 10102, 7112, 10103),
    (4, 100, 10103, 7122, 10104);

INSERT INTO nv_policies (POLICY_NO, POLICY_NAME, POLICY_TEXT) VALUES
    ('FS-101', 'Receiving temperatures', 'Chilled deliveries must arrive at 5 °C or below; frozen at -18 °C or below.'),
    ('FS-102', 'Dry storage', 'Store dry goods at least 15 cm off the floor, away from chemicals.'),
    ('FS-103', 'Cold holding', 'Cold rooms hold food at 5 °C or below; record the temperature twice a day.'),
    ('FS-104', 'Hand washing', 'Wash hands for 20 seconds before handling food and after every break.');
INSERT INTO nv_policies_tl (POLICY_NO, LOCALE, POLICY_TEXT) VALUES
    ('FS-101', 'es_ES', 'Las entregas refrigeradas deben llegar a 5 °C o menos; las congeladas a -18 °C o menos.');

INSERT INTO nv_predef_note_master (BU_CODE, CODE, NOTE_TEXT) VALUES
    ('FOOD', 'TEMP_HIGH', 'Temperature above the limit; product rejected.'),
    ('FOOD', 'NO_PROBE', 'No calibrated thermometer available on site.'),
    ('FOOD', 'RETRAIN', 'Staff to be retrained; manager informed.'),
    ('SAN', 'BIN_FULL', 'Waste bins overflowing at the time of the visit.');
INSERT INTO nv_predef_note_master_tl (BU_CODE, CODE, LOCALE, NOTE_TEXT) VALUES
    ('FOOD', 'TEMP_HIGH', 'es_ES', 'Temperatura por encima del límite; producto rechazado.');
INSERT INTO nv_ques_notes (QUES_SEQ, PN_CODE, PN_BU_CODE, DSP_SEQ_NBR) VALUES
    (5001, 'TEMP_HIGH', 'FOOD', 1),
    (5001, 'NO_PROBE', 'FOOD', 2),
    (5001, 'RETRAIN', 'FOOD', 3),
    (5005, 'RETRAIN', 'FOOD', 1),
    (5007, 'BIN_FULL', 'SAN', 1);

-- ==== section: customers, facilities and contacts ====

INSERT INTO programs (CODE, NAME, BU_CODE) VALUES
    ('RETAIL', 'Retail food programme', 'FOOD'),
    ('HYGIENE', 'Hygiene programme', 'SAN');

INSERT INTO customers (SEQ, CODE, NAME, STORE_NO, LANGUAGE_TYPE, PRIM_PROG_CODE, ADDRESS_LINE1, CITY,
        POSTAL_CODE, STATE_CODE, COU_CODE) VALUES
    (301, 'F-301', 'Harbour Street Deli', '0012', 'ENGLISH', 'RETAIL', '14 Harbour Street', 'Portland', '97201', 'OR', 'US'),
    (302, 'F-302', 'Northgate Bakery', '0031', NULL, 'RETAIL', '220 Northgate Avenue', 'Seattle', '98103', 'WA', 'US'),
    (303, 'F-303', 'Mercado Sol', '0107', 'SPANISH', 'HYGIENE', 'Calle del Sol 9', 'Madrid', '28013', 'MD', 'ES');

INSERT INTO nv_facility (CUS_CODE, CUS_SEQ, ADDRESS_LINE1, CITY, POSTAL_CODE, STATE_CODE, COU_CODE, PRIM_PH,
        HOURS_AND_CLOSING, DIRECTIONS, MODIFY_FLG) VALUES
    ('F-301', 301, '14 Harbour Street', 'Portland', '97201', 'OR', 'US', '503-555-0142',
        'Mon-Sat 7:00-19:00', 'Loading bay at the back, off Pier Lane.', 'N'),
    ('F-302', 302, '220 Northgate Avenue', 'Seattle', '98103', 'WA', 'US', '206-555-0178',
        'Daily 5:30-15:00', 'Ring the bell at the side door before opening hours.', 'N'),
    ('F-303', 303, 'Calle del Sol 9', 'Madrid', '28013', 'MD', 'ES', '+34 91 555 0190',
        'Lun-Sáb 9:00-21:00', 'Entrada de proveedores por la calle Mayor.', 'N');

INSERT INTO cus_prog_xref (SEQ, CUS_SEQ, PROG_CODE, PROG_REP_EMP_NO) VALUES
    (401, 301, 'RETAIL', 'E100'),
    (402, 302, 'RETAIL', 'E100'),
    (403, 303, 'HYGIENE', 'E101'),
    -- The deli's second programme, with contacts of its own.
    (404, 301, 'HYGIENE', 'E101');
INSERT INTO cus_std_xref (SEQ, CUS_SEQ, STD_CODE, INTEGRATED_FLG) VALUES
    (451, 301, 'FS', 'N'),
    (452, 302, 'FS', 'N'),
    (453, 303, 'SAN', 'N'),
    -- The first visit's job standards, linked by audit type: its job box lists their audit days.
    (461, 301, 'FOODSAFE', 'N'),
    (462, 301, 'SANITATION', 'N');

INSERT INTO nv_contact_address (SEQ, CUSPX_SEQ, CUSHD_SEQ, ADDRESS_TYPE, PRIMARY_FLG, CORP_CONTACT_FLG,
        SALUTATION_TYPE, FIRST_NAME, LAST_NAME, PRIM_PH, EMAIL_ADDRESS, JOB_TITLE, MODIFY_FLG) VALUES
    ('C-301-1', 401, 301, 'FACILITY', 'Y', 'N', 'Ms.', 'Dana', 'Whitfield', '503-555-0143',
        'dana.whitfield@example.org', 'Store manager', 'N'),
    ('C-302-1', 402, 302, 'FACILITY', 'Y', 'N', 'Mr.', 'Tomas', 'Reyes', '206-555-0179',
        'tomas.reyes@example.org', 'Head baker', 'N'),
    ('C-303-1', 403, 303, 'FACILITY', 'Y', 'N', 'Dr.', 'Lucía', 'Ortega', '+34 91 555 0191',
        'lucia.ortega@example.org', 'Directora', NULL);
-- Salutations are stored as the labels the contact editor offers; 'Prof.' is not one of them.
INSERT INTO nv_contact_address (SEQ, CUSPX_SEQ, ADDRESS_TYPE, PRIMARY_FLG, CORP_CONTACT_FLG, SALUTATION_TYPE,
        FIRST_NAME, LAST_NAME, PRIM_PH, ALT_PH1, ALT_PH2, EMAIL_ADDRESS, JOB_TITLE, ADDR_SAME_AS_CUS_FLG,
        ADDRESS_LINE1, CITY, POSTAL_CODE, COMMENTS, MODIFY_FLG) VALUES
    ('C-301-2', 404, 'CONT', 'N', 'N', 'Mr.', 'Owen', 'Price', '503-555-0150', '503-555-0151', '503-555-0152',
        'owen.price@example.org', 'Hygiene lead', 'N', '9 Pier Lane', 'Portland', '97202',
        'Prefers calls before noon.', 'Y'),
    ('C-301-3', 401, 'CONT', 'N', 'N', 'Prof.', 'Irene', 'Holt', NULL, NULL, NULL, NULL, 'Food safety adviser',
        'Y', NULL, NULL, NULL, NULL, 'N'),
    ('C-301-4', 401, 'CONT', 'N', 'N', 'Mr.', 'Victor', 'Lang', '503-555-0160', NULL, NULL, NULL, 'Former manager',
        'Y', NULL, NULL, NULL, NULL, 'D');

INSERT INTO employees (EMP_NO, USERNAME, NAME, PHONE_NO, EMAIL) VALUES
    ('E100', 'jdoe', 'Jordan Doe', '503-555-0100', 'alex.morgan@example.org'),
    ('E101', 'asmith', 'Alex Smith', '206-555-0101', 'sam.patel@example.org');

-- ==== section: visits and audits ====

INSERT INTO nv_visits (VISIT_NO, SCHDL_START_DATETIME, SCHDL_END_DATETIME, ATTEMPTED_FLG, TENTATIVE_FLG,
        KQ_JOB_NO, CREATE_DATE, CREATE_USER) VALUES
    ('V1001', julianday('now', 'start of day', '+1 day', '+9 hours'),
        julianday('now', 'start of day', '+1 day', '+12 hours'), 'N', 'N', 'J-5001',
        julianday('now', '-7 days'), 'ADMIN'),
    ('V1002', julianday('now', 'start of day', '+2 days', '+8 hours'),
        julianday('now', 'start of day', '+2 days', '+10 hours'), 'N', 'Y', 'J-5002',
        julianday('now', '-7 days'), 'ADMIN'),
    ('V1003', julianday('now', 'start of day', '+4 days', '+14 hours'),
        julianday('now', 'start of day', '+4 days', '+16 hours'), 'N', 'N', 'J-5003',
        julianday('now', '-7 days'), 'ADMIN');

INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE, AUDIT_CATG, DURATION_NBR, DURATION_UNIT,
        AUTOMATIC_TIMES_FLG, RUSH_FLG, ANNOUNCED_FLG, SCHEDULE_LOCK_FLG, JOB_NO, SPL_INSTRUCTIONS,
        DONT_SCHDL_BEFORE_DATE, DEADLINE_DATE, AUDIT_ROUND_NAME, CREATE_DATE, CREATE_USER) VALUES
    ('A1001', 'V1001', 'F-301', 'FOODSAFE', 'ROUTINE', 2, 'HRS', 'N', 'N', 'Y', 'N', 'J-5001',
        'Check the new cold room installed last month.', julianday('now', '-1 day'),
        julianday('now', '+10 days'), 'Round 4', julianday('now', '-7 days'), 'ADMIN'),
    ('A1002', 'V1001', 'F-301', 'SANITATION', 'ROUTINE', 1, 'HRS', 'N', 'N', 'Y', 'N', 'J-5001', NULL,
        julianday('now', '-1 day'), julianday('now', '+10 days'), 'Round 4', julianday('now', '-7 days'), 'ADMIN'),
    ('A1003', 'V1002', 'F-302', 'FOODSAFE', 'FOLLOWUP', 2, 'HRS', 'N', 'Y', 'N', 'N', 'J-5002',
        'Follow-up of last visit''s critical findings.', julianday('now', '-1 day'),
        julianday('now', '+5 days'), 'Round 4', julianday('now', '-7 days'), 'ADMIN'),
    ('A1004', 'V1003', 'F-303', 'SANITATION', 'ROUTINE', 1, 'HRS', 'N', 'N', 'Y', 'N', 'J-5003', NULL,
        julianday('now', '-1 day'), julianday('now', '+20 days'), 'Round 4', julianday('now', '-7 days'), 'ADMIN'),
    -- Its form has not been published yet: no template for its type.
    ('A1005', 'V1003', 'F-303', 'ALLERGEN', 'ROUTINE', 1, 'HRS', 'N', 'N', 'Y', 'N', 'J-5003', NULL,
        julianday('now', '-1 day'), julianday('now', '+30 days'), 'Round 4', julianday('now', '-7 days'), 'ADMIN');

INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS, COMPLETED_FLG, ATTEMPTED_FLG,
        SCHDL_START_DATETIME, SCHDL_END_DATETIME, MAX_AUDIT_SCORE, CREATE_DATE, CREATE_USER) VALUES
    ('A1001', 'V1001', 100, 'CREATED', 'N', 'N', julianday('now', 'start of day', '+1 day', '+9 hours'),
        julianday('now', 'start of day', '+1 day', '+11 hours'), 3000, julianday('now', '-7 days'), 'ADMIN'),
    ('A1002', 'V1001', 200, 'CREATED', 'N', 'N', julianday('now', 'start of day', '+1 day', '+11 hours'),
        julianday('now', 'start of day', '+1 day', '+12 hours'), 1000, julianday('now', '-7 days'), 'ADMIN'),
    ('A1003', 'V1002', 100, 'CREATED', 'N', 'N', julianday('now', 'start of day', '+2 days', '+8 hours'),
        julianday('now', 'start of day', '+2 days', '+10 hours'), 3000, julianday('now', '-7 days'), 'ADMIN'),
    ('A1004', 'V1003', 200, 'CREATED', 'N', 'N', julianday('now', 'start of day', '+4 days', '+14 hours'),
        julianday('now', 'start of day', '+4 days', '+15 hours'), 1000, julianday('now', '-7 days'), 'ADMIN');

-- The contact the first visit's food audit was arranged with; its sanitation audit names none.
UPDATE nv_audit_perform SET FAC_AUDIT_CONTACT_NAME = 'Dana Whitfield' WHERE AUDIT_NO = 'A1001';

INSERT INTO nv_agreements (AUDIT_TYPE, ATTEMPTED_AUDIT_TYPE, ACTIVE_FLG) VALUES
    ('FOODSAFE', 'FOODSAFE_ATT', 'Y');
INSERT INTO kq_app_job_standard (JOB_NO, CUSSX_SEQ, AUDIT_DAYS) VALUES
    ('J-5001', 451, 1), ('J-5002', 452, 1), ('J-5003', 453, 1), ('J-5001', 461, 2), ('J-5001', 462, 1);

-- ==== section: audit instances ====

-- The food safety audit of the first visit was started on another device: its
-- receiving section already holds an answer, so a newcomer finds work in progress.
INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, PARENT_AUS_SEQ, SECTION_NAME, NA_FLG, MAX_SECTION_SCORE,
        CREATE_DATE, CREATE_USER) VALUES
    ('A1001-1001-01', 'A1001', 1001, NULL, 'Receiving', 'N', 1000, julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1002-01', 'A1001', 1002, NULL, 'Storage area', 'N', 500, julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1003-01', 'A1001', 1003, 'A1001-1002-01', 'Cold storage', 'N', 500, julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1004-01', 'A1001', 1004, NULL, 'Personal hygiene', 'N', 1000, julianday('now', '-2 days'), 'jdoe'),
    -- Two days of the temperature log, shown as one table.
    ('A1001-1006-01', 'A1001', 1006, NULL, 'Temperature log', 'N', 0, julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1006-02', 'A1001', 1006, NULL, 'Temperature log-02', 'N', 0, julianday('now', '-1 days'), 'jdoe');
INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER, NOTES,
        MAX_QUESTION_SCORE, QUES_IMPORTANCE_LEVEL, CREATE_DATE, CREATE_USER) VALUES
    ('A1001-1001-10001-1', 'A1001', 'A1001-1001-01', 10001, 5001, 7001, 'Yes', NULL, 1000, 'HIGH',
        julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1002-10003-1', 'A1001', 'A1001-1002-01', 10003, 5003, 7011, 'On shelves off the floor', NULL, 500,
        'MEDIUM', julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1003-10004-1', 'A1001', 'A1001-1003-01', 10004, 5004, NULL, NULL, NULL, 500, 'HIGH',
        julianday('now', '-2 days'), 'jdoe'),
    ('A1001-1004-10005-1', 'A1001', 'A1001-1004-01', 10005, 5005, NULL, NULL, NULL, 1000, 'HIGH',
        julianday('now', '-2 days'), 'jdoe');
-- A predefined note chosen for the receiving question on the other device.
INSERT INTO nv_audit_qdtl_adnl_note (AUSQ_SEQ, PN_BU_CODE, PN_CODE, ADDL_NOTES, CREATE_DATE, CREATE_USER) VALUES
    ('A1001-1001-10001-1', 'FOOD', 'NO_PROBE', 'Borrowed one from the kitchen.', julianday('now', '-2 days'), 'jdoe');

-- ==== section: reports in the database file ====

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
    (9001, 'AR', 'FOODSAFE', 301, 'J-4801',
        (SELECT CAST(head || printf('%-60s', 'Harbour Street Deli - food safety audit report, round 3') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-90 days'), 'ADMIN'),
    -- The facility's audit request forms of two jobs and a pest control report.
    (9002, 'ARF', 'FOODSAFE', 301, 'J-5001',
        (SELECT CAST(head || printf('%-60s', 'Audit request form, job J-5001') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-20 days'), 'ADMIN'),
    (9003, 'ARF', 'SANITATION', 301, 'J-4802',
        (SELECT CAST(head || printf('%-60s', 'Audit request form, job J-4802') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-60 days'), 'ADMIN'),
    (9004, 'PEST', 'FOODSAFE', 301, 'J-5001',
        (SELECT CAST(head || printf('%-60s', 'Pest control visit report') || tail AS BLOB) FROM demo_pdf),
        julianday('now', '-30 days'), 'ADMIN');
DROP TABLE demo_pdf;

-- ==== section: attachments in the database file ====

INSERT INTO nv_attachments (ID, FACILITY_CODE, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME,
        DESCRIPTION, ATTACHMENT, ATTACHMENT_CATG, CREATE_DATE, CREATE_USER, DIRTY_FLG) VALUES
    ('ATT-V1001-1', 'F-301', 'VISIT', 'V1001', 'TEMPLOG', 'Delivery schedule.pdf',
        'Deliveries expected during the visit', CAST('%PDF-1.4 schedule' AS BLOB), 'NONE',
        julianday('now', '-3 days'), 'ADMIN', 'N'),
    ('ATT-FOODSAFE-1', NULL, 'AUDITTYPE', 'FOODSAFE', NULL, 'Food safety checklist.pdf', NULL,
        CAST('%PDF-1.4 checklist' AS BLOB), 'NONE', julianday('now', '-200 days'), 'ADMIN', 'N'),
    ('ATT-F301-1', 'F-301', 'CUSTOMER', 'F-301', NULL, 'Site plan.pdf', 'Ground floor with the cold rooms',
        CAST('%PDF-1.4 site plan' AS BLOB), 'NONE', julianday('now', '-400 days'), 'ADMIN', 'N');

-- ==== section: synchronisation and profiles ====

-- The tables the device uploads, in the order the server applies them.
INSERT INTO nv_sync_tables (TABLE_NAME, SYNC_DIRECTION, SYNC_ORDER) VALUES
    ('NV_VISITS', 'B', 1),
    ('NV_AUDIT_PERFORM', 'B', 2),
    ('NV_AUDIT_SECTIONS', 'B', 3),
    ('NV_AUDIT_SEC_QUESTIONS', 'B', 4),
    ('NV_AUDIT_QDTL_ADNL_NOTE', 'B', 5),
    ('NV_ATTACHMENTS', 'B', 6),
    ('NV_FACILITY', 'B', 7),
    ('NV_CONTACT_ADDRESS', 'B', 8),
    ('NV_VISIT_HISTORY', 'B', 9),
    ('NV_AUDIT_TEMPLATES', 'D', 10);

-- The activation codes are those of demo-users.json; the codes are stored in lower
-- case, as the back office keeps them, and matched without regard to case.
INSERT INTO nv_profiles (SEQ, CODE) VALUES (1, 'AUDITOR'), (2, 'ADMIN');
INSERT INTO sync_nv_activation (ACT_CODE, PROFILE_CODE) VALUES
    ('zrv-demo-2024', 'AUDITOR'),
    ('zrv-admin-2024', 'ADMIN'),
    ('zrv-old-2019', 'AUDITOR'),
    ('zrv-lapse-2025', 'AUDITOR');
INSERT INTO nv_profile_ui_restrictions (PROFILE_SEQ, UI_CODE, SHOW_HIDE) VALUES
    (1, 'SettingsView.SYNC_PROFILE', 'Y'),
    (2, 'SettingsView.SYNC_PROFILE', 'Y'),
    (1, 'ViewVisitPerformNowButton.SHOW', 'Y'),
    (2, 'ViewVisitProgramManager.HIDE', 'Y');
INSERT INTO nv_profile_labels (PROFILE_SEQ, LABEL_REF, LABEL_VALUE) VALUES
    (1, 'ApplicationTitle', 'Zorvik Audits'),
    (2, 'ApplicationTitle', 'Zorvik Audits - Support');

-- ==== section: alerts ====
-- Alert 2 has an English and a Spanish name; alert 5 exists only in French, so an
-- English or Spanish auditor never sees it; alert 4 finds nothing and is not listed.
-- Alert 3's reminder date is an expression, a Julian day without a declared type.
-- The English alert 2 names its action in mixed case, as back offices write them.

INSERT INTO nv_alert_master (ALERT_ID, ALERT_NAME, SQL_SELECT, SQL_WHERE, LOCALE) VALUES
    (1, 'Visits in the next #DAYS# days',
        'SELECT v.VISIT_NO AS VAR_VISIT, v.SCHDL_START_DATETIME AS DAT_START, v.KQ_JOB_NO AS VAR_JOB, '
        || '''VAR_VISIT'' AS BTN_VIEW_VISIT, v.TENTATIVE_FLG AS FLG_REVIEW_REQUIRED',
        'FROM nv_visits v WHERE v.SCHDL_START_DATETIME >= julianday(''now'', ''start of day'') '
        || 'AND v.SCHDL_START_DATETIME < julianday(''now'', ''start of day'', ''+7 days'') '
        || 'ORDER BY v.SCHDL_START_DATETIME', NULL),
    (2, '#COUNT# audits to schedule',
        'SELECT a.AUDIT_NO AS VAR_AUDIT, a.VISIT_NO AS VAR_VISIT, a.DEADLINE_DATE AS DAT_DEADLINE, '
        || 'a.ANNOUNCED_FLG AS FLG_ANNOUNCED_VISIT, ''VAR_VISIT'' AS BTN_Schedule_Audit',
        'FROM nv_audits a WHERE a.DEADLINE_DATE < julianday(''now'', ''+14 days'') ORDER BY a.DEADLINE_DATE, a.AUDIT_NO',
        'en_US'),
    (2, '#COUNT# auditorías por programar',
        'SELECT a.AUDIT_NO AS VAR_AUDIT, a.VISIT_NO AS VAR_VISIT, a.DEADLINE_DATE AS DAT_DEADLINE, '
        || 'a.ANNOUNCED_FLG AS FLG_ANNOUNCED_VISIT, ''VAR_VISIT'' AS BTN_SCHEDULE_AUDIT',
        'FROM nv_audits a WHERE a.DEADLINE_DATE < julianday(''now'', ''+14 days'') ORDER BY a.DEADLINE_DATE, a.AUDIT_NO',
        'es_ES'),
    (3, 'Rush audits with special instructions',
        'SELECT a.AUDIT_NO AS VAR_AUDIT, a.VISIT_NO AS VAR_VISIT, a.DEADLINE_DATE - 2 AS DAT_REMIND, '
        || 'CASE WHEN a.SPL_INSTRUCTIONS IS NULL THEN ''N'' ELSE ''y'' END AS FLG_SPECIAL_INSTRUCTIONS, '
        || '''VAR_VISIT'' AS BTN_VIEW_VISIT',
        'FROM nv_audits a WHERE a.RUSH_FLG = ''Y''', NULL),
    (4, 'Attempted visits',
        'SELECT v.VISIT_NO AS VAR_VISIT, ''VAR_VISIT'' AS BTN_VIEW_VISIT, ''Y'' AS FLG_ATTEMPTED',
        'FROM nv_visits v WHERE v.ATTEMPTED_FLG = ''Y''', NULL),
    (5, 'Visites de la semaine',
        'SELECT v.VISIT_NO AS VAR_VISIT, ''VAR_VISIT'' AS BTN_VIEW_VISIT',
        'FROM nv_visits v', 'fr_FR');

INSERT INTO nv_alert_columns (ALERT_ID, COL_NAME, COL_DISP_LABEL, COL_WRAP_FLG, COL_DISP_SIZE) VALUES
    (1, 'VISIT', 'Visit', 'N', 10),
    (1, 'START', 'Scheduled start', 'N', 10),
    (1, 'JOB', 'Job', 'N', 10),
    (2, 'AUDIT', 'Audit', 'N', 10),
    (2, 'VISIT', 'Visit', 'N', 10),
    (2, 'DEADLINE', 'Deadline', 'N', 10),
    (3, 'AUDIT', 'Audit', 'N', 10),
    (3, 'VISIT', 'Visit', 'N', 10),
    (3, 'REMIND', 'Remind on', 'N', 10),
    (4, 'VISIT', 'Visit', 'N', 10),
    (5, 'VISIT', 'Visite', 'N', 10);

-- ==== section: calendar and scheduling ====
-- Every audit's client is Coastal Foods Group. Daily windows: 08:00-17:00 (A1001),
-- 09:30-16:45 (A1002), none (A1003, so 00:00-23:00), 07:00-15:00 (A1004). Blackouts:
-- every Sunday and a holiday six days on for everyone, Monday lunch at Harbour Street
-- Deli, the retail programme's routine audits in the afternoon three days on. A1003
-- has a deadline without a time and its agreement asks two days of notice; A1004's
-- schedule is locked. Jordan Doe has two activities.

INSERT INTO customers (SEQ, CODE, NAME, LANGUAGE_TYPE, ADDRESS_LINE1, CITY, POSTAL_CODE, STATE_CODE, COU_CODE) VALUES
    (310, 'CL-100', 'Coastal Foods Group', 'ENGLISH', '1 Commerce Way', 'Portland', '97204', 'OR', 'US');
UPDATE nv_audit_type_master SET PROG_CODE = 'RETAIL' WHERE AUDIT_TYPE = 'FOODSAFE';
UPDATE nv_audit_type_master SET PROG_CODE = 'HYGIENE' WHERE AUDIT_TYPE = 'SANITATION';
UPDATE nv_audits SET COCL_CODE = 'CL-100';
UPDATE nv_audits SET NV_ATTRIBUTE2 = '08:00-17:00' WHERE AUDIT_NO = 'A1001';
UPDATE nv_audits SET NV_ATTRIBUTE2 = '09:30-16:45' WHERE AUDIT_NO = 'A1002';
UPDATE nv_audits SET NV_ATTRIBUTE2 = '07:00-15:00', SCHEDULE_LOCK_FLG = 'Y' WHERE AUDIT_NO = 'A1004';
UPDATE nv_agreements SET SEQ = 601, MANDATORY_ADVANCE_SCHEDULE = 2 WHERE AUDIT_TYPE = 'FOODSAFE';
INSERT INTO nv_fac_agreements (SEQ, AGR_SEQ) VALUES (501, 601);
UPDATE nv_audits SET FAGR_SEQ = 501, DEADLINE_DATE = julianday('now', 'start of day', '+5 days')
    WHERE AUDIT_NO = 'A1003';

INSERT INTO nv_blackout_dates (SEQ, BLACKOUT_DATE, WEEKLY_BLACKOUT_DATE, OBD_ATTRIBUTE1, OBD_ATTRIBUTE2, BU_CODE,
        PROG_CODE, AT_CODE, CL_CODE, CO_CODE, FAC_CODE) VALUES
    (801, NULL, 'SUN', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (802, julianday('now', 'start of day', '+6 days'), NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (803, NULL, 'MON', NULL, '12:00-13:00', NULL, NULL, NULL, NULL, NULL, 'F-301'),
    (804, julianday('now', 'start of day', '+3 days'), NULL, 'ROUTINE', '14:00-16:00', NULL, 'RETAIL', NULL, NULL,
        NULL, NULL);

INSERT INTO nv_emp_calendar (SEQ, EMP_NO, START_DATE_TIME, END_DATE_TIME, TIME_ZONE, NAME, DESCR, CREATE_DATE,
        CREATE_USER) VALUES
    ('E100-' || strftime('%m%d%y', 'now', '+1 day') || ' 15:00:00', 'E100',
        julianday('now', 'start of day', '+1 day', '+14 hours'), julianday('now', 'start of day', '+1 day', '+15 hours'),
        'GMT-0', 'Team meeting', 'Monthly round-up at the office.', julianday('now', '-3 days'), 'jdoe'),
    ('E100-' || strftime('%m%d%y', 'now', '+3 days') || ' 09:00:00', 'E100',
        julianday('now', 'start of day', '+3 days', '+8 hours'), julianday('now', 'start of day', '+3 days', '+9 hours'),
        'GMT-0', 'Vehicle service', NULL, julianday('now', '-3 days'), 'jdoe');

INSERT INTO nv_sync_tables (TABLE_NAME, SYNC_DIRECTION, SYNC_ORDER) VALUES ('NV_EMP_CALENDAR', 'B', 11);

-- ==== section: performing the first visit ====
UPDATE nv_audit_perform SET AUDIT_NOTE = 'Manager on leave; ask for the deputy.' WHERE AUDIT_NO = 'A1001';
-- The sanitation audit's report may be printed before it is complete.
UPDATE nv_audit_templates SET NVT_FLG2 = 'Y' WHERE SEQ = 200;
-- The attempted-audit type the food safety agreement names: an attempted
-- food safety audit is performed again on this short template.
INSERT INTO nv_audit_type_master (AUDIT_TYPE, DESCR, STD_CODE) VALUES
    ('FOODSAFE_ATT', 'Food safety audit, attempted', 'FSA');
INSERT INTO nv_audit_templates (SEQ, AUDIT_TYPE, VERSION_NO, EFF_DATE, EXP_DATE, INFORMATION_NOTE_FLG,
        ATTACH_PHOTO_FLG, ATTACH_DOC_FLG, AUDIT_SCORE_FORMULA, CREATE_DATE, CREATE_USER) VALUES
    (300, 'FOODSAFE_ATT', 1, julianday('now', '-1 year'), julianday('now', '+1 year'), 'N', 'N', 'N',
        NULL, julianday('now', '-1 year'), 'ADMIN');
INSERT INTO nv_at_sections (SEQ, AT_SEQ, SECTION_NAME, DSP_SEQ_NBR, SEC_DSP_ID, REPEATED_FLG, NA_ALLOWED_FLG,
        SCORE_APPLICABLE_FLG, CATG_LABEL, SECTION_CATEGORY) VALUES
    (3001, 300, 'Reason for the attempt', 1, '1', 'N', 'N', 'N', NULL, NULL);

-- ==== section: the rush visit ====
-- A rush audit at the bakery with no times yet: the rush alert opens its visit, where
-- an auditor performs it now. Its sanitation audit was finished on another device
-- (client data, every question answered, stored as not completed), so opening the
-- visit to perform recomputes it as completed. Its minutes do not count towards the
-- visit's length, which is counted in hours only.
INSERT INTO nv_visits (VISIT_NO, ATTEMPTED_FLG, TENTATIVE_FLG, KQ_JOB_NO, CREATE_DATE, CREATE_USER) VALUES
    ('V1005', 'N', 'N', 'J-5005', julianday('now', '-1 day'), 'ADMIN');
INSERT INTO nv_audits (AUDIT_NO, VISIT_NO, FACILITY_CODE, AUDIT_TYPE, AUDIT_CATG, DURATION_NBR, DURATION_UNIT,
        AUTOMATIC_TIMES_FLG, RUSH_FLG, ANNOUNCED_FLG, SCHEDULE_LOCK_FLG, JOB_NO, SPL_INSTRUCTIONS, COCL_CODE,
        DONT_SCHDL_BEFORE_DATE, DEADLINE_DATE, AUDIT_ROUND_NAME, CREATE_DATE, CREATE_USER) VALUES
    ('A1006', 'V1005', 'F-302', 'FOODSAFE', 'COMPLAINT', 3, 'HRS', 'N', 'Y', 'N', 'N', 'J-5005',
        'Customer complaint about undercooked pastries; check the oven logs.', 'CL-100',
        julianday('now', '-1 day'), julianday('now', 'start of day', '+12 days'), 'Round 4',
        julianday('now', '-1 day'), 'ADMIN'),
    ('A1007', 'V1005', 'F-302', 'SANITATION', 'COMPLAINT', 45, 'MIN', 'N', 'N', 'N', 'N', 'J-5005', NULL,
        'CL-100', julianday('now', '-1 day'), julianday('now', '+30 days'), 'Round 4',
        julianday('now', '-1 day'), 'ADMIN');
INSERT INTO nv_audit_perform (AUDIT_NO, VISIT_NO, AT_SEQ, AUDIT_STATUS, COMPLETED_FLG, ATTEMPTED_FLG,
        MAX_AUDIT_SCORE, CREATE_DATE, CREATE_USER) VALUES
    ('A1006', 'V1005', 100, 'CREATED', 'N', 'N', 3000, julianday('now', '-1 day'), 'ADMIN'),
    ('A1007', 'V1005', 200, 'CREATED', 'N', 'N', 1000, julianday('now', '-1 day'), 'ADMIN');
INSERT INTO nv_audit_clientdata (SEQ, AUDIT_NO) VALUES (1, 'A1007');
-- The other device chose its template: it stays whatever the visit's times.
UPDATE nv_audit_perform SET MARK_NUMBER = 200 WHERE AUDIT_NO = 'A1007';
INSERT INTO nv_audit_sections (SEQ, AUDIT_NO, ATS_SEQ, PARENT_AUS_SEQ, SECTION_NAME, NA_FLG, MAX_SECTION_SCORE,
        CREATE_DATE, CREATE_USER) VALUES
    ('A1007-2001-01', 'A1007', 2001, NULL, 'Kitchen surfaces', 'N', 0, julianday('now', '-1 day'), 'asmith'),
    ('A1007-2002-01', 'A1007', 2002, NULL, 'Waste handling', 'N', 1000, julianday('now', '-1 day'), 'asmith');
INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, QA_SEQ, ANSWER, NOTES,
        MAX_QUESTION_SCORE, QUES_IMPORTANCE_LEVEL, CREATE_DATE, CREATE_USER) VALUES
    ('A1007-2001-20001-1', 'A1007', 'A1007-2001-01', 20001, 5006, NULL, 'Clean, one cracked cutting board.', NULL,
        0, 'LOW', julianday('now', '-1 day'), 'asmith'),
    ('A1007-2002-20002-1', 'A1007', 'A1007-2002-01', 20002, 5007, 7031, 'Yes', NULL, 500, 'MEDIUM',
        julianday('now', '-1 day'), 'asmith'),
    ('A1007-2002-20003-1', 'A1007', 'A1007-2002-01', 20003, 5005, 7021, 'Yes', NULL, 500, 'HIGH',
        julianday('now', '-1 day'), 'asmith');

-- ==== section: signing and submission ====
-- The sanitation template scores: a question keeps its answer's score, a section
-- and the audit sum what is below them, and the audit passes from 5 points on.
INSERT INTO nv_score_tags (TAG_NAME, APPLICABLE_COMPONENT, TAG_DEFINITION) VALUES
    ('SAN_QUESTION', 'QUESTION', 'SELECT IFNULL(SCORE, 0) FROM nv_audit_sec_questions WHERE SEQ = :parameter'),
    ('SAN_SECTION', 'SECTION', 'SELECT IFNULL(SUM(FINAL_SCORE), 0) FROM nv_audit_sec_questions WHERE AUS_SEQ = :parameter'),
    ('SAN_AUDIT', 'AUDIT', 'SELECT IFNULL(SUM(SEC_FINAL_SCORE), 0) FROM nv_audit_sections WHERE AUDIT_NO = :parameter'),
    ('SAN_FINAL', 'AUDIT', 'SELECT IFNULL(FINAL_SCORE, 0) FROM nv_audit_perform WHERE AUDIT_NO = :parameter');
INSERT INTO nv_score_formula (SEQ, FINALSCORE_FORMULA) VALUES
    (2001, '[SAN_QUESTION]'),
    (2002, '[SAN_SECTION]'),
    (2003, '[SAN_AUDIT]');
INSERT INTO nv_auditgrade_dtls (SEQ, RULE_SEQ, GRADE_FORMULA, AUDIT_GRADE) VALUES
    (2001, 200, '[SAN_FINAL] >= 5', 'PASS'),
    (2002, 200, '1 = 1', 'FAIL');
UPDATE nv_audit_templates SET AUDIT_SCORE_FORMULA = 2003, RULE_SEQ = 200 WHERE SEQ = 200;
UPDATE nv_at_sections SET SECTION_SCORE_FORMULA = 2002 WHERE AT_SEQ = 200;
UPDATE nv_at_sec_questions SET QUESTION_SCORE_FORMULA = 2001
    WHERE ATS_SEQ IN (SELECT SEQ FROM nv_at_sections WHERE AT_SEQ = 200);

-- The third visit's EPSF detail rows: submitting it moves the two 'C' rows to 'S'.
INSERT INTO nvi_epsf_dtls (SEQ, VISIT_NO, EPSF_CODE, RECORD_STATUS_FLG, CREATE_DATE, CREATE_USER) VALUES
    (9001, 'V1003', 'EPSF-HANDWASH', 'C', julianday('now', '-3 days'), 'ADMIN'),
    (9002, 'V1003', 'EPSF-PESTS', 'C', julianday('now', '-3 days'), 'ADMIN'),
    (9003, 'V1003', 'EPSF-WASTE', 'S', julianday('now', '-3 days'), 'ADMIN'),
    (9004, 'V1003', 'EPSF-LABELS', 'X', julianday('now', '-3 days'), 'ADMIN');

-- Uploaded with the audits they belong to, right after them.
INSERT INTO nv_sync_tables (TABLE_NAME, SYNC_DIRECTION, SYNC_ORDER) VALUES
    ('NV_AUDIT_STATUS_HISTORY', 'B', 2.1),
    ('NVI_EPSF_DTLS', 'B', 2.2);
