/*
 * Assembles batches of lines that may each span several rows. assembleSplitRows walks the rows
 * from firstRow and drives one SplitLine through start, any number of carryOn calls, and finish. A
 * named row finishes the current line and starts the next, and a row with an empty first cell is
 * merged into it. The SplitLine's name registry and correction count run across the whole batch,
 * while its marks and line are reset at each start. The batch stops when a named row arrives after
 * batchSize lines are complete.
 */
#include "import/core/SplitRows.h"

#include "import/core/LineChecks.h"

namespace orv::import {

namespace {

// One line while its rows are read.
class SplitLine {
public:
    SplitLine(const SourceTable &table, const SplitRowsOptions &options, const RichTextMerge &merge)
        : m_table(table), m_options(options), m_merge(merge),
          m_readComments(!options.word || table.columnCount() >= 3),
          m_replacement(options.dropIllegalCharacters ? QString() : QStringLiteral("+"))
    {}

    // start must come before any carryOn or finish for a line. It resets the line and its marks,
    // and uses the batch-wide number as sort.
    void start(int row, int number)
    {
        m_marks = {};
        m_line = {};
        m_line.sort = number;
        m_line.fileName = name(row);
        m_line.content = html(row, 2);
        m_line.comments = m_readComments ? html(row, 3) : QString();
    }

    // A row whose first cell is empty continues the line.
    void carryOn(int row)
    {
        // Each continuation row is merged even when its cells are empty, with blankLine deciding
        // whether a line break goes between the rows.
        m_line.content = m_merge(m_line.content, html(row, 2), m_options.blankLine);
        if (m_readComments)
            m_line.comments = m_merge(m_line.comments, html(row, 3), m_options.blankLine);
    }

    shell::ScriptLine finish()
    {
        // A merged line is rich text even when its cells were empty; only a one-row
        // line without content is marked.
        if (m_line.content.isEmpty()) {
            // The Word and Excel placeholders differ, so options.word picks which one an empty
            // line gets.
            m_line.content = m_options.word ? kEmptyContentWord : kEmptyContent;
            mark(u'E');
        }
        // A line's statement writes its comments and marks, empty ones as ''.
        m_line.comments = shell::writtenEvenIfEmpty(m_line.comments);
        m_line.importError = shell::writtenEvenIfEmpty(m_marks.text());
        return m_line;
    }

    int corrections() const { return m_corrections; }

private:
    QString html(int row, int column) const
    {
        return m_table.isEmpty(row, column) ? QString() : m_table.cell(row, column).html;
    }

    QString name(int row)
    {
        QString name;
        if (!m_table.isEmpty(row, 1)) {
            const CleanedName cleaned = cleanFileName(m_table.cell(row, 1).plainText, m_replacement);
            bool cutToFit = false;
            // Names here have no character limit, only the byte limit of cutFileName.
            name = cutFileName(cleaned.name, -1, &cutToFit);
            if (cleaned.changed || cutToFit)
                mark(u'I');
        }
        // A cell left with nothing a file name can hold counts as an empty one.
        if (name.isEmpty()) {
            // Every nameless line starts from the same "NoFileName". The registry turns repeats
            // into "NoFileName_X2" and so on, so a second nameless line carries both N and D.
            name = kNoFileNameSplit;
            mark(u'N');
        }
        bool duplicate = false;
        name = m_names.unique(name, -1, &duplicate);
        if (duplicate)
            mark(u'D');
        return name;
    }

    void mark(QChar letter)
    {
        m_marks.add(letter);
        ++m_corrections;
    }

    const SourceTable &m_table;
    const SplitRowsOptions &m_options;
    const RichTextMerge &m_merge;
    const bool m_readComments;
    const QString m_replacement;
    NameRegistry m_names;
    LineMarks m_marks;
    shell::ScriptLine m_line;
    int m_corrections = 0;
};

} // namespace

SplitBatch assembleSplitRows(const SourceTable &table, const SplitRowsOptions &options,
                             const RichTextMerge &merge, const RowProgress &progress)
{
    SplitBatch batch;
    auto &lines = batch.assembled.lines;
    SplitLine line(table, options, merge);
    int number = 1;
    // The first row always starts a line, even when its first cell is empty; it then gets
    // NoFileName and the mark N.
    line.start(options.firstRow, number);
    if (progress)
        progress(options.firstRow, QString());
    for (int row = options.firstRow + 1; row <= options.totalRows; ++row) {
        if (progress)
            progress(row, QString());
        if (table.isEmpty(row, 1)) {
            line.carryOn(row);
            continue;
        }
        lines.push_back(line.finish());
        if (number == options.batchSize) {
            batch.stopRow = row;
            break;
        }
        line.start(row, ++number);
    }
    // When the rows ran out, the line still open has not been pushed yet.
    if (batch.stopRow == 0)
        lines.push_back(line.finish());
    // In the example above, lastRowImported is 3. With no stop, it is totalRows.
    batch.lastRowImported = batch.stopRow == 0 ? options.totalRows : batch.stopRow - 1;
    batch.assembled.corrections = line.corrections();
    return batch;
}

} // namespace orv::import
