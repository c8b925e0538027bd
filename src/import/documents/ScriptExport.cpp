/*
 * Turns recorded script lines into a header row plus one row per line and hands those rows to the
 * office writers as a Word table or an Excel sheet. exportRows flattens each line's rich Content
 * and Comments through exportPlainText and reports progress per line; writeScriptExport builds the
 * rows once, then picks the writer from the format.
 */
#include "import/documents/ScriptExport.h"

#include "import/office/Office.h"

#include <QTextDocument>

namespace orv::import {

namespace {

// Column widths of the Excel sheet in Excel's character units; the last keeps the default.
const std::vector<double> kExcelWidths{20, 50, 30, 10, 20, 0};

} // namespace

QString exportFileName(const QString &scriptName, ExportFormat format)
{
    // Only the last extension is cut: "Act 1.v2.docx" gives "Act 1.v2_As_Recorded.docx", and a
    // name without a dot is kept whole.
    const qsizetype dot = scriptName.lastIndexOf(u'.');
    const QString base = dot < 0 ? scriptName : scriptName.left(dot);
    return base + QStringLiteral("_As_Recorded") +
           (format == ExportFormat::Word ? QStringLiteral(".docx") : QStringLiteral(".xlsx"));
}

QString exportPlainText(const QString &stored)
{
    // Text that Qt does not judge to be rich is returned untouched, so plain notes keep their own
    // line breaks.
    if (!Qt::mightBeRichText(stored))
        return stored;
    QTextDocument document;
    document.setHtml(stored);
    // The plain text of the parsed HTML separates paragraphs with '\n', and each one is widened to
    // CR LF.
    return document.toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

std::vector<QStringList> exportRows(const std::vector<shell::ScriptLine> &lines,
                                   const std::function<void(int, const QString &)> &progress)
{
    std::vector<QStringList> rows;
    rows.reserve(lines.size() + 1);
    rows.push_back({QStringLiteral("File Name"), QStringLiteral("Content"), QStringLiteral("Comments"),
                    QStringLiteral("Tag"), QStringLiteral("Duration"), QStringLiteral("Err")});
    for (const shell::ScriptLine &line : lines) {
        rows.push_back({line.fileName, exportPlainText(line.content), exportPlainText(line.comments), line.tagFile,
                        line.duration, line.importError});
        // Row 0 is the header, so the first script line is reported as 1.
        if (progress)
            progress(int(rows.size() - 1), line.fileName);
    }
    return rows;
}

Status writeScriptExport(const std::vector<shell::ScriptLine> &lines, const QString &path, ExportFormat format,
                         const std::function<void(int, const QString &)> &progress)
{
    const std::vector<QStringList> rows = exportRows(lines, progress);
    if (format == ExportFormat::Word)
        return office::writeDocxTable(path, rows);
    return office::writeXlsxSheet(path, rows, office::XlsxSheetLayout{QStringLiteral("Sheet1"), kExcelWidths, true});
}

} // namespace orv::import
