#pragma once
// The import's four settings rows: Current_Script (3), Import_Options (4),
// Import_Batch (5) and Import_Naming (6), as the import window shows them.

#include "base/Result.h"
#include "shell/core/SettingsDb.h"

#include <QString>

#include <utility>
#include <vector>

namespace orv::import {

enum class FileType { Word = 0, Excel = 1, PowerPoint = 2 };

struct ImportSettings {
    // Current_Script (3). F7 keeps the Word table number or the Excel sheet the batch
    // import reads, so every next batch reads the same one, also after a restart.
    QString projectFolder;          // F3
    QString scriptName;             // F4
    QString sourceObject;           // F7

    // Import_Options (4)
    bool ignoreFirstRow = false;    // F3
    QString contentColumns = "1";   // F4
    bool splitRows = false;         // F5
    QString batchNumber = "1";      // F6
    QString batchSize = "200";      // F7
    FileType fileType = FileType::Excel; // F8
    int exportType = 1;             // F9: 0 Word, 1 Excel
    bool addBlankLine = true;       // F10
    bool dropIllegalCharacters = true; // F11

    // Import_Batch (5). F11 keeps the file-name character limit of the batch import.
    int firstRow = 0;               // F3
    bool batchInProgress = false;   // F4, stored as the text "Yes" or "No"
    int lastRow = 0;                // F5
    int totalRows = 0;              // F6
    QString fontName = "Arial";     // F7
    QString fontSize = "12";        // F8
    bool fontBold = false;          // F9
    int formatScript = 1;           // F10: 0 "Format Script Using", 1 "Preserve Script Formatting"
    QString characterLimit = "180"; // F11

    // Import_Naming (6); F5 is left alone.
    bool autoNaming = false;        // F3
    QString prefix;                 // F4
    QString startText;              // F6
    QString incrementText;          // F7
    QString suffix;                 // F8

    QString batchLabel;             // not read: the label is written from the batch
    bool batchIsInProgress() const { return batchInProgress; }
};

Result<ImportSettings> loadImportSettings(const shell::SettingsDb &db);

// The four UPDATEs, rows 3 to 6 in that order.
std::vector<std::pair<int, std::vector<shell::AdminAssignment>>>
importSettingsRows(const ImportSettings &settings);

} // namespace orv::import
