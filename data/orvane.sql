-- The delivered settings database Orvane.mdb. The program never creates the file,
-- a table or a row: the build makes the file from this script, as an installer would.
-- Every Admin value is stored as text; F1 is the row number, F2 names the group.
PRAGMA journal_mode = DELETE;
BEGIN;
CREATE TABLE Admin (
  F1 INTEGER PRIMARY KEY,
  F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT, F7 TEXT, F8 TEXT, F9 TEXT, F10 TEXT, F11 TEXT
);
CREATE TABLE Script (
  Sort REAL NOT NULL,
  FileName TEXT NOT NULL UNIQUE COLLATE NOCASE,
  Content TEXT,
  Comments TEXT,
  ImportError TEXT,
  Duration TEXT,
  TagFile TEXT
);
CREATE INDEX Script_Sort ON Script (Sort);

--                 F1  F2                F3      F4      F5            F6      F7    F8    F9    F10     F11
INSERT INTO Admin VALUES (1,  'Setup_Cells',    '100',  'Left', NULL,         'Left', '2',  '0',  '0',  NULL,   '1');
-- The devices a desktop Linux has: ALSA's "default", which PulseAudio and PipeWire serve.
INSERT INTO Admin VALUES (2,  'Setup_Audio',    '[DS] default', 'Input 1', '4', '1', '0', '[DS] default', '', '0-100', NULL);
INSERT INTO Admin VALUES (3,  'Current_Script', '',     '',     '<NewScript>','',     '',   NULL, NULL, NULL,   NULL);
INSERT INTO Admin VALUES (4,  'Import_Options', '0',    '1',    '0',          '1',    '200','1',  '1',  '1',    '1');
INSERT INTO Admin VALUES (5,  'Import_Batch',   '0',    'No',   '0',          '0',    'Arial','12','0', '1',    NULL);
INSERT INTO Admin VALUES (6,  'Import_Naming',  '0',    'ACME', NULL,         '1000', '5',  'English',NULL,NULL, NULL);
INSERT INTO Admin VALUES (7,  'Setup_Recorder', '10',   '1',    '1',          '0',    '0',  '0',  '100',NULL,   NULL);
INSERT INTO Admin VALUES (12, 'BP_Silence',     '0',    '0',    '500',        '500',  '-26','300','50', NULL,   NULL);
INSERT INTO Admin VALUES (13, 'BP_Normalize',   '0',    '0.0',  '0',          NULL,   NULL, NULL, NULL, NULL,   NULL);
-- The output format is that of the delivered recording format (row 2): a run that
-- only cuts, sets silences or normalises writes the takes back in their own format.
INSERT INTO Admin VALUES (14, 'BP_Output',      '1',    '0',    '4',          '1',    '0',  '',   '',   '',     NULL);
COMMIT;
