// Writes an Excel workbook with one sheet of text cells through libxlsxwriter.

#include "import/office/Office.h"

#include "base/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace orv::office {
namespace {

constexpr qsizetype kMaxCellChars = 32767; // what one Excel cell holds
// Zero-based index of the sheet's last column; columns past the data, up to this one, get the
// default width and the shared format.
constexpr lxw_col_t kLastColumn = 16383;

QByteArray cellText(const QString &text)
{
    if (text.size() <= kMaxCellChars)
        return text.toUtf8();
    qsizetype cut = kMaxCellChars;
    // The cut counts UTF-16 units. If unit 32766, the last one kept, opens a surrogate pair, it is
    // dropped too, leaving 32766 units.
    if (text[cut - 1].isHighSurrogate())
        --cut; // never split a character
    return text.left(cut).toUtf8();
}

// Fills the draft `draftPath` of the workbook `name`.
Status writeWorkbook(const QString &draftPath, const QString &name, const std::vector<QStringList> &rows,
                     const XlsxSheetLayout &layout)
{
    // The library opens the draft by name and keeps its scratch files beside it.
    const QByteArray draftName = QFile::encodeName(draftPath);
    QByteArray draftDir = QFile::encodeName(QFileInfo(draftPath).absolutePath());
    lxw_workbook_options options = {};
    // tmpdir points into draftDir, so draftDir must stay alive until workbook_close; it is
    // non-const because tmpdir takes a char pointer.
    options.tmpdir = draftDir.data();
    lxw_workbook *workbook = workbook_new_opt(draftName.constData(), &options);
    if (!workbook)
        return fail(QStringLiteral("\"%1\" cannot be written.").arg(name));
    const QByteArray sheetName = layout.sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.constData());
    lxw_format *format = workbook_add_format(workbook);
    if (layout.leftTopWrapped) {
        format_set_align(format, LXW_ALIGN_LEFT);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        format_set_text_wrap(format);
    }
    // A null sheet becomes an error status, so every later call is skipped, yet the workbook is
    // still closed and freed below.
    lxw_error status = sheet ? LXW_NO_ERROR : LXW_ERROR_PARAMETER_VALIDATION;
    qsizetype columns = 0;
    for (const auto &row : rows)
        columns = std::max(columns, row.size());
    // Every column that has data or a width gets set. For example, rows of 3 cells and 5 widths
    // set columns 0-4, and a width of 0 or less means the default.
    columns = std::max(columns, qsizetype(layout.columnWidths.size()));
    for (qsizetype c = 0; status == LXW_NO_ERROR && c < columns; ++c) {
        const double width = std::size_t(c) < layout.columnWidths.size() && layout.columnWidths[std::size_t(c)] > 0
                                 ? layout.columnWidths[std::size_t(c)] : LXW_DEF_COL_WIDTH;
        status = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, format);
    }
    // The remaining columns take the same format, so it spans the whole sheet width. When the data
    // already reaches past the last column, this step is skipped.
    if (status == LXW_NO_ERROR && columns <= kLastColumn)
        status = worksheet_set_column(sheet, lxw_col_t(columns), kLastColumn, LXW_DEF_COL_WIDTH, format);
    for (std::size_t r = 0; status == LXW_NO_ERROR && r < rows.size(); ++r)
        for (qsizetype c = 0; status == LXW_NO_ERROR && c < rows[r].size(); ++c)
            status = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cellText(rows[r][c]).constData(), format);
    const lxw_error closed = workbook_close(workbook); // writes the file, and frees the workbook in any case
    // The first error wins: a failure while writing is reported ahead of one from closing.
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR)
        return fail(QStringLiteral("\"%1\" cannot be written: %2.").arg(name, QString::fromUtf8(lxw_strerror(status))));
    return {};
}

} // namespace

Status writeXlsxSheet(const QString &path, const std::vector<QStringList> &rows, const XlsxSheetLayout &layout)
{
    const QString name = QFileInfo(path).fileName();
    // The workbook is written to the draft path the callback receives; name serves only the error
    // messages.
    return files::saveReplacing(path, [&](const files::Draft &draft) {
        return writeWorkbook(draft.path, name, rows, layout);
    });
}

} // namespace orv::office
