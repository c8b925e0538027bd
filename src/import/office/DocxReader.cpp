// Reads the tables of a Word document's body: each cell's text as Word's range gives
// it and its rich text as the document shows it (tracked insertions in, deletions out,
// fields by their result, list numbers as their labels). The body is read with a pull
// reader, so a long table costs little more memory than the document itself.

#include "import/office/DocxNumbering.h"
#include "import/office/DocxRichText.h"
#include "import/office/DocxStyles.h"
#include "import/office/MainPart.h"
#include "import/office/Office.h"
#include "import/office/Package.h"
#include "import/office/XmlChars.h"
#include "import/office/XmlPull.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace orv::office {
namespace {

// Deeper nesting is refused: no real document comes near it.
constexpr int kMaxNesting = 200;
// Word's limit on a table's columns; a wider span is a damaged or hostile cell.
constexpr int kMaxGridSpan = 63;

// Characters of the Symbol font that have a Unicode counterpart people use in scripts;
// other symbol fonts keep their own code, shown in that font.
QChar symbolFontChar(const QString &font, uint code)
{
    if (font.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) != 0)
        return QChar(code);
    if (code >= 0xF000 && code <= 0xF0FF)
        code -= 0xF000;
    static const char16_t kGreekUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const char16_t kGreekLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    if (code >= 'A' && code <= 'Z')
        return QChar(kGreekUpper[code - 'A']);
    if (code >= 'a' && code <= 'z')
        return QChar(kGreekLower[code - 'a']);
    switch (code) {
    case 0xB7: return QChar(0x2022);
    case 0xAE: return QChar(0x2192);
    case 0xAC: return QChar(0x2190);
    case 0xB0: return QChar(0x00B0);
    case 0xB1: return QChar(0x00B1);
    case 0xB4: return QChar(0x00D7);
    case 0xB8: return QChar(0x00F7);
    case 0xA3: return QChar(0x2264);
    case 0xB3: return QChar(0x2265);
    case 0xB9: return QChar(0x2260);
    case 0xBB: return QChar(0x2248);
    case 0xA5: return QChar(0x221E);
    case 0xD6: return QChar(0x221A);
    case 0xE5: return QChar(0x2211);
    case 0xD5: return QChar(0x220F);
    case 0xF2: return QChar(0x222B);
    case 0xB6: return QChar(0x2202);
    case 0xD3: return QChar(0x00A9);
    case 0xD2: return QChar(0x00AE);
    case 0xD4: return QChar(0x2122);
    default: return QChar(code);
    }
}

// The character of a symbol; U+FFFD for a code that is no character a cell can hold.
QChar symbolChar(const QString &font, uint code)
{
    const QChar c = code <= 0xFFFF ? symbolFontChar(font, code) : QChar(QChar::ReplacementCharacter);
    return isXmlChar(c.unicode()) ? c : QChar(QChar::ReplacementCharacter);
}

struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using FormatCache = std::unordered_map<std::string, int, ViewHash, std::equal_to<>>;

// Run properties written inline, read into a small tree only when first met.
RunProperties parseRunProperties(std::string_view rawRPr, const ThemeFonts &theme)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(rawRPr.data(), rawRPr.size(), pugi::parse_minimal, pugi::encoding_utf8))
        return {};
    return readRunProperties(doc.document_element(), theme);
}

} // namespace

class DocxBodyReader {
public:
    DocxBodyReader(XmlPull &pull, const DocxStyles &styles, DocxNumbering &numbering, ListNumbers numbers,
                   WordRichText &rich)
        : m_p(pull), m_styles(styles), m_numbering(numbering), m_labelsAsText(numbers == ListNumbers::AsText),
          m_rich(rich) {}

    // True when the body nests deeper than the reader follows: its tables are incomplete.
    bool nestedTooDeep() const { return m_nestedTooDeep; }

    void readDocument(WordDocument &doc)
    {
        while (m_p.nextChild(0))
            if (m_p.is("document"))
                for (const int d = m_p.depth(); m_p.nextChild(d);)
                    if (m_p.is("body"))
                        walkBlocks(m_p.depth(), &doc);
    }

private:
    // The cell being read; its texts are the reader's buffers, reused from cell to cell.
    struct CellContent {
        QString &text;
        QString &shown;
        int firstParagraph = 0;
        int paragraphs = 0;
        bool joinNext = false; // the last paragraph's mark was deleted: the next one continues it
    };

    void walkBlocks(int depth, WordDocument *topLevel)
    {
        if (tooDeep())
            return;
        while (m_p.nextChild(depth)) {
            if (m_p.is("p"))
                paragraph(nullptr);
            else if (m_p.is("tbl") && topLevel)
                topLevel->m_tables.push_back(table());
            else if (m_p.is("tbl"))
                nestedTable(nullptr);
            else if (m_p.is("sdt"))
                sdtContent([&](int d) { walkBlocks(d, topLevel); });
            else if (m_p.is("customXml") || m_p.is("ins") || m_p.is("moveTo"))
                walkBlocks(m_p.depth(), topLevel);
        }
    }

    template <class Inside>
    void sdtContent(const Inside &inside)
    {
        if (tooDeep())
            return;
        for (const int d = m_p.depth(); m_p.nextChild(d);)
            if (m_p.is("sdtContent"))
                inside(m_p.depth());
    }

    // Rows and cells may sit inside content controls or custom XML wrappers.
    template <class Visit>
    void forEach(int depth, std::string_view local, const Visit &visit)
    {
        if (tooDeep())
            return;
        while (m_p.nextChild(depth)) {
            if (m_p.is(local))
                visit();
            else if (m_p.is("sdt"))
                sdtContent([&](int d) { forEach(d, local, visit); });
            else if (m_p.is("customXml"))
                forEach(m_p.depth(), local, visit);
            else if (m_p.is("tblGrid"))
                for (const int g = m_p.depth(); m_p.nextChild(g);)
                    m_gridColumns += m_p.is("gridCol") ? 1 : 0;
        }
    }

    WordTable table()
    {
        WordTable table;
        m_gridColumns = 0;
        int widestRow = 0;
        forEach(m_p.depth(), "tr", [&] {
            std::vector<WordCell> row;
            row.reserve(table.m_rows.empty() ? 4 : table.m_rows.back().size()); // rows mostly alike
            int spanned = 0;
            forEach(m_p.depth(), "tc", [&] {
                row.push_back(cell());
                spanned += row.back().gridSpan;
            });
            widestRow = std::max(widestRow, spanned);
            table.m_rows.push_back(std::move(row));
        });
        table.m_columns = m_gridColumns > 0 ? m_gridColumns : widestRow;
        return table;
    }

    WordCell cell()
    {
        WordCell cell;
        m_cellText.resize(0);
        m_cellShown.resize(0);
        CellContent content{m_cellText, m_cellShown};
        content.firstParagraph = int(m_rich.paragraphs.size());
        const int depth = m_p.depth();
        while (m_p.nextChild(depth)) {
            if (m_p.is("tcPr")) {
                for (const int d = m_p.depth(); m_p.nextChild(d);) {
                    if (m_p.is("gridSpan"))
                        cell.gridSpan = std::clamp(m_p.intAttr("val", 1), 1, kMaxGridSpan);
                    else if (m_p.is("vMerge"))
                        cell.mergedFromAbove = m_p.attr("val") != "restart";
                }
            } else {
                cellBlock(content);
            }
        }
        if (cell.mergedFromAbove) {
            // Its paragraphs were counted for list numbers, but it reads as empty.
            m_rich.paragraphs.resize(std::size_t(content.firstParagraph));
            return cell;
        }
        cell.text = QString(m_cellText.constData(), m_cellText.size()); // exact copies; the buffers stay
        // Mostly the same characters: then the cell holds them once.
        cell.m_shown = m_cellShown == cell.text ? cell.text : QString(m_cellShown.constData(), m_cellShown.size());
        cell.m_rich = &m_rich;
        cell.m_firstParagraph = content.firstParagraph;
        cell.m_paragraphCount = int(m_rich.paragraphs.size()) - content.firstParagraph;
        return cell;
    }

    void cellBlock(CellContent &content)
    {
        if (m_p.is("p"))
            paragraph(&content);
        else if (m_p.is("tbl"))
            nestedTable(&content);
        else if (m_p.is("sdt"))
            sdtContent([&](int d) { cellBlocks(d, content); });
        else if (m_p.is("customXml") || m_p.is("ins") || m_p.is("moveTo"))
            cellBlocks(m_p.depth(), content);
    }

    void cellBlocks(int depth, CellContent &content)
    {
        if (tooDeep())
            return;
        while (m_p.nextChild(depth))
            cellBlock(content);
    }

    // A nested table's paragraphs belong to its outer cell, in order.
    void nestedTable(CellContent *content)
    {
        if (tooDeep())
            return;
        const int outerGrid = m_gridColumns; // the nested grid is not the outer table's
        forEach(m_p.depth(), "tr", [&] {
            forEach(m_p.depth(), "tc", [&] {
                if (content)
                    cellBlocks(m_p.depth(), *content);
                else
                    walkBlocks(m_p.depth(), nullptr);
            });
        });
        m_gridColumns = outerGrid;
    }

    struct ParagraphProperties {
        QString styleId;
        NumberingRef numbering;
        std::optional<Alignment> alignment;
        std::string_view markRunProperties; // raw <w:rPr> of the paragraph mark, in the body's bytes
        bool markDeleted = false;      // a tracked deletion of the mark joins the next paragraph
    };

    // The paragraphs of a table mostly share their properties byte for byte: those read
    // last are taken again when the same bytes come.
    ParagraphProperties readParagraphProperties()
    {
        if (m_p.skipIfElementIs(m_lastParagraphRaw))
            return m_lastParagraphProperties;
        const std::string_view raw = m_p.rawElement();
        XmlPull p(raw.data(), raw.data() + raw.size());
        ParagraphProperties props;
        if (p.nextChild(0))
            props = readParagraphProperties(p);
        m_lastParagraphRaw = raw;
        m_lastParagraphProperties = props;
        return props;
    }

    static ParagraphProperties readParagraphProperties(XmlPull &p)
    {
        ParagraphProperties props;
        for (const int d = p.depth(); p.nextChild(d);) {
            if (p.is("pStyle")) {
                props.styleId = p.attrText("val");
            } else if (p.is("numPr")) {
                for (const int n = p.depth(); p.nextChild(n);) {
                    if (p.is("numId"))
                        props.numbering.numId = p.intAttr("val", -1);
                    else if (p.is("ilvl"))
                        props.numbering.level = p.intAttr("val", 0);
                }
            } else if (p.is("jc")) {
                props.alignment = readAlignment(std::string(p.attr("val")).c_str());
            } else if (p.is("rPr")) {
                props.markRunProperties = p.rawElement();
                XmlPull mark(props.markRunProperties.data(), props.markRunProperties.data() + props.markRunProperties.size());
                if (props.markRunProperties.find("del") != std::string_view::npos && mark.nextChild(0))
                    for (const int m = mark.depth(); mark.nextChild(m);)
                        props.markDeleted = props.markDeleted || mark.is("del");
            }
        }
        return props;
    }

    void paragraph(CellContent *content)
    {
        const int depth = m_p.depth();
        ParagraphProperties props;
        bool begun = false;
        auto begin = [&] {
            begun = true;
            NumberingRef numbering = props.styleId.isEmpty() && m_defaultNumbering ? *m_defaultNumbering
                                                                                    : m_styles.paragraphNumbering(props.styleId);
            if (props.styleId.isEmpty())
                m_defaultNumbering = numbering;
            if (props.numbering.numId >= 0)
                numbering.numId = props.numbering.numId;
            if (props.numbering.level >= 0)
                numbering.level = props.numbering.level;
            const QString label = numbering.numId > 0 ? m_numbering.next(numbering.numId, std::max(0, numbering.level)) : QString();
            if (!content)
                return;
            useStyle(props.styleId);
            if (!(content->joinNext && content->paragraphs > 0)) {
                if (content->paragraphs++ > 0)
                    content->text += QLatin1Char('\r');
                m_rich.paragraphs.push_back({int(m_rich.runs.size()), 0, props.alignment.value_or(m_style->alignment)});
            }
            content->joinNext = props.markDeleted;
            if (!label.isEmpty()) {
                RunProperties mark = m_style->run;
                mark.overlay(parseRunProperties(props.markRunProperties, m_styles.theme()));
                if (m_labelsAsText)
                    content->text += label;
                appendShown(*content, label, formatIndex(mark.format()));
            }
        };
        m_fieldDepth.clear();
        while (m_p.nextChild(depth)) {
            if (m_p.is("pPr") && !begun) {
                props = readParagraphProperties();
                continue;
            }
            if (!begun)
                begin();
            if (content)
                inline_(*content);
        }
        if (!begun)
            begin();
    }

    void inline_(CellContent &content)
    {
        if (m_p.is("r"))
            run(content);
        else if (m_p.is("sdt"))
            sdtContent([&](int d) { inlines(d, content); });
        else if (m_p.is("ins") || m_p.is("moveTo") || m_p.is("hyperlink") || m_p.is("smartTag") ||
                 m_p.is("customXml") || m_p.is("fldSimple") || m_p.is("bdo") || m_p.is("dir"))
            inlines(m_p.depth(), content);
        // w:del and w:moveFrom hold deleted text: not shown.
    }

    void inlines(int depth, CellContent &content)
    {
        if (tooDeep())
            return;
        while (m_p.nextChild(depth))
            inline_(content);
    }

    // Nesting beyond any real document is not followed: the reader recurses with the
    // structure, and a hostile file must not exhaust the stack. Once met, the rest of
    // the body is skipped too, since the document is refused.
    bool tooDeep() { return m_nestedTooDeep = m_nestedTooDeep || m_p.depth() > kMaxNesting; }
    bool m_nestedTooDeep = false;

    bool inFieldInstruction() const
    {
        for (bool inResult : m_fieldDepth)
            if (!inResult)
                return true;
        return false;
    }

    // What every paragraph of one style shares, worked out once.
    struct StyleContext {
        RunProperties run;
        int format = 0;
        Alignment alignment = Alignment::Default;
        FormatCache runFormats; // raw run properties -> format (negative: hidden)
        // The run properties met last, as keys of runFormats (whose nodes never move), the
        // latest first: runs mostly go back and forth between a plain and a few emphasised
        // formats, and comparing them with what comes is cheaper than reading and hashing it.
        struct Recent {
            std::string_view raw;
            int value = 0;
        };
        std::array<Recent, 8> recent;
    };

    void useStyle(const QString &styleId)
    {
        if (m_style && m_styleId == styleId)
            return;
        auto found = m_styleContexts.find(styleId);
        if (found == m_styleContexts.end()) {
            StyleContext context;
            context.run = m_styles.paragraphRun(styleId);
            context.format = formatIndex(context.run.format());
            context.alignment = m_styles.paragraphAlignment(styleId);
            found = m_styleContexts.insert(styleId, context);
        }
        m_style = &*found;
        m_styleId = styleId;
    }

    // The format of the run properties the reader stands on, leaving it at their end.
    int runFormat(bool &hidden)
    {
        auto &recent = m_style->recent;
        std::size_t hit = 0;
        while (hit < recent.size() && !m_p.skipIfElementIs(recent[hit].raw))
            ++hit;
        StyleContext::Recent found;
        if (hit < recent.size()) {
            found = recent[hit];
        } else {
            const auto &entry = *findRunFormat(m_p.rawElement());
            found = {entry.first, entry.second};
            hit = recent.size() - 1;
        }
        // The one found moves to the front.
        std::move_backward(recent.begin(), recent.begin() + long(hit), recent.begin() + long(hit) + 1);
        recent[0] = found;
        hidden = found.value < 0;
        return hidden ? -1 - found.value : found.value;
    }

    FormatCache::iterator findRunFormat(std::string_view rawRPr)
    {
        auto found = m_style->runFormats.find(rawRPr);
        if (found == m_style->runFormats.end()) {
            RunProperties props = m_style->run;
            const RunProperties direct = parseRunProperties(rawRPr, m_styles.theme());
            if (direct.characterStyle)
                props.overlay(m_styles.characterRun(*direct.characterStyle));
            props.overlay(direct);
            // A hidden run is marked by a negative index.
            const int index = formatIndex(props.format());
            found = m_style->runFormats.emplace(std::string(rawRPr), props.hidden.value_or(false) ? -1 - index : index).first;
        }
        return found;
    }

    void run(CellContent &content)
    {
        int format = m_style->format;
        bool hidden = false;
        for (const int d = m_p.depth(); m_p.nextChild(d);) {
            if (m_p.is("rPr")) {
                format = runFormat(hidden);
                continue;
            }
            if (m_p.is("fldChar")) {
                const std::string_view type = m_p.attr("fldCharType");
                if (type == "begin")
                    m_fieldDepth.push_back(false);
                else if (type == "separate" && !m_fieldDepth.empty())
                    m_fieldDepth.back() = true;
                else if (type == "end" && !m_fieldDepth.empty())
                    m_fieldDepth.pop_back();
                continue;
            }
            if (hidden || inFieldInstruction())
                continue;
            if (m_p.is("t")) {
                // Decoded straight into the cell's text, then shown from there.
                const qsizetype before = content.text.size();
                m_p.appendText(content.text);
                appendShown(content, QStringView(content.text).sliced(before), format);
            } else if (m_p.is("tab") || m_p.is("ptab")) {
                put(content, u"\t", format);
            } else if (m_p.is("br") || m_p.is("cr")) {
                put(content, u"\v", format);
            } else if (m_p.is("noBreakHyphen")) {
                put(content, u"\u2011", format);
            } else if (m_p.is("softHyphen")) {
                put(content, u"\u00AD", format);
            } else if (m_p.is("sym")) {
                const QString font = m_p.attrText("font");
                const QChar c = symbolChar(font, m_p.attrText("char").toUInt(nullptr, 16));
                int symbolFormat = format;
                if (c.unicode() >= 0xF000 && !font.isEmpty()) {
                    RunFormat withFont = m_rich.formats[std::size_t(format)].format;
                    withFont.font = font; // no Unicode counterpart: keep the symbol font
                    symbolFormat = formatIndex(withFont);
                }
                put(content, QStringView(&c, 1), symbolFormat);
            }
        }
    }

    void put(CellContent &content, QStringView text, int format)
    {
        content.text.append(text);
        appendShown(content, text, format);
    }

    void appendShown(CellContent &content, QStringView text, int format)
    {
        if (text.isEmpty())
            return;
        content.shown.append(text);
        WordRichText::Paragraph &paragraph = m_rich.paragraphs.back();
        if (paragraph.runCount > 0 && m_rich.runs.back().format == format) {
            m_rich.runs.back().length += int(text.size());
            return;
        }
        m_rich.runs.push_back({int(text.size()), format});
        ++paragraph.runCount;
    }

    // Each distinct format is stored once; a document may hold a hundred thousand.
    int formatIndex(const RunFormat &format)
    {
        const auto found = m_formatIndexes.constFind(format);
        if (found != m_formatIndexes.cend())
            return *found;
        const int index = int(m_rich.formats.size());
        m_rich.formats.emplace_back(format);
        m_formatIndexes.insert(format, index);
        return index;
    }

    XmlPull &m_p;
    const DocxStyles &m_styles;
    DocxNumbering &m_numbering;
    bool m_labelsAsText;
    WordRichText &m_rich;
    QHash<RunFormat, int> m_formatIndexes; // of m_rich.formats
    int m_gridColumns = 0;
    QHash<QString, StyleContext> m_styleContexts;
    StyleContext *m_style = nullptr; // of the paragraph being read
    QString m_styleId;
    std::optional<NumberingRef> m_defaultNumbering;
    QString m_cellText, m_cellShown;
    std::vector<bool> m_fieldDepth; // per open field: true once its result begins
    std::string_view m_lastParagraphRaw; // the last paragraph properties read, in the body's bytes
    ParagraphProperties m_lastParagraphProperties;
};

int WordCell::runCount() const
{
    int runs = 0;
    for (int p = m_firstParagraph; m_rich && p < m_firstParagraph + m_paragraphCount; ++p)
        runs += m_rich->paragraphs[std::size_t(p)].runCount;
    return runs;
}

QString WordCell::html() const
{
    if (!m_rich || m_shown.isEmpty())
        return {};
    HtmlBuilder html;
    html.reserveFor(m_shown.size(), runCount(), m_paragraphCount);
    int at = 0;
    for (int p = m_firstParagraph; p < m_firstParagraph + m_paragraphCount; ++p) {
        const auto &paragraph = m_rich->paragraphs[std::size_t(p)];
        html.beginParagraph(paragraph.alignment);
        for (int r = paragraph.firstRun; r < paragraph.firstRun + paragraph.runCount; ++r) {
            const auto &run = m_rich->runs[std::size_t(r)];
            const SpanFormat &format = m_rich->formats[std::size_t(run.format)];
            int start = at;
            for (int i = at; i < at + run.length; ++i) {
                if (m_shown[i] != QChar(0x0B))
                    continue;
                html.addText(QStringView(m_shown).mid(start, i - start), format);
                html.addLineBreak(format);
                start = i + 1;
            }
            html.addText(QStringView(m_shown).mid(start, at + run.length - start), format);
            at += run.length;
        }
        html.endParagraph();
    }
    return html.finish();
}

const WordTable *WordDocument::table(int number) const
{
    return number >= 1 && number <= tableCount() ? &m_tables[std::size_t(number - 1)] : nullptr;
}

int WordTable::cellCount(int row) const
{
    return row >= 1 && row <= rowCount() ? int(m_rows[std::size_t(row - 1)].size()) : 0;
}

const WordCell *WordTable::cell(int row, int column) const
{
    if (column < 1 || column > cellCount(row))
        return nullptr;
    return &m_rows[std::size_t(row - 1)][std::size_t(column - 1)];
}

Result<WordDocument> WordDocument::open(const QString &path, ListNumbers numbers)
{
    auto package = Package::open(path, DocumentKind::Word);
    if (!package)
        return package.error();
    Package &pkg = **package;
    auto mainName = pkg.mainPart();
    if (!mainName)
        return pkg.failure(QStringLiteral("is not a Word document (.docx)."));
    auto rels = pkg.relationships(*mainName);
    if (!rels)
        return rels.error();
    xml::MainPart related{*package, nullptr, std::move(*rels)};
    ThemeFonts theme;
    DocxStyles styles({}, theme);
    DocxNumbering numbering;
    for (auto status : {related.withRelated("theme", [&](const pugi::xml_node &root) { theme = readThemeFonts(root); }),
                        related.withRelated("styles", [&](const pugi::xml_node &root) { styles = DocxStyles(root, theme); }),
                        related.withRelated("numbering", [&](const pugi::xml_node &root) { numbering = DocxNumbering(root); })})
        if (!status)
            return status.error();

    auto body = pkg.read(*mainName);
    if (!body)
        return body.error();
    WordDocument doc;
    doc.m_rich = std::make_shared<WordRichText>();
    XmlPull pull(body->data(), body->data() + body->size());
    DocxBodyReader reader(pull, styles, numbering, numbers, *doc.m_rich);
    reader.readDocument(doc);
    if (pull.malformed())
        return pkg.failure(QStringLiteral("is damaged: its part %1 is not well-formed XML.").arg(QString::fromStdString(*mainName)));
    if (reader.nestedTooDeep())
        return pkg.failure(QStringLiteral("nests its content more than %1 levels deep and cannot be read safely.")
                               .arg(kMaxNesting));
    if (!pull.sawRoot("document"))
        return pkg.failure(QStringLiteral("is not a Word document (.docx)."));
    return doc;
}

} // namespace orv::office
