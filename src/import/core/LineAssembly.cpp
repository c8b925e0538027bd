/*
 * Builds one batch's Script lines from the rows of a source table. assembleLines walks the batch's
 * rows in order and asks a single LineBuilder for each line. The builder's name registry, no-name
 * counter and correction count therefore run across the whole batch, while its marks are cleared
 * for each row. A line's file name is either generated from the naming fields or read from column
 * 1, cleaned, cut and made unique; its content merges columns 2 to N+1, and its comments come from
 * column N+2. checkGeneratedNames is the check made beforehand that generated names work for the
 * batch's first and last rows.
 */
#include "import/core/LineAssembly.h"

#include "import/core/LineChecks.h"

namespace orv::import {

namespace {

// The naming index starts at 0 on the first data row. With a header row, row 2 gives 0 and row 10
// gives 8; without one, row 1 gives 0.
std::int64_t namingIndex(int row, bool ignoreFirstRow) { return row - (ignoreFirstRow ? 2 : 1); }

class LineBuilder {
public:
    LineBuilder(const SourceTable &table, const LineOptions &options, const RichTextMerge &merge)
        : m_table(table), m_options(options), m_merge(merge),
          m_values(namingValuesFrom(options.naming.startText, options.naming.incrementText)),
          m_replacement(options.dropIllegalCharacters ? QString() : QStringLiteral("+"))
    {}

    // The name is built before the content, so its letters are marked before E. Because marks are
    // prepended, a nameless, empty row reads "EN". Marks start over for each row, but corrections
    // keep adding up.
    shell::ScriptLine line(int row, QString *progressText)
    {
        m_marks = {};
        shell::ScriptLine line;
        line.fileName = m_options.autoNaming ? generated(row, progressText) : fromDocument(row, progressText);
        line.content = content(row);
        // A row's statement writes its comments and marks, empty ones as ''.
        line.comments = shell::writtenEvenIfEmpty(comments(row));
        line.importError = shell::writtenEvenIfEmpty(m_marks.text());
        return line;
    }

    int corrections() const { return m_corrections; }

private:
    void mark(QChar letter)
    {
        m_marks.add(letter);
        ++m_corrections;
    }

    QString generated(int row, QString *progressText)
    {
        const std::int64_t index = namingIndex(row, m_options.ignoreFirstRow);
        const QString name = generatedName(m_options.naming, m_values, index).value_or(QString());
        // Generated names go into the registry too, so it holds every name this builder hands out.
        m_names.reserve(name);
        *progressText = m_options.progressShowsNumber
                            ? QString::number(namingNumber(m_values, index).value_or(0))
                            : name;
        return name;
    }

    QString fromDocument(int row, QString *progressText)
    {
        const SourceCell cell = m_table.cell(row, 1);
        QString name;
        if (!cell.isEmpty()) {
            const CleanedName cleaned = cleanFileName(cell.plainText, m_replacement);
            bool cutToFit = false;
            name = cutFileName(cleaned.name, m_options.maxNameChars, &cutToFit);
            if (cleaned.changed || cutToFit)
                mark(u'I');
        }
        // A cell left with nothing a file name can hold counts as an empty one.
        if (name.isEmpty()) {
            // Nameless rows take the next number of this builder, giving NoFileName_1,
            // NoFileName_2 across the batch. This counter is separate from the registry's _X
            // numbers.
            name = kNoFileName + QString::number(m_noNameCounter++);
            mark(u'N');
        }
        bool duplicate = false;
        name = m_names.unique(name, m_options.maxNameChars, &duplicate);
        if (duplicate)
            mark(u'D');
        *progressText = m_options.progressShowsNumber ? cell.plainText : name;
        return name;
    }

    QString content(int row)
    {
        QString merged;
        bool any = false;
        // k counts content columns from 1, so the table column is k + 1: with contentColumns 3,
        // columns 2, 3 and 4 are read. Empty cells are skipped, and the next non-empty one is
        // merged onto what came before.
        for (int k = 1; k <= m_options.contentColumns; ++k) {
            if (m_table.isEmpty(row, k + 1))
                continue;
            const SourceCell cell = m_table.cell(row, k + 1);
            // Cells are separated by a line break (the one the split-row option puts
            // between rows), so words of different cells never run together.
            merged = any ? m_merge(merged, cell.html, true) : cell.html;
            any = true;
        }
        // The line is marked E and gets the placeholder only when every content column of the row
        // is empty.
        if (!any) {
            mark(u'E');
            return kEmptyContent;
        }
        return merged;
    }

    QString comments(int row) const
    {
        const int column = m_options.contentColumns + 2;
        // When commentsNeedColumn is set, a table without column N+2 gives no comments. Otherwise
        // the column is read whenever that cell is not empty.
        if ((m_options.commentsNeedColumn && m_table.columnCount() < column) || m_table.isEmpty(row, column))
            return {};
        return m_table.cell(row, column).html;
    }

    const SourceTable &m_table;
    const LineOptions &m_options;
    const RichTextMerge &m_merge;
    const NamingValues m_values;
    const QString m_replacement;
    NameRegistry m_names;
    LineMarks m_marks;
    int m_corrections = 0;
    int m_noNameCounter = 1;
};

} // namespace

std::optional<QString> checkGeneratedNames(const LineOptions &options, const BatchRows &rows)
{
    if (!options.autoNaming)
        return std::nullopt;
    const QString parts = options.naming.prefix + options.naming.suffix;
    // Only the prefix and suffix are checked here, for a slash or a NUL character.
    if (parts.contains(u'/') || parts.contains(QChar(0)))
        return QStringLiteral("The prefix and the suffix of automatic file names cannot hold \"/\". "
                              "Please correct.");
    const NamingValues values = namingValuesFrom(options.naming.startText, options.naming.incrementText);
    // A zero increment is refused only when the batch has more than one row.
    if (values.increment == 0 && rows.last > rows.first)
        return QStringLiteral("An increment of 0 gives every file the same name. Please correct.");
    // The numbers change steadily from row to row, so the first and last row bound them all.
    for (int row : {rows.first, rows.last}) {
        // A nullopt from namingNumber means the number for that row is out of range. The message
        // names the table row, not the naming index.
        if (!namingNumber(values, namingIndex(row, options.ignoreFirstRow)))
            return QStringLiteral("The start and increment give a file number out of range for row %1. "
                                  "Please correct.").arg(row);
    }
    return std::nullopt;
}

AssembledBatch assembleLines(const SourceTable &table, const BatchRows &rows,
                             const LineOptions &options, const RichTextMerge &merge,
                             const RowProgress &progress)
{
    AssembledBatch batch;
    batch.lines.reserve(size_t(rows.last - rows.first + 1));
    LineBuilder builder(table, options, merge);
    for (int row = rows.first; row <= rows.last; ++row) {
        QString shown;
        shell::ScriptLine line = builder.line(row, &shown);
        // sort is the line's 1-based position within this batch, not its row number: rows 5 to 7
        // get sort 1, 2 and 3.
        line.sort = double(batch.lines.size() + 1);
        batch.lines.push_back(std::move(line));
        if (progress)
            progress(row, QStringLiteral("Importing File ") + shown);
    }
    // The batch total is the builder's count of marks over all its rows.
    batch.corrections = builder.corrections();
    return batch;
}

} // namespace orv::import
