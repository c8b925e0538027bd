#pragma once
// One import batch, from the document to the stored Script lines and settings rows: a
// Word table or an Excel sheet with one line per row or lines split over several
// rows, or a presentation's speaker notes with one line per slide. Every check that can refuse
// the batch runs before anything changes; then the folder's WAV files move aside,
// "BU_Takes" is made, the Script lines are replaced in one transaction and the
// settings rows 3 to 6 are written.

#include "import/core/ImportSettings.h"
#include "import/core/ImportSource.h"
#include "shell/core/SettingsDb.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orv::import {

// Why a batch was not imported; the window reacts to each in its own way.
enum class Refusal {
    BatchSizeTooLarge, // the size box goes back to "500"
    BatchSize,
    BatchNumber,
    Document,          // the file cannot be read as a script document
    TableCount,        // the table box turns red
    IncorrectBatch,
    Columns,           // the columns box turns red
    CharacterLimit,    // the character limit box turns red
    Naming,
    Folder,            // the WAV files cannot be moved aside
    Storage,           // the settings database failed; nothing was changed
};

struct ImportFailure {
    Refusal refusal;
    QString title;
    QString text;
};

struct ImportRequest {
    FileType fileType = FileType::Word;
    bool firstBatch = true;
    QString documentPath;      // first batch: the chosen file; next batch: ignored
    QString wordTable = "1";   // the Word table box
    QString sheetName;         // the worksheet picked for a first batch
    // The window's choices and the stored batch state; `settings.splitRows` chooses
    // lines split over several rows.
    ImportSettings settings;
};

struct CorrectedLine {
    QString fileName;
    QString marks;
};

struct ImportReport {
    // As stored: batch state, label and the current script (project folder and script
    // name), which the window makes the program's own.
    ImportSettings settings;
    int filesImported = 0;
    int corrections = 0;
    int wavFilesMoved = 0;
    std::vector<CorrectedLine> corrected;
};

struct ImportProgress {
    std::function<void(int minimum, int maximum)> range;
    // The row (slide) read and the progress text; a null text leaves the text shown.
    std::function<void(int row, const QString &text)> row;
    // A new progress text alone, the bar left as it is (the scan of an Excel sheet).
    std::function<void(const QString &text)> text;
};

// The refusal of a batch size the user typed, or nothing when it is a whole number
// from 1 to 500.
std::optional<ImportFailure> checkBatchSize(const QString &batchSizeText);

class ImportRun {
public:
    ImportRun(ScriptDocuments &documents, const shell::SettingsDb &db)
        : m_documents(documents), m_db(db) {}

    struct Outcome {
        std::optional<ImportFailure> failure;
        ImportReport report;
        bool ok() const { return !failure; }
    };

    Outcome run(const ImportRequest &request, const ImportProgress &progress = {});

private:
    ScriptDocuments &m_documents;
    const shell::SettingsDb &m_db;
};

// The document a next batch reads.
QString scriptPath(const ImportSettings &settings);

} // namespace orv::import
