// Reads the tables of a Word document's body: each cell's text as Word's range gives
// it and its rich text as the document shows it (tracked insertions in, deletions out,
// fields by their result, list numbers as their labels).

#include "DocxNumbering.h"
#include "DocxStyles.h"
#include "Office.h"
#include "Package.h"

#include <cstring>

namespace orv::office {
namespace {

bool named(const pugi::xml_node &n, const char *local) { return std::strcmp(xml::localName(n.name()), local) == 0; }

// Characters of the Symbol font that have a Unicode counterpart people use in scripts;
// other symbol fonts keep their own code, shown in that font.
QChar symbolChar(const QString &font, uint code)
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

} // namespace

class DocxBodyReader {
public:
    DocxBodyReader(const DocxStyles &styles, DocxNumbering &numbering, ListNumbers numbers)
        : m_styles(styles), m_numbering(numbering), m_labelsAsText(numbers == ListNumbers::AsText) {}

    void readBody(const pugi::xml_node &body, WordDocument &doc) { walkBlocks(body, &doc); }

private:
    // One cell being read.
    struct CellText {
        QString text;
        HtmlBuilder html;
        bool firstParagraph = true;
    };

    void walkBlocks(const pugi::xml_node &parent, WordDocument *topLevel)
    {
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            if (named(n, "p")) {
                paragraph(n, nullptr);
            } else if (named(n, "tbl")) {
                if (topLevel)
                    topLevel->m_tables.push_back(table(n));
                else
                    nestedTable(n, nullptr);
            } else if (named(n, "sdt")) {
                walkBlocks(xml::child(n, "sdtContent"), topLevel);
            } else if (named(n, "customXml") || named(n, "ins") || named(n, "moveTo")) {
                walkBlocks(n, topLevel);
            }
        }
    }

    template <class Visit>
    static void forEach(const pugi::xml_node &parent, const char *local, const Visit &visit)
    {
        // Rows and cells may sit inside content controls or custom XML wrappers.
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            if (named(n, local))
                visit(n);
            else if (named(n, "sdt"))
                forEach(xml::child(n, "sdtContent"), local, visit);
            else if (named(n, "customXml"))
                forEach(n, local, visit);
        }
    }

    WordTable table(const pugi::xml_node &tbl)
    {
        WordTable table;
        int gridColumns = 0;
        for (pugi::xml_node g = xml::child(tbl, "tblGrid").first_child(); g; g = g.next_sibling())
            gridColumns += xml::is(g, "gridCol") ? 1 : 0;
        int widestRow = 0;
        forEach(tbl, "tr", [&](const pugi::xml_node &tr) {
            std::vector<WordCell> row;
            int spanned = 0;
            forEach(tr, "tc", [&](const pugi::xml_node &tc) {
                row.push_back(cell(tc));
                spanned += row.back().gridSpan;
            });
            widestRow = std::max(widestRow, spanned);
            table.m_rows.push_back(std::move(row));
        });
        table.m_columns = gridColumns > 0 ? gridColumns : widestRow;
        return table;
    }

    WordCell cell(const pugi::xml_node &tc)
    {
        WordCell cell;
        const auto tcPr = xml::child(tc, "tcPr");
        if (const auto span = xml::child(tcPr, "gridSpan"))
            cell.gridSpan = std::max(1, xml::attr(span, "val").as_int(1));
        if (const auto vMerge = xml::child(tcPr, "vMerge"))
            cell.mergedFromAbove = std::strcmp(xml::attr(vMerge, "val").value(), "restart") != 0;
        CellText content;
        cellBlocks(tc, content);
        if (cell.mergedFromAbove)
            return cell; // its paragraphs were counted for numbering, but it reads as empty
        cell.text = std::move(content.text);
        cell.html = content.html.finish();
        return cell;
    }

    void cellBlocks(const pugi::xml_node &parent, CellText &content)
    {
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            if (named(n, "p"))
                paragraph(n, &content);
            else if (named(n, "tbl"))
                nestedTable(n, &content);
            else if (named(n, "sdt"))
                cellBlocks(xml::child(n, "sdtContent"), content);
            else if (named(n, "customXml") || named(n, "ins") || named(n, "moveTo"))
                cellBlocks(n, content);
        }
    }

    // A nested table's paragraphs belong to its outer cell, in order.
    void nestedTable(const pugi::xml_node &tbl, CellText *content)
    {
        forEach(tbl, "tr", [&](const pugi::xml_node &tr) {
            forEach(tr, "tc", [&](const pugi::xml_node &tc) {
                if (content)
                    cellBlocks(tc, *content);
                else
                    walkBlocks(tc, nullptr);
            });
        });
    }

    void paragraph(const pugi::xml_node &p, CellText *content)
    {
        const auto pPr = xml::child(p, "pPr");
        const QString styleId = xml::attrText(xml::child(pPr, "pStyle"), "val");
        NumberingRef numbering = m_styles.paragraphNumbering(styleId);
        if (const auto numPr = xml::child(pPr, "numPr")) {
            if (const auto numId = xml::child(numPr, "numId"))
                numbering.numId = xml::attr(numId, "val").as_int(-1);
            if (const auto ilvl = xml::child(numPr, "ilvl"))
                numbering.level = xml::attr(ilvl, "val").as_int(0);
        }
        const QString label = numbering.numId > 0 ? m_numbering.next(numbering.numId, std::max(0, numbering.level)) : QString();
        if (!content)
            return;

        Alignment alignment = m_styles.paragraphAlignment(styleId);
        if (const auto jc = xml::child(pPr, "jc"))
            alignment = readAlignment(xml::attr(jc, "val").value());
        if (!content->firstParagraph)
            content->text += QLatin1Char('\r');
        content->firstParagraph = false;
        content->html.beginParagraph(alignment);
        m_paragraphRun = m_styles.paragraphRun(styleId);
        if (!label.isEmpty()) {
            RunProperties mark = m_paragraphRun;
            mark.overlay(readRunProperties(xml::child(pPr, "rPr"), m_styles.theme()));
            if (m_labelsAsText)
                content->text += label;
            put(*content, label, mark.format(), false);
        }
        m_fieldDepth.clear();
        inlines(p, *content);
        content->html.endParagraph();
    }

    void inlines(const pugi::xml_node &parent, CellText &content)
    {
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            const char *name = xml::localName(n.name());
            if (!std::strcmp(name, "r"))
                run(n, content);
            else if (!std::strcmp(name, "sdt"))
                inlines(xml::child(n, "sdtContent"), content);
            else if (!std::strcmp(name, "ins") || !std::strcmp(name, "moveTo") || !std::strcmp(name, "hyperlink") ||
                     !std::strcmp(name, "smartTag") || !std::strcmp(name, "customXml") ||
                     !std::strcmp(name, "fldSimple") || !std::strcmp(name, "bdo") || !std::strcmp(name, "dir"))
                inlines(n, content);
            // w:del and w:moveFrom are deleted text: not shown.
        }
    }

    bool inFieldInstruction() const
    {
        for (bool inResult : m_fieldDepth)
            if (!inResult)
                return true;
        return false;
    }

    void run(const pugi::xml_node &r, CellText &content)
    {
        const auto rPr = xml::child(r, "rPr");
        RunProperties props = m_paragraphRun;
        if (rPr) {
            props.overlay(m_styles.characterRun(xml::attrText(xml::child(rPr, "rStyle"), "val")));
            props.overlay(readRunProperties(rPr, m_styles.theme()));
        }
        const bool hidden = props.hidden.value_or(false);
        const RunFormat format = props.format();
        for (pugi::xml_node n = r.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            const char *name = xml::localName(n.name());
            if (!std::strcmp(name, "fldChar")) {
                const char *type = xml::attr(n, "fldCharType").value();
                if (!std::strcmp(type, "begin"))
                    m_fieldDepth.push_back(false);
                else if (!std::strcmp(type, "separate") && !m_fieldDepth.empty())
                    m_fieldDepth.back() = true;
                else if (!std::strcmp(type, "end") && !m_fieldDepth.empty())
                    m_fieldDepth.pop_back();
                continue;
            }
            if (hidden || inFieldInstruction())
                continue;
            if (!std::strcmp(name, "t"))
                put(content, xml::text(n.child_value()), format, true);
            else if (!std::strcmp(name, "tab") || !std::strcmp(name, "ptab"))
                put(content, QStringLiteral("\t"), format, true);
            else if (!std::strcmp(name, "br") || !std::strcmp(name, "cr")) {
                content.text += QChar(0x0B);
                content.html.addLineBreak(format);
            } else if (!std::strcmp(name, "noBreakHyphen"))
                put(content, QString(QChar(0x2011)), format, true);
            else if (!std::strcmp(name, "softHyphen"))
                put(content, QString(QChar(0x00AD)), format, true);
            else if (!std::strcmp(name, "sym")) {
                const QString font = xml::attrText(n, "font");
                RunFormat symbolFormat = format;
                const QChar c = symbolChar(font, xml::attrText(n, "char").toUInt(nullptr, 16));
                if (c.unicode() >= 0xF000 && !font.isEmpty())
                    symbolFormat.font = font; // no Unicode counterpart: keep the symbol font
                put(content, QString(c), symbolFormat, true);
            }
        }
    }

    static void put(CellText &content, const QString &text, const RunFormat &format, bool plainToo)
    {
        if (plainToo)
            content.text += text;
        content.html.addText(text, format);
    }

    const DocxStyles &m_styles;
    DocxNumbering &m_numbering;
    bool m_labelsAsText;
    RunProperties m_paragraphRun;
    std::vector<bool> m_fieldDepth; // per open field: true once its result begins
};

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
    auto main = xml::openMain(path, DocumentKind::Word, "document");
    if (!main)
        return main.error();
    const auto body = xml::child(main->xml->root(), "body");
    if (!body)
        return main->package->failure(QStringLiteral("is not a Word document (.docx)."));
    ThemeFonts theme;
    DocxStyles styles({}, theme);
    DocxNumbering numbering;
    for (auto status : {main->withRelated("theme", [&](const pugi::xml_node &root) { theme = readThemeFonts(root); }),
                        main->withRelated("styles", [&](const pugi::xml_node &root) { styles = DocxStyles(root, theme); }),
                        main->withRelated("numbering", [&](const pugi::xml_node &root) { numbering = DocxNumbering(root); })})
        if (!status)
            return status.error();
    WordDocument doc;
    DocxBodyReader(styles, numbering, numbers).readBody(body, doc);
    return doc;
}

} // namespace orv::office
