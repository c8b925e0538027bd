-- The welcome script the delivered settings open on, run after orvane.sql when the
-- database is placed. The placement then points F3 of the current script at the
-- project folder "Welcome" it makes beside the program.
BEGIN;
UPDATE Admin SET F4 = 'Welcome', F5 = '<NewScript>', F6 = 'Batch 1: 8 files (Rows 1-8)' WHERE F1 = 3;
INSERT INTO Script VALUES (1, 'Welcome_01', 'Welcome to Orvane. Each line of a script is recorded into a sound file of its own, named after the line.', '', '', '', '');
INSERT INTO Script VALUES (2, 'Welcome_02', 'To record a line, click Record, read the line aloud, then click Stop.', '', '', '', '');
INSERT INTO Script VALUES (3, 'Welcome_03', 'Click Play to hear the take; record the line again to replace it.', '', '', '', '');
INSERT INTO Script VALUES (4, 'Welcome_04', 'The arrows beside the script move to the line before or after; the Tools menu goes to the top or the bottom.', '', '', '', '');
INSERT INTO Script VALUES (5, 'Welcome_05', 'Choose Review instead of Record to listen to the takes line by line.', '', '', '', '');
INSERT INTO Script VALUES (6, 'Welcome_06', 'Takes go into the project folder, one file per line: this line''s take is Welcome_06.wav in the Welcome folder beside Orvane.', '', '', '', '');
INSERT INTO Script VALUES (7, 'Welcome_07', 'To record a script of your own, choose Import Script in the View menu and pick a Word table, an Excel sheet or PowerPoint notes.', '', '', '', '');
INSERT INTO Script VALUES (8, 'Welcome_08', 'The input and output devices and the WAV format are chosen under Set-up in the View menu.', '', '', '', '');
COMMIT;
