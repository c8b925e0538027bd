/*
 * Runs one import batch as a fixed sequence of steps over shared state. ImportRun::run builds a
 * BatchImport and calls its five planning steps in order, stopping at the first refusal; each step
 * fills members the later ones read, for example readDocument sets m_table and m_totalRows, which
 * planRows and assemble use. Only after all five succeed does write assemble the lines, move the
 * WAV files aside, replace the Script lines and store the settings rows. If storing the lines
 * fails, the WAV move is undone; finish turns the assembled batch into the settings and report the
 * caller gets.
 */
#include "import/core/ImportRun.h"

#include "import/core/BatchPlan.h"
#include "import/core/LineAssembly.h"
#include "import/core/SlideLines.h"
#include "import/core/SplitRows.h"
#include "import/core/WavBackup.h"
#include "take/files/TakePaths.h"

#include <QDir>
#include <QFileInfo>

namespace orv::import {

namespace {

// Must agree with the "from 1 to 15" refusal text in checkNumbers.
constexpr int kMaxContentColumns = 15;
const QString kIncorrectBatch = QStringLiteral("Incorrect Batch!");
const QString kWavTitle = QStringLiteral("WAV Files Cannot Be Moved!");
// readExcelSheet appends the row number being scanned.
const QString kScanningSheet = QStringLiteral("Scanning Excel worksheet to determine last row. Reading row ");
const QString kNotEnoughFiles =
    QStringLiteral("There are not enough files in this script to import the batch you have selected.");

// How the document's rows become lines.
enum class Layout { OneLinePerRow, SplitRows, SlideNotes };

// A PowerPoint file always gives slide notes, whatever splitRows says; for Word and Excel the
// splitRows setting alone chooses.
Layout layoutOf(const ImportRequest &request)
{
    if (request.fileType == FileType::PowerPoint)
        return Layout::SlideNotes;
    return request.settings.splitRows ? Layout::SplitRows : Layout::OneLinePerRow;
}

using Refused = std::optional<ImportFailure>;

ImportFailure refusal(Refusal kind, const QString &title, const QString &text) { return {kind, title, text}; }

ImportFailure tooFewColumns(int columns)
{
    return refusal(Refusal::Columns, QStringLiteral("Incorrect Number of Columns!"),
                   QStringLiteral("You have specified more columns than the Word table contains (%1).\n"
                                  "Please correct before proceeding.").arg(columns));
}

// One batch from request to stored lines. Each step either refuses or fills in what
// the next one needs; nothing is changed before write().
class BatchImport {
public:
    // A first batch reads the chosen document; a next batch rebuilds the path from the stored
    // project folder and script name. m_request and the progress are held by reference, so both
    // must outlive this object, as they do inside run.
    BatchImport(const ImportRequest &request, ScriptDocuments &documents, const shell::SettingsDb &db,
                const ImportProgress &progress)
        : m_request(request), m_settings(request.settings), m_documents(documents), m_db(db), m_progress(progress),
          m_layout(layoutOf(request)), m_word(request.fileType == FileType::Word),
          m_path(request.firstBatch ? request.documentPath : scriptPath(request.settings))
    {}

    Refused checkNumbers();
    Refused readDocument();
    Refused planRows();
    Refused planLines();
    Refused planWavBackup();
    ImportRun::Outcome write(const ImportProgress &progress);

private:
    Refused readWordTable();
    Refused readExcelSheet();
    Refused readSlideNotes();
    Refused planSplitRows();
    Refused documentCut(int rowsNeeded) const;
    AssembledBatch assemble(const ImportProgress &progress);
    ImportReport finish(const AssembledBatch &batch);

    const ImportRequest &m_request;
    ImportSettings m_settings;
    ScriptDocuments &m_documents;
    const shell::SettingsDb &m_db;
    const ImportProgress &m_progress;
    const Layout m_layout;
    const bool m_word;
    const QString m_path;

    int m_batchSize = 0;
    // Stays 0 on a first batch; on a next batch it is the stored batch number, which finish sets
    // to the count of batches imported so far.
    int m_batchesDone = 0;
    // Stays 1 for split rows and slide notes, which never read the content-column box.
    int m_contentColumns = 1;
    std::unique_ptr<SourceTable> m_table;
    int m_totalRows = 0;
    QString m_sourceObject;   // table number or sheet name, kept with the batch
    BatchRows m_rows;
    LineOptions m_options;
    WavBackupPlan m_wavPlan;
    std::vector<QStringList> m_notes;   // per slide
    // 0 once the split batch reached the end; finish stores it as lastRow and uses it for
    // batchInProgress.
    int m_stopRow = 0;                  // split rows: where the next batch starts
    int m_lastRowImported = 0;
};

// Batch size is checked before batch number, and both before the column count, so the user sees
// the first faulty box.
Refused BatchImport::checkNumbers()
{
    if (m_layout == Layout::SlideNotes)
        return std::nullopt;   // a presentation is read whole, in one batch
    if (auto refused = checkBatchSize(m_settings.batchSize))
        return refused;
    // checkBatchSize has already refused text that wholeNumber cannot read, so the value is
    // present here.
    m_batchSize = *wholeNumber(m_settings.batchSize);
    if (!m_request.firstBatch) {
        const auto number = wholeNumber(m_settings.batchNumber);
        if (!number || *number < 1)
            return refusal(Refusal::BatchNumber, QStringLiteral("Incorrect Batch Number!"),
                           QStringLiteral("The batch number must be a whole number of at least 1."));
        m_batchesDone = *number;
    }
    if (m_layout == Layout::SplitRows)
        return std::nullopt;   // one content column, always
    const auto columns = wholeNumber(m_settings.contentColumns);
    if (!columns || *columns < 1 || *columns > kMaxContentColumns)
        return refusal(Refusal::Columns, QStringLiteral("Incorrect Number of Columns!"),
                       QStringLiteral("The number of columns to import as content must be a whole number "
                                      "from 1 to 15."));
    m_contentColumns = *columns;
    return std::nullopt;
}

Refused BatchImport::readDocument()
{
    if (m_layout == Layout::SlideNotes)
        return readSlideNotes();
    if (Refused refused = m_word ? readWordTable() : readExcelSheet())
        return refused;
    // The freshly read count is replaced by the stored one, so row planning matches the first
    // batch; documentCut then compares it with the document as it is now.
    if (!m_request.firstBatch)
        m_totalRows = m_settings.totalRows;   // counted once, at the first batch
    if (m_totalRows > kMaxSourceRow)
        return refusal(Refusal::IncorrectBatch, kIncorrectBatch,
                       QStringLiteral("This script has more than 32767 rows. Please split it into several "
                                      "documents."));
    return std::nullopt;
}

Refused BatchImport::readWordTable()
{
    // A next batch reads the table its first batch read.
    const bool stored = !m_request.firstBatch && !m_settings.sourceObject.isEmpty();
    const auto number = wholeNumber(stored ? m_settings.sourceObject : m_request.wordTable);
    if (!number || *number < 1)
        return refusal(Refusal::TableCount, QString(),
                       QStringLiteral("The Word table number must be a whole number of at least 1."));
    // List numbers become literal text except in split-row mode.
    auto read = m_documents.readWordTable(m_path, *number, !m_settings.splitRows);
    if (!read)
        return refusal(Refusal::Document, QStringLiteral("Script Cannot Be Read!"), read.reason());
    // Checked before the table is taken, because the reader gives a null table when the document
    // has fewer tables than asked.
    if (read->tableCount < *number)
        return refusal(Refusal::TableCount, QString(),
                       QStringLiteral("The Word file only contains %1 table(s). Check the value in the "
                                      "'Specifics' frame.").arg(read->tableCount));
    m_table = std::move(read->table);
    m_totalRows = m_table->rowCount();
    m_sourceObject = QString::number(*number);
    return std::nullopt;
}

Refused BatchImport::readExcelSheet()
{
    // A next batch reads the sheet stored by its first batch, ignoring the sheet picked in the
    // window.
    const QString sheet = m_request.firstBatch ? m_request.sheetName : m_settings.sourceObject;
    auto read = m_documents.readExcelSheet(m_path, sheet);
    if (!read)
        return refusal(Refusal::Document, QStringLiteral("Script Cannot Be Read!"), read.reason());
    m_table = std::move(*read);
    // Split rows run to the sheet's last used row; one line per row stops at a gap,
    // found by a scan that a first batch shows row by row.
    std::function<void(int)> reading;
    // Progress text is shown only on a first batch and only when the caller supplied a text
    // callback.
    if (m_request.firstBatch && m_progress.text)
        reading = [this](int row) { m_progress.text(kScanningSheet + QString::number(row)); };
    m_totalRows = m_layout == Layout::SplitRows ? m_table->rowCount() : scannedRowCount(*m_table, reading);
    m_sourceObject = sheet;
    return std::nullopt;
}

Refused BatchImport::readSlideNotes()
{
    auto read = m_documents.readSlideNotes(m_path);
    if (!read)
        return refusal(Refusal::Document, QStringLiteral("Script Cannot Be Read!"), read.reason());
    m_notes = std::move(*read);
    // With no slides this is 1 to 0; planLines treats a last row below 1 as nothing to name.
    m_rows = {1, int(m_notes.size())};
    return std::nullopt;
}

Refused BatchImport::planRows()
{
    if (m_layout == Layout::SlideNotes)
        return std::nullopt;
    if (m_layout == Layout::SplitRows)
        return planSplitRows();
    // planBatch works out the batch's rows from the batches done, the size, the header row and the
    // total; its refusal reason is shown as is.
    auto rows = planBatch(m_batchesDone, m_batchSize, m_settings.ignoreFirstRow, m_totalRows);
    if (!rows)
        return refusal(Refusal::IncorrectBatch, kIncorrectBatch, rows.reason());
    m_rows = *rows;
    // The rows were counted at the first batch; a document cut since then cannot go on.
    if (Refused cut = documentCut(m_rows.last))
        return cut;
    // A Word table needs at least one column more than the content columns; for example, 3 content
    // columns need a table of 4 columns.
    if (m_word && m_table->columnCount() < m_contentColumns + 1)
        return tooFewColumns(m_table->columnCount());
    return std::nullopt;
}

Refused BatchImport::documentCut(int rowsNeeded) const
{
    // Word tables and split rows use the reader's row count; a one-line-per-row Excel sheet is
    // rescanned for its first gap, as readExcelSheet did but without progress. For example, a
    // sheet counted at 120 rows that now has a gap after row 99 refuses a batch needing row 110.
    const int rowsNow = m_word || m_layout == Layout::SplitRows ? m_table->rowCount() : scannedRowCount(*m_table);
    if (rowsNow < rowsNeeded)
        return refusal(Refusal::IncorrectBatch, kIncorrectBatch,
                       QStringLiteral("The script has fewer rows than when its first batch was imported. "
                                      "Please import it again with Import New Script."));
    return std::nullopt;
}

// A split-row batch starts at its first row (a next batch: where the last one stopped)
// and reads on until it has its lines, so only its first row is known beforehand.
Refused BatchImport::planSplitRows()
{
    if (m_word && m_table->columnCount() < 2)
        return tooFewColumns(m_table->columnCount());
    // On a first batch, the first row is 2 when the header row is ignored and 1 otherwise; on a
    // next batch it is the stored lastRow, which finish set to the previous stop row.
    const int first = m_request.firstBatch ? (m_settings.ignoreFirstRow ? 2 : 1) : m_settings.lastRow;
    // A first batch whose header row is the whole sheet gets the not-enough-files message rather
    // than the damaged-state one.
    if (m_request.firstBatch && first > m_totalRows)
        return refusal(Refusal::IncorrectBatch, kIncorrectBatch, kNotEnoughFiles);
    if (first < 1 || first > m_totalRows)
        return refusal(Refusal::IncorrectBatch, kIncorrectBatch,
                       QStringLiteral("The stored batch state names no row of this script. "
                                      "Please import it again with Import New Script."));
    m_rows = {first, m_totalRows};
    // The document must still reach the full row count, since a split batch may read up to the
    // end.
    return documentCut(m_totalRows);
}

Refused BatchImport::planLines()
{
    const ImportSettings &s = m_settings;
    if (m_layout == Layout::SplitRows)
        return std::nullopt;   // names come from column 1, whole
    // Slide names are only checked here; the local options are not kept, because slideLines is
    // given the naming fields directly.
    if (m_layout == Layout::SlideNotes) {
        if (m_rows.last < 1)
            return std::nullopt;   // no slide, no name
        LineOptions naming;
        naming.autoNaming = true;   // slides are always named automatically
        naming.naming = {s.prefix, s.startText, s.incrementText, s.suffix};
        if (auto refused = checkGeneratedNames(naming, m_rows))
            return refusal(Refusal::Naming, QStringLiteral("Incorrect File Naming!"), *refused);
        return std::nullopt;
    }
    m_options.contentColumns = m_contentColumns;
    m_options.commentsNeedColumn = m_word;
    m_options.autoNaming = s.autoNaming;
    m_options.naming = {s.prefix, s.startText, s.incrementText, s.suffix};
    m_options.ignoreFirstRow = s.ignoreFirstRow;
    m_options.dropIllegalCharacters = s.dropIllegalCharacters;
    m_options.progressShowsNumber = !m_word;
    // Only Excel names have a character limit; for Word, maxNameChars keeps its LineOptions
    // default.
    if (!m_word) {
        const auto limit = wholeNumber(s.characterLimit);
        if (!limit || *limit < 1)
            return refusal(Refusal::CharacterLimit, QStringLiteral("Incorrect Character Limit!"),
                           QStringLiteral("The file name character limit must be a whole number of at least 1. "
                                          "Please correct."));
        m_options.maxNameChars = *limit;
    }
    if (auto naming = checkGeneratedNames(m_options, m_rows))
        return refusal(Refusal::Naming, QStringLiteral("Incorrect File Naming!"), *naming);
    return std::nullopt;
}

Refused BatchImport::planWavBackup()
{
    // On a first batch, the WAV files are looked for next to the chosen document; on a next batch,
    // in the stored project folder. Nothing moves here, only the plan is made.
    const QString folder = m_request.firstBatch ? QFileInfo(m_path).absolutePath() : m_settings.projectFolder;
    auto plan = import::planWavBackup(folder);
    if (!plan)
        return refusal(Refusal::Folder, kWavTitle, plan.reason());
    m_wavPlan = std::move(*plan);
    return std::nullopt;
}

AssembledBatch BatchImport::assemble(const ImportProgress &progress)
{
    if (progress.range)
        progress.range(m_rows.first, m_rows.last > m_rows.first ? m_rows.last : m_rows.first + 1);
    // The merge is delegated to the document reader, which owns the rich-text format.
    const RichTextMerge merge = [this](const QString &a, const QString &b, bool blank) {
        return m_documents.mergeRichText(a, b, blank);
    };
    switch (m_layout) {
    case Layout::OneLinePerRow:
        return assembleLines(*m_table, m_rows, m_options, merge, progress.row);
    case Layout::SplitRows: {
        const SplitRowsOptions options{m_rows.first, m_totalRows, m_batchSize, m_settings.addBlankLine, m_word,
                                       m_settings.dropIllegalCharacters};
        SplitBatch split = assembleSplitRows(*m_table, options, merge, progress.row);
        // assembleSplitRows reports where the next batch starts and the last row it took; finish
        // stores the first and labels the batch with the second.
        m_stopRow = split.stopRow;
        m_lastRowImported = split.lastRowImported;
        return std::move(split.assembled);
    }
    case Layout::SlideNotes: {
        const ImportSettings &s = m_settings;
        // Slide lines have no corrections, so the count is 0.
        return {slideLines(m_notes, {s.prefix, s.startText, s.incrementText, s.suffix}, progress.row), 0};
    }
    }
    return {};
}

ImportRun::Outcome BatchImport::write(const ImportProgress &progress)
{
    // Assembly only reads the document, so a failure after it has left nothing changed except the
    // steps below.
    const AssembledBatch batch = assemble(progress);

    // The WAV files move before the Script lines are replaced; if the lines cannot be stored,
    // undoWavBackup puts them back.
    if (Status moved = carryOutWavBackup(m_wavPlan); !moved)
        return {refusal(Refusal::Folder, kWavTitle, moved.reason()), {}};
    QDir().mkdir(take::backUpFolderOf(m_wavPlan.folder));   // an existing folder is fine
    if (Status stored = m_db.replaceScript(batch.lines); !stored) {
        undoWavBackup(m_wavPlan);
        return {refusal(Refusal::Storage, QStringLiteral("Script Cannot Be Stored!"),
                        shell::databaseRefusalText(m_db.path(), stored.error(),
                                                   QStringLiteral("The script loaded before is kept as it was."))),
                {}};
    }
    ImportReport report = finish(batch);
    // When the settings rows fail, the new Script lines and the moved WAV files stay as they are,
    // and the report is not returned.
    if (Status saved = m_db.updateAdminRows(importSettingsRows(report.settings)); !saved)
        return {refusal(Refusal::Storage, QStringLiteral("Settings Cannot Be Stored!"),
                        shell::databaseRefusalText(m_db.path(), saved.error(),
                                                   QStringLiteral("The import's settings are not kept."))),
                {}};
    return {std::nullopt, std::move(report)};
}

// The batch state and current script after the batch, and what the user is told.
ImportReport BatchImport::finish(const AssembledBatch &batch)
{
    ImportSettings s = m_settings;
    const int files = int(batch.lines.size());
    // Only a first batch sets the current script; a next batch keeps the stored project folder and
    // script name.
    if (m_request.firstBatch) {
        s.projectFolder = m_wavPlan.folder;
        s.scriptName = QFileInfo(m_path).fileName();
        s.batchNumber = QStringLiteral("1");
    } else {
        // For example, a stored batch number of 2 (two batches done) becomes "3".
        s.batchNumber = QString::number(m_batchesDone + 1);
    }
    s.firstRow = m_rows.first;
    switch (m_layout) {
    case Layout::OneLinePerRow:
        s.lastRow = m_rows.last;
        s.totalRows = m_totalRows;
        s.batchInProgress = batchInProgressAfter(m_totalRows, m_rows.last);
        s.sourceObject = m_sourceObject;
        s.batchLabel = batchLabel(s.batchNumber, files, m_rows.first, m_rows.last);
        break;
    case Layout::SplitRows:
        s.lastRow = m_stopRow;
        s.totalRows = m_totalRows;
        // The batch stays in progress while the split stopped before the last row.
        s.batchInProgress = m_stopRow > 0;
        s.sourceObject = m_sourceObject;
        s.batchLabel = batchLabel(s.batchNumber, files, m_rows.first, m_lastRowImported);
        break;
    case Layout::SlideNotes:
        // Nothing of a presentation is left for a next batch; the row counts of an
        // earlier batch import are kept as they were.
        s.batchInProgress = false;
        s.batchLabel = batchLabel(s.batchNumber, files, 1, files);
        break;
    }

    ImportReport report{s, files, batch.corrections, int(m_wavPlan.moves.size()), {}};
    // Each line with a non-empty importError is listed by file name in the report.
    for (const auto &line : batch.lines)
        if (!line.importError.isEmpty())
            report.corrected.push_back({line.fileName, line.importError});
    return report;
}

} // namespace

std::optional<ImportFailure> checkBatchSize(const QString &batchSizeText)
{
    const auto size = wholeNumber(batchSizeText);
    // Too large is tested first so that it gets its own refusal kind; for example, "750" gives
    // BatchSizeTooLarge, while "0" or "abc" gives BatchSize.
    if (size && *size > kMaxBatchSize)
        return refusal(Refusal::BatchSizeTooLarge, QStringLiteral("Batch Size Too Large!"),
                       QStringLiteral("Maximum batch size is 500. Please correct."));
    if (!size || *size < 1)
        return refusal(Refusal::BatchSize, QStringLiteral("Incorrect Batch Size!"),
                       QStringLiteral("The batch size must be a whole number from 1 to 500. Please correct."));
    return std::nullopt;
}

QString scriptPath(const ImportSettings &settings)
{
    return QDir(settings.projectFolder).filePath(settings.scriptName);
}

ImportRun::Outcome ImportRun::run(const ImportRequest &request, const ImportProgress &progress)
{
    // progress goes both to the constructor, for the Excel scan in readDocument, and to write, for
    // assembly.
    BatchImport batch(request, m_documents, m_db, progress);
    // Every check that can refuse the batch, in order, before anything changes.
    for (auto step : {&BatchImport::checkNumbers, &BatchImport::readDocument, &BatchImport::planRows,
                      &BatchImport::planLines, &BatchImport::planWavBackup}) {
        // Each pointer is called on the same BatchImport, so the list's order is the order the
        // steps depend on.
        if (Refused refused = (batch.*step)())
            return {std::move(refused), {}};
    }
    return batch.write(progress);
}

} // namespace orv::import
