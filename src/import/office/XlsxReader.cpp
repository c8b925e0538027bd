// Reads an Excel workbook: its worksheets in order, and each cell as Excel shows it.

#include "import/office/MainPart.h"
#include "import/office/NumberFormat.h"
#include "import/office/Office.h"
#include "import/office/XlsxData.h"
#include "import/office/XmlChars.h"
#include "import/office/XmlPull.h"

#include <charconv>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace orv::office {
namespace {

// OOXML writes characters XML cannot carry as _xHHHH_.
QString decodeEscapes(QString text)
{
    // The two checks skip the copy for almost every text: only a text holding "_x" can contain an
    // escape, and the text is then returned unchanged.
    if (!text.contains(QLatin1Char('_')) || !text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, "_x" plus four hex digits plus "_", so i + 6 must
        // still be inside the text. For example "a_x0041_b" becomes "aAb": after the code, i moves
        // 6 and the loop's ++i moves it past the closing underscore.
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        // When the four characters are not hex, only the underscore is copied and the scan goes on
        // from the next character, so an escape starting there is still found.
        out += text[i];
    }
    replaceNonXmlChars(out); // "_x0000_" names no character a cell can hold either
    return out;
}


// "BC12" -> column 55; 0 when there are no letters.
int columnOf(std::string_view ref)
{
    // Letters count in base 26 from 1, so "BC" gives 2 * 26 + 3 = 55. The scan stops at the first
    // character that is not an uppercase letter. The 100000 bound keeps the sum from overflowing
    // on a long run of letters, and readRow treats anything past kMaxColumns as damage.
    int column = 0;
    for (std::size_t i = 0; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && column < 100000; ++i)
        column = column * 26 + (ref[i] - 'A' + 1);
    return column;
}

// The caller must already have a paragraph open. Text after the last line feed stays in that
// paragraph, so the next run continues the same line. For example "a\r\nb" puts "a" in one
// paragraph and "b" in the next, both with `alignment`.
void appendLines(HtmlBuilder &html, QStringView text, const SpanFormat &format, Alignment alignment)
{
    // A line break inside a cell starts a new paragraph.
    qsizetype start = 0;
    while (true) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        QStringView piece = text.mid(start, lf < 0 ? text.size() - start : lf - start);
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        html.addText(piece, format);
        if (lf < 0)
            break;
        html.endParagraph();
        html.beginParagraph(alignment);
        start = lf + 1;
    }
}

} // namespace

const XlsxCell *SheetData::find(int row, int column) const
{
    if (rows.empty())
        return nullptr;
    // Scripts fill row after row: the row is nearly always where a gapless sheet puts it.
    auto r = rows.begin() + std::clamp<long>(long(row) - rows.front().row, 0, long(rows.size()) - 1);
    if (r->row != row)
        r = std::lower_bound(rows.begin(), rows.end(), row, [](const XlsxRow &x, int v) { return x.row < v; });
    if (r == rows.end() || r->row != row)
        return nullptr;
    const XlsxCell *first = firstCellOf(*r), *last = first + r->cellCount;
    // readRow sorts each row's cells by column, so the search is valid. Among duplicate columns it
    // returns the first.
    const XlsxCell *c = std::lower_bound(first, last, column, [](const XlsxCell &x, int v) { return x.column < v; });
    return c == last || c->column != column ? nullptr : c;
}

const XlsxRunFormats &SheetData::runFormatsOf(const XlsxCell &cell) const
{
    // A run's format index only means something in the table that read it: shared strings use the
    // workbook's formats and inline strings use the sheet's own.
    return cell.type == XlsxCellType::SharedString ? shared->runFormats : localRunFormats;
}

int XlsxRunFormats::indexOf(std::string_view rawRPr, const std::vector<QString> &themeColors)
{
    // The transparent hash lets a string_view be looked up without building a std::string. Markup
    // that differs only in spacing or attribute order gets its own entry.
    if (const auto found = m_byMarkup.find(rawRPr); found != m_byMarkup.end())
        return found->second;
    int index = -1;
    pugi::xml_document doc;
    if (doc.load_buffer(rawRPr.data(), rawRPr.size(), pugi::parse_minimal, pugi::encoding_utf8)) {
        index = int(m_formats.size());
        m_formats.emplace_back(readXlsxFont(doc.document_element(), themeColors));
    }
    // Markup that would not parse is stored too, as -1, so the same broken markup is parsed only
    // once.
    m_byMarkup.emplace(std::string(rawRPr), index);
    return index;
}

const XlsxString *SheetData::stringOf(const XlsxCell &cell) const
{
    const auto &pool = cell.type == XlsxCellType::SharedString ? shared->strings : local;
    // Returns null for a cell holding no string (-1) and for an index outside its pool, so callers
    // never index past the table.
    return cell.string >= 0 && std::size_t(cell.string) < pool.size() ? &pool[std::size_t(cell.string)] : nullptr;
}

// Static helpers that reach the private m_data of Workbook and Worksheet, so sheets are read,
// cached and wrapped in one place.
class XlsxReader {
public:
    static Result<std::shared_ptr<const SheetData>> parseSheet(WorkbookData &wb, int index);
    static Result<std::shared_ptr<SheetData>> readSheetPart(WorkbookData &wb, const WorkbookData::SheetEntry &entry,
                                                            int &largestShared);
    static Error damagedSheet(const WorkbookData &wb, const WorkbookData::SheetEntry &entry);
    static Worksheet wrap(std::shared_ptr<const SheetData> data)
    {
        Worksheet sheet;
        sheet.m_data = std::move(data);
        return sheet;
    }
    static std::shared_ptr<WorkbookData> &data(Workbook &wb) { return wb.m_data; }
    static const std::shared_ptr<WorkbookData> &data(const Workbook &wb) { return wb.m_data; }
};

namespace {

} // namespace

// A string item (<si>, or an inline <is>): plain text, or runs whose fonts are read when present.
XlsxString readStringItem(XmlPull &p, const std::vector<QString> &themeColors, XlsxRunFormats &formats)
{
    XlsxString s;
    if (std::string_view only; p.takeOnlyChildText("t", only)) {
        s.text = decodeXml(only); // plain text, the most common item
    } else {
        // Other layouts are walked child by child. A bare <t> adds text belonging to no run, and
        // each <r> becomes a run whose length is the text its own <t> children added.
        for (const int d = p.depth(); p.nextChild(d);) {
            if (p.is("t")) {
                p.appendText(s.text);
            } else if (p.is("r")) {
                XlsxRun run;
                const qsizetype before = s.text.size();
                for (const int r = p.depth(); p.nextChild(r);) {
                    if (p.is("t")) {
                        p.appendText(s.text);
                    } else if (p.is("rPr")) {
                        // A run without <rPr> keeps format -1 and is drawn in the cell's font.
                        run.format = formats.indexOf(p.rawElement(), themeColors);
                    }
                }
                run.length = int(s.text.size() - before);
                s.runs.push_back(run);
            }
        }
    }
    // Run lengths are counted before decoding. For example "_x000D_" is seven units that decode to
    // one, so the runs would no longer add up to the text.
    if (s.text.contains(QLatin1Char('_')) && s.text.contains(QLatin1String("_x"))) {
        // Escapes change lengths: keep the text whole and drop the runs' split.
        s.text = decodeEscapes(s.text);
        s.runs.clear();
    }
    return s;
}

namespace {

// Excel's grid: a row or column outside it is no cell Excel wrote.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A shared string's index: decimal digits only ("1e3" and "-1" are no index). Whether it
// lies inside the table is checked once the table is read, against the largest index.
bool readSharedIndex(std::string_view value, int &index, int &largest)
{
    int parsed = -1;
    const char *end = value.data() + value.size();
    const auto read = std::from_chars(value.data(), end, parsed);
    // from_chars for int rejects signs other than '-', spaces and trailing characters, and reports
    // a value too large for int as an error, so "99999999999" is also refused. The parsed < 0
    // check catches "-1".
    if (read.ec != std::errc() || read.ptr != end || parsed < 0)
        return false;
    index = parsed;
    // Only the largest index is kept: checking it alone against the table's size in parseSheet
    // covers every index the sheet read.
    largest = std::max(largest, parsed);
    return true;
}

// A cell's number, read the same in every locale. Text that is no number, or a number no
// cell can hold (NaN, infinity, beyond the largest double), leaves false.
bool readNumber(std::string_view value, double &number)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!value.empty() && isBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isBlank(value.back()))
        value.remove_suffix(1);
    if (value.empty()) {
        number = 0; // an empty value reads as zero, as it always did
        return true;
    }
    // from_chars reads no leading '+', so one is stripped first; it also uses no locale, so "1.5"
    // reads the same everywhere.
    if (value.front() == '+')
        value.remove_prefix(1);
    double parsed = 0;
    const char *end = value.data() + value.size();
    const auto read = std::from_chars(value.data(), end, parsed);
    // from_chars accepts "nan" and "inf", and isfinite turns them away. A value past the largest
    // double, such as "1e309", fails as out of range.
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(parsed))
        return false;
    number = parsed;
    return true;
}

// Reads a cell's value; false when the cell cannot be as written (a shared string index
// that is no index). `largestShared` grows to the largest shared string index read.
[[nodiscard]] bool readCell(XmlPull &p, std::string_view type, XlsxCell &cell, SheetData &sheet, int &largestShared)
{
    std::string_view value;
    bool hasValue = p.takeOnlyChildText("v", value); // <c><v>value</v></c>: nearly every cell
    if (!hasValue) {
        // A cell such as <c><f>…</f><v>3</v></c> comes here. Its <v> is taken raw, and <is> is
        // read only when the type says the string is inline.
        for (const int d = p.depth(); p.nextChild(d);) {
            if (p.is("v")) {
                value = p.rawText();
                hasValue = true;
            } else if (p.is("is") && type == "inlineStr") {
                cell.type = XlsxCellType::LocalString;
                cell.string = int(sheet.local.size());
                sheet.local.push_back(readStringItem(p, {}, sheet.localRunFormats));
            }
        }
    }
    // An inline string has already stored its text. A cell with no value stays Blank, and is kept
    // only when it has a style.
    if (type == "inlineStr" || !hasValue)
        return true;
    if (type == "s") {
        cell.type = XlsxCellType::SharedString;
        // Only the form of the index is checked here; its range is checked once the table has been
        // read.
        return readSharedIndex(value, cell.string, largestShared);
    } else if (type == "str" || type == "e" || type == "d") {
        cell.type = type == "e" ? XlsxCellType::Error : XlsxCellType::LocalString;
        cell.string = int(sheet.local.size());
        sheet.local.push_back({decodeEscapes(decodeXml(value)), {}});
    } else if (type == "b") {
        cell.type = XlsxCellType::Boolean;
        // Only "1" and "true" are true; any other value reads as false.
        cell.number = value == "1" || value == "true" ? 1 : 0;
    } else if (readNumber(value, cell.number)) {
        cell.type = XlsxCellType::Number;
    } else {
        cell.type = XlsxCellType::Error; // shown as Excel shows a number it cannot hold
        cell.string = int(sheet.local.size());
        sheet.local.push_back({formatGeneral(std::numeric_limits<double>::quiet_NaN()), {}});
    }
    return true;
}

// The stated dimension ("A1:D10000") sizes the storage; it is only a hint.
void reserveFor(std::string_view ref, SheetData &sheet)
{
    // Without a colon ("A1") nothing is reserved. "A1:D10000" gives 10000 rows and 4 columns, and
    // the caps keep a large stated range from reserving more than a million cells.
    const auto colon = ref.find(':');
    if (colon == std::string_view::npos)
        return;
    auto rowOf = [](std::string_view cell) {
        std::size_t i = 0;
        while (i < cell.size() && cell[i] >= 'A' && cell[i] <= 'Z')
            ++i;
        int row = 0;
        // A row part that is missing or unreadable leaves 0, and the size check below then rejects
        // the range.
        std::from_chars(cell.data() + i, cell.data() + cell.size(), row);
        return row;
    };
    const long rows = long(rowOf(ref.substr(colon + 1))) - rowOf(ref.substr(0, colon)) + 1;
    const long columns = long(columnOf(ref.substr(colon + 1))) - columnOf(ref.substr(0, colon)) + 1;
    if (rows <= 0 || columns <= 0 || rows > 1048576 || columns > 16384)
        return;
    sheet.rows.reserve(std::size_t(std::min(rows, 200000L)));
    sheet.cells.reserve(std::size_t(std::min(rows * columns, 1000000L)));
    sheet.local.reserve(std::size_t(std::min(rows * columns, 1000000L)));
}

// Reads a row; `damaged` is set when a row, a column or a cell cannot be as written.
XlsxRow readRow(XmlPull &p, int previousRow, SheetData &sheet, bool &damaged, int &largestShared)
{
    XlsxRow row;
    row.firstCell = std::uint32_t(sheet.cells.size());
    std::string_view number;
    p.attrs({"r"}, &number);
    // A row without a readable r attribute follows the previous row read.
    row.row = XmlPull::intOf(number, previousRow + 1);
    if (row.row < 1 || row.row > kMaxRows)
        damaged = true;
    int column = 0;
    for (const int d = p.depth(); p.nextChild(d);) {
        // Once damage is seen, the remaining cells are skipped but still walked, so the parser
        // leaves the row at its end.
        if (!p.is("c") || damaged)
            continue;
        XlsxCell cell;
        std::string_view ref[3]; // r, s, t
        p.attrs({"r", "s", "t"}, ref);
        const int refColumn = columnOf(ref[0]);
        // A cell without a reference follows the previous one: B, then a cell with no r, gives
        // column 3.
        cell.column = column = refColumn > 0 ? refColumn : column + 1;
        cell.style = XmlPull::intOf(ref[1], 0);
        if (!readCell(p, ref[2], cell, sheet, largestShared) || column > kMaxColumns)
            damaged = true;
        // Cells with neither value nor style are not stored, and find treats them like absent
        // cells.
        if (cell.type != XlsxCellType::Blank || cell.style != 0)
            sheet.cells.push_back(cell);
    }
    row.cellCount = std::uint32_t(sheet.cells.size() - row.firstCell);
    const auto first = sheet.cells.begin() + row.firstCell;
    const auto byColumn = [](const XlsxCell &a, const XlsxCell &b) { return a.column < b.column; };
    // Most rows arrive in column order, so the sort runs only when needed. The stable sort keeps
    // duplicate columns in document order, and usedRange reads the first and last cells as the
    // smallest and largest columns.
    if (!std::is_sorted(first, sheet.cells.end(), byColumn))
        std::stable_sort(first, sheet.cells.end(), byColumn);
    return row;
}

} // namespace

Result<std::shared_ptr<const SheetData>> XlsxReader::parseSheet(WorkbookData &wb, int index)
{
    // Only sheets read without error are cached, so a failed sheet is read again on the next call.
    if (const auto cached = wb.parsed.constFind(index); cached != wb.parsed.cend())
        return *cached;
    const auto &entry = wb.sheets[std::size_t(index)];
    int largestShared = -1;
    // The sheet is parsed while the shared strings may still be read on their own thread, and only
    // then is that thread joined.
    auto sheet = readSheetPart(wb, entry, largestShared);
    // The shared strings' own failure comes first, as when they were read before any sheet.
    if (auto sharedRead = wb.finishSharedStrings(); !sharedRead)
        return sharedRead.error();
    if (!sheet)
        return sheet.error();
    // For example a largest index of 10 against a table of 10 strings points past the table, which
    // marks the sheet as damaged.
    if (largestShared >= 0 && std::size_t(largestShared) >= wb.shared->strings.size())
        return damagedSheet(wb, entry);
    std::shared_ptr<const SheetData> done = std::move(*sheet);
    wb.parsed.insert(index, done);
    return done;
}

Error XlsxReader::damagedSheet(const WorkbookData &wb, const WorkbookData::SheetEntry &entry)
{
    return wb.package->failure(
        QStringLiteral("is damaged: its part %1 is not a readable worksheet.").arg(QString::fromStdString(entry.part)));
}

Result<std::shared_ptr<SheetData>> XlsxReader::readSheetPart(WorkbookData &wb, const WorkbookData::SheetEntry &entry,
                                                             int &largestShared)
{
    auto bytes = wb.package->read(entry.part);
    if (!bytes)
        return bytes.error();
    auto sheet = std::make_shared<SheetData>();
    sheet->name = entry.name;
    sheet->shared = wb.shared;
    XmlPull p(bytes->data(), bytes->data() + bytes->size());
    int rowNumber = 0;
    bool sorted = true, damaged = false;
    // Depth 0 walks the root element and the inner loop walks its children. Rows are read until
    // the first damaged one.
    while (p.nextChild(0))
        for (const int w = p.depth(); p.nextChild(w);)
            if (p.is("dimension"))
                reserveFor(p.attr("ref"), *sheet);
            else if (p.is("sheetData"))
                for (const int d = p.depth(); p.nextChild(d) && !damaged;) {
                    if (!p.is("row"))
                        continue;
                    XlsxRow row = readRow(p, rowNumber, *sheet, damaged, largestShared);
                    // sorted stays true only while row numbers strictly increase; repeated or
                    // backward rows are sorted after reading.
                    sorted = sorted && row.row > rowNumber;
                    rowNumber = row.row;
                    // Rows left with no stored cell are dropped, so every row in the sheet holds
                    // at least one cell.
                    if (row.cellCount > 0)
                        sheet->rows.push_back(row);
                }
    if (damaged || p.malformed() || !p.sawRoot("worksheet"))
        return damagedSheet(wb, entry);
    if (!sorted)
        std::stable_sort(sheet->rows.begin(), sheet->rows.end(),
                         [](const XlsxRow &a, const XlsxRow &b) { return a.row < b.row; });
    return sheet;
}

// ---------------------------------------------------------------- Workbook

namespace {

// The shared string table can be as large as a sheet: read without a tree.
// False when the table is not well-formed XML.
bool readSharedStrings(const PartBytes &bytes, const std::vector<QString> &themeColors, WorkbookShared &shared)
{
    std::vector<XlsxString> &strings = shared.strings;
    XmlPull p(bytes.data(), bytes.data() + bytes.size());
    while (p.nextChild(0)) {
        // The stated count only sizes the vector, clamped to between 0 and a million. Each
        // string's index is its position among the <si> items.
        strings.reserve(std::size_t(std::clamp(p.intAttr("uniqueCount", 0), 0, 1000000)));
        for (const int d = p.depth(); p.nextChild(d);)
            if (p.is("si"))
                strings.push_back(readStringItem(p, themeColors, shared.runFormats));
    }
    return !p.malformed();
}

// Starts reading the workbook's shared string table, if it has one, into `shared`: its
// stored bytes now, their inflating and parse on a thread of its own (joined by
// finishSharedStrings).
Status startSharedStrings(const xml::MainPart &main, std::vector<QString> themeColors,
                          const std::shared_ptr<WorkbookShared> &shared, WorkbookData &data)
{
    // Only the first shared strings relation whose part exists is read. Without one no thread
    // starts, and every "s" cell then points past the empty table.
    for (const auto &[id, rel] : main.rels) {
        if (rel.type != "sharedStrings" || !main.package->has(rel.target))
            continue;
        auto stored = main.package->readStored(rel.target);
        if (!stored)
            return stored.error();
        const Error damaged =
            main.package->failure(QStringLiteral("is damaged: its shared strings are not well-formed XML."));
        // The thread holds `data` by reference and the table by raw pointer. ~WorkbookData joins
        // in its body, before its members, including the `shared` that owns the table, are
        // destroyed.
        data.sharedReader = std::thread([&data, damaged, stored = std::move(*stored), colors = std::move(themeColors),
                                         table = shared.get()]() mutable {
            try {
                auto bytes = stored.inflate();
                if (!bytes) {
                    data.sharedRead = bytes.error();
                    return;
                }
                if (!readSharedStrings(*bytes, colors, *table))
                    data.sharedRead = damaged;
            } catch (...) {
                data.sharedReadException = std::current_exception(); // thrown again where it is joined
            }
        });
        break;
    }
    return {};
}

} // namespace

Status WorkbookData::finishSharedStrings()
{
    // The first call joins the thread. Later calls return the same status, and the thread's
    // exception is thrown once only, since exchange clears it.
    if (sharedReader.joinable())
        sharedReader.join();
    if (sharedReadException)
        std::rethrow_exception(std::exchange(sharedReadException, nullptr));
    return sharedRead;
}

Result<Workbook> Workbook::open(const QString &path)
{
    auto main = xml::openMain(path, DocumentKind::Excel, "workbook");
    if (!main)
        return main.error();
    const auto root = main->xml->root();
    auto shared = std::make_shared<WorkbookShared>();
    const char *date1904 = xml::attr(xml::child(root, "workbookPr"), "date1904").value();
    // Only "1" or "true" selects the 1904 date system; any other value keeps 1900.
    shared->date1904 = !std::strcmp(date1904, "1") || !std::strcmp(date1904, "true");
    std::vector<QString> themeColors;
    // Both calls run in list order before either status is checked, theme first, since styles
    // resolve theme colours. The first failure is returned.
    for (auto status :
         {main->withRelated("theme", [&](const pugi::xml_node &r) { themeColors = readThemeColors(r); }),
          main->withRelated("styles", [&](const pugi::xml_node &r) { shared->styles = XlsxStyles(r, themeColors); })})
        if (!status)
            return status.error();
    auto data = std::make_shared<WorkbookData>();
    data->package = main->package;
    data->shared = shared;
    if (auto started = startSharedStrings(*main, std::move(themeColors), shared, *data); !started)
        return started.error();
    // Sheets whose relationship is missing, is not a worksheet, or points at an absent part are
    // skipped, so indices count worksheets only.
    for (pugi::xml_node s = xml::child(root, "sheets").first_child(); s; s = s.next_sibling()) {
        if (!xml::is(s, "sheet"))
            continue;
        const auto rel = main->rels.find(xml::relationshipId(s).value());
        if (rel != main->rels.end() && rel->second.type == "worksheet" && data->package->has(rel->second.target))
            data->sheets.push_back({xml::attrText(s, "name"), rel->second.target});
    }
    Workbook wb;
    XlsxReader::data(wb) = data;
    return wb;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const auto &s : m_data->sheets)
        names << s.name;
    return names;
}

Result<Worksheet> Workbook::sheetAt(int index) const
{
    // Indices start at 0, while the message numbers sheets from 1.
    if (index < 0 || std::size_t(index) >= m_data->sheets.size())
        return m_data->package->failure(QStringLiteral("has no worksheet number %1.").arg(index + 1));
    auto parsed = XlsxReader::parseSheet(*m_data, index);
    if (!parsed)
        return parsed.error();
    return XlsxReader::wrap(*parsed);
}

Result<Worksheet> Workbook::sheet(const QString &name) const
{
    // The name is compared without case, and the first match wins.
    for (std::size_t i = 0; i < m_data->sheets.size(); ++i)
        if (m_data->sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return sheetAt(int(i));
    return m_data->package->failure(QStringLiteral("has no worksheet named \"%1\".").arg(name));
}

// ---------------------------------------------------------------- Worksheet

const QString &Worksheet::name() const { return m_data->name; }

bool SheetData::isEmpty(const XlsxCell *cell) const
{
    // Numbers, booleans and errors are never empty; a string is empty when its text is "" or its
    // index resolves to nothing.
    if (!cell || cell->type == XlsxCellType::Blank)
        return true;
    if (cell->type == XlsxCellType::SharedString || cell->type == XlsxCellType::LocalString) {
        const XlsxString *s = stringOf(*cell);
        return !s || s->text.isEmpty();
    }
    return false;
}

bool Worksheet::isEmpty(int row, int column) const { return m_data->isEmpty(m_data->find(row, column)); }

QString Worksheet::displayText(int row, int column) const
{
    const XlsxCell *cell = m_data->find(row, column);
    return cell ? m_data->shown(*cell) : QString();
}

QString SheetData::shown(const XlsxCell &cell) const
{
    // Numbers take the number format of their style and the workbook's date system. Errors and
    // strings return their stored text.
    switch (cell.type) {
    case XlsxCellType::Blank: return {};
    case XlsxCellType::Boolean: return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case XlsxCellType::Number: {
        const auto &style = shared->styles.style(cell.style);
        return formatNumber(cell.number, style.numberFormat, shared->date1904);
    }
    default: {
        const XlsxString *s = stringOf(cell);
        return s ? s->text : QString();
    }
    }
}

QString Worksheet::valueText(int row, int column) const
{
    const XlsxCell *cell = m_data->find(row, column);
    if (!cell)
        return {};
    // Unlike shown, booleans read "True"/"False" and numbers not styled as dates ignore their
    // number format. Dates, strings and errors read as shown.
    if (cell->type == XlsxCellType::Boolean)
        return cell->number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (cell->type == XlsxCellType::Number && !m_data->shared->styles.style(cell->style).isDate)
        return numberValueText(cell->number);
    return m_data->shown(*cell);
}

RichCell Worksheet::richCell(int row, int column) const
{
    RichCell rich;
    const XlsxCell *found = m_data->find(row, column);
    if (m_data->isEmpty(found))
        return rich;
    const XlsxCell &cell = *found;
    const auto &style = m_data->shared->styles.style(cell.style);
    rich.text = m_data->shown(cell);
    const XlsxString *s = (cell.type == XlsxCellType::SharedString || cell.type == XlsxCellType::LocalString)
                              ? m_data->stringOf(cell) : nullptr;
    // Numbers, booleans, errors and plain strings are one span in the cell's font.
    if (!s || s->runs.empty()) {
        rich.html = HtmlBuilder::singleFormat(rich.text, style.font, style.alignment);
        return rich;
    }
    HtmlBuilder html;
    html.reserveFor(rich.text.size(), int(s->runs.size()), 1);
    html.beginParagraph(style.alignment);
    const XlsxRunFormats &formats = m_data->runFormatsOf(cell);
    int at = 0;
    for (const XlsxRun &run : s->runs) {
        // Runs slice the stored text in order. A line feed inside any run starts a new paragraph,
        // and a run with format -1 takes the cell's font.
        appendLines(html, QStringView(s->text).mid(at, run.length), run.format >= 0 ? formats.at(run.format) : style.font,
                    style.alignment);
        at += run.length;
    }
    rich.html = html.finish();
    return rich;
}

UsedRange Worksheet::usedRange() const
{
    UsedRange range;
    // The rows are sorted, so the first row with cells sets firstRow and the last one sets
    // lastRow. A value of 0 marks a bound not yet set, since rows and columns start at 1.
    for (const XlsxRow &row : m_data->rows) {
        if (row.cellCount == 0)
            continue;
        if (range.firstRow == 0)
            range.firstRow = row.row;
        range.lastRow = row.row;
        const XlsxCell *cells = m_data->firstCellOf(row);
        // The cells of a row are sorted by column, so the first and last give that row's smallest
        // and largest columns.
        const int first = cells[0].column, last = cells[row.cellCount - 1].column;
        range.firstColumn = range.firstColumn == 0 ? first : std::min(range.firstColumn, first);
        range.lastColumn = std::max(range.lastColumn, last);
    }
    return range;
}

} // namespace orv::office
