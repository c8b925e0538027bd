#include "import/core/ImportRun.h"

#include "import/core/BatchPlan.h"
#include "import/core/LineAssembly.h"
#include "import/core/WavBackup.h"
#include "shell/core/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace orv::import {

namespace {

constexpr int kMaxContentColumns = 15;

ImportRun::Outcome refuse(Refusal refusal, const QString &title, const QString &text)
{
    return {ImportFailure{refusal, title, text}, {}};
}

QString reasonText(const Error &error) { return QString::fromStdString(error.reason); }

const QString kIncorrectBatch = QStringLiteral("Incorrect Batch!");

// The document's rows as one table, with the count of rows the batch plan works on.
struct ReadDocument {
    std::unique_ptr<SourceTable> table;
    int totalRows = 0;
    QString sourceObject;   // table number or sheet name, kept with the batch
};

} // namespace

std::optional<ImportFailure> checkBatchSize(const QString &batchSizeText)
{
    const auto size = wholeNumber(batchSizeText);
    if (size && *size > kMaxBatchSize)
        return ImportFailure{Refusal::BatchSizeTooLarge, QStringLiteral("Batch Size Too Large!"),
                             QStringLiteral("Maximum batch size is 500. Please correct.")};
    if (!size || *size < 1)
        return ImportFailure{Refusal::BatchSize, QStringLiteral("Incorrect Batch Size!"),
                             QStringLiteral("The batch size must be a whole number from 1 to 500. "
                                            "Please correct.")};
    return std::nullopt;
}

QString scriptPath(const ImportSettings &settings)
{
    return QDir(settings.projectFolder).filePath(settings.scriptName);
}

ImportRun::Outcome ImportRun::run(const ImportRequest &request, const ImportProgress &progress)
{
    ImportSettings s = request.settings;
    if (auto refused = checkBatchSize(s.batchSize))
        return {refused, {}};
    const int size = *wholeNumber(s.batchSize);
    const auto batchNumber = wholeNumber(s.batchNumber);
    if (!request.firstBatch && (!batchNumber || *batchNumber < 1))
        return refuse(Refusal::BatchNumber, QStringLiteral("Incorrect Batch Number!"),
                      QStringLiteral("The batch number must be a whole number of at least 1."));
    const auto columns = wholeNumber(s.contentColumns);
    if (!columns || *columns < 1 || *columns > kMaxContentColumns)
        return refuse(Refusal::Columns, QStringLiteral("Incorrect Number of Columns!"),
                      QStringLiteral("The number of columns to import as content must be a whole "
                                     "number from 1 to 15."));

    const bool word = request.fileType == FileType::Word;
    const QString path = request.firstBatch ? request.documentPath : scriptPath(s);
    const QString cannotRead = QStringLiteral("Script Cannot Be Read!");

    // Read the document and find the rows the script has.
    ReadDocument doc;
    if (word) {
        // A next batch reads the table its first batch read.
        const QString tableText = request.firstBatch || s.sourceObject.isEmpty() ? request.wordTable : s.sourceObject;
        const auto table = wholeNumber(tableText);
        if (!table || *table < 1)
            return refuse(Refusal::TableCount, QString(),
                          QStringLiteral("The Word table number must be a whole number of at least 1."));
        auto read = m_documents.readWordTable(path, *table);
        if (!read)
            return refuse(Refusal::Document, cannotRead, reasonText(read.error()));
        if (read->tableCount < *table)
            return refuse(Refusal::TableCount, QString(),
                          QStringLiteral("The Word file only contains %1 table(s). Check the value in "
                                         "the 'Specifics' frame.").arg(read->tableCount));
        doc.table = std::move(read->table);
        doc.totalRows = doc.table->rowCount();
        doc.sourceObject = QString::number(*table);
    } else {
        const QString sheet = request.firstBatch ? request.sheetName : s.sourceObject;
        auto read = m_documents.readExcelSheet(path, sheet);
        if (!read)
            return refuse(Refusal::Document, cannotRead, reasonText(read.error()));
        doc.table = std::move(*read);
        doc.totalRows = scannedRowCount(*doc.table);
        doc.sourceObject = sheet;
    }
    if (!request.firstBatch)
        doc.totalRows = s.totalRows;   // counted once, at the first batch
    if (doc.totalRows > kMaxSourceRow)
        return refuse(Refusal::IncorrectBatch, kIncorrectBatch,
                      QStringLiteral("This script has more than 32767 rows. Please split it into "
                                     "several documents."));

    const int batchesDone = request.firstBatch ? 0 : *batchNumber;
    auto rows = planBatch(batchesDone, size, s.ignoreFirstRow, doc.totalRows);
    if (!rows)
        return refuse(Refusal::IncorrectBatch, kIncorrectBatch, reasonText(rows.error()));

    // The rows were counted at the first batch; a document cut since then cannot go on.
    const int rowsNow = word ? doc.table->rowCount() : scannedRowCount(*doc.table);
    if (rowsNow < rows->last)
        return refuse(Refusal::IncorrectBatch, kIncorrectBatch,
                      QStringLiteral("The script has fewer rows than when its first batch was imported. "
                                     "Please import it again with Import New Script."));

    if (word && doc.table->columnCount() < *columns + 1)
        return refuse(Refusal::Columns, QStringLiteral("Incorrect Number of Columns!"),
                      QStringLiteral("You have specified more columns than the Word table contains "
                                     "(%1).\nPlease correct before proceeding.")
                          .arg(doc.table->columnCount()));

    LineOptions options;
    options.contentColumns = *columns;
    options.commentsNeedColumn = word;
    options.autoNaming = s.autoNaming;
    options.naming = {s.prefix, s.startText, s.incrementText, s.suffix};
    options.ignoreFirstRow = s.ignoreFirstRow;
    options.dropIllegalCharacters = s.dropIllegalCharacters;
    options.progressShowsNumber = !word;
    if (!word) {
        const auto limit = wholeNumber(s.characterLimit);
        if (!limit || *limit < 1)
            return refuse(Refusal::CharacterLimit, QStringLiteral("Incorrect Character Limit!"),
                          QStringLiteral("The file name character limit must be a whole number of at "
                                         "least 1. Please correct."));
        options.maxNameChars = *limit;
    }
    if (auto naming = checkGeneratedNames(options, *rows))
        return refuse(Refusal::Naming, QStringLiteral("Incorrect File Naming!"), *naming);

    const QString folder = request.firstBatch ? QFileInfo(path).absolutePath() : s.projectFolder;
    const QString wavTitle = QStringLiteral("WAV Files Cannot Be Moved!");
    auto wavPlan = planWavBackup(folder);
    if (!wavPlan)
        return refuse(Refusal::Folder, wavTitle, reasonText(wavPlan.error()));

    // Every check has passed: from here on the batch is written.
    if (progress.range)
        progress.range(rows->first, rows->first == rows->last ? rows->last + 1 : rows->last);
    AssembledBatch batch = assembleLines(
        *doc.table, *rows, options,
        [this](const QString &a, const QString &b, bool blank) { return m_documents.mergeRichText(a, b, blank); },
        progress.row);

    if (Status moved = carryOutWavBackup(*wavPlan); !moved)
        return refuse(Refusal::Folder, wavTitle, reasonText(moved.error()));
    QDir(folder).mkdir(kBackupTakesFolder);   // an existing folder is fine

    if (Status stored = m_db.replaceScript(batch.lines); !stored) {
        undoWavBackup(*wavPlan);
        return refuse(Refusal::Storage, QStringLiteral("Script Cannot Be Stored!"), reasonText(stored.error()));
    }

    const int files = int(batch.lines.size());
    if (request.firstBatch) {
        s.projectFolder = folder;
        s.scriptName = QFileInfo(path).fileName();
        s.batchNumber = QStringLiteral("1");
    } else {
        s.batchNumber = QString::number(batchesDone + 1);
    }
    s.firstRow = rows->first;
    s.lastRow = rows->last;
    s.totalRows = doc.totalRows;
    s.batchInProgress = batchInProgressAfter(doc.totalRows, rows->last);
    s.sourceObject = doc.sourceObject;
    s.batchLabel = batchLabel(s.batchNumber, files, rows->first, rows->last);
    if (Status saved = m_db.updateAdminRows(importSettingsRows(s)); !saved)
        return refuse(Refusal::Storage, QStringLiteral("Settings Cannot Be Stored!"), reasonText(saved.error()));

    auto &state = shell::appState();
    state.stgProjectFolder = s.projectFolder;
    state.stgScriptName = s.scriptName;
    state.stgBatchLabel = s.batchLabel;

    ImportReport report{s, files, batch.corrections, int(wavPlan->moves.size()), {}};
    for (const auto &line : batch.lines)
        if (!line.importError.isEmpty())
            report.corrected.push_back({line.fileName, line.importError});
    return {std::nullopt, std::move(report)};
}

} // namespace orv::import
