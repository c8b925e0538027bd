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
-- F3, the welcome project folder beside the program, is filled in when the file is placed.
INSERT INTO Admin VALUES (3,  'Current_Script', '',     'Welcome', '<NewScript>', 'Batch 1: 8 files (Rows 1-8)', '', NULL, NULL, NULL, NULL);
INSERT INTO Admin VALUES (4,  'Import_Options', '0',    '1',    '0',          '1',    '200','1',  '1',  '1',    '1');
INSERT INTO Admin VALUES (5,  'Import_Batch',   '0',    'No',   '0',          '0',    'Arial','12','0', '1',    NULL);
INSERT INTO Admin VALUES (6,  'Import_Naming',  '0',    '',     NULL,         '1',    '1',  '',   NULL, NULL,   NULL);
INSERT INTO Admin VALUES (7,  'Setup_Recorder', '10',   '1',    '1',          '0',    '0',  '100','100',NULL,   NULL);
INSERT INTO Admin VALUES (12, 'BP_Silence',     '0',    '0',    '0',          '0',    '-26','0',  '0',  NULL,   NULL);
INSERT INTO Admin VALUES (13, 'BP_Normalize',   '0',    '0',    '0',          NULL,   NULL, NULL, NULL, NULL,   NULL);
INSERT INTO Admin VALUES (14, 'BP_Output',      '0',    '0',    '4',          '1',    '1',  '',   '',   '',     NULL);

-- The welcome script: what a first start shows, ready to record.
INSERT INTO Script VALUES (1, 'Welcome_01', 'Welcome to Orvane. Each line of a script is recorded into a sound file of its own, named after the line.', '', '', '', '');
INSERT INTO Script VALUES (2, 'Welcome_02', 'To record a line, click Record, read the line aloud, then click Stop.', '', '', '', '');
INSERT INTO Script VALUES (3, 'Welcome_03', 'Click Play to hear the take; record the line again to replace it.', '', '', '', '');
INSERT INTO Script VALUES (4, 'Welcome_04', 'The arrows beside the script move to the line before or after; the Tools menu goes to the top or the bottom.', '', '', '', '');
INSERT INTO Script VALUES (5, 'Welcome_05', 'Choose Review instead of Record to listen to the takes line by line.', '', '', '', '');
INSERT INTO Script VALUES (6, 'Welcome_06', 'Takes go into the project folder, one file per line: this line''s take is Welcome_06.wav in the Welcome folder beside Orvane.', '', '', '', '');
INSERT INTO Script VALUES (7, 'Welcome_07', 'To record a script of your own, choose Import Script in the View menu and pick a Word table, an Excel sheet or PowerPoint notes.', '', '', '', '');
INSERT INTO Script VALUES (8, 'Welcome_08', 'The input and output devices and the WAV format are chosen under Set-up in the View menu.', '', '', '', '');
COMMIT;
