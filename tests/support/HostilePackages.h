#pragma once
// Small Word and Excel packages made from a few lines of XML, for the tests of what a
// reader and an import make of extreme numbers. Header only: a test that includes it
// links orvane_office (the packages are zipped by its writer helper).

#include "import/office/Package.h"

#include <QFile>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace orv::test::hostile {

inline std::string rel(const char *id, const char *type, const char *target)
{
    return std::string("<Relationship Id=\"") + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
           "\" Target=\"" + target + "\"/>";
}

inline std::string rels(const std::string &relationships)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           relationships + "</Relationships>";
}

// Writes the parts zipped to `path`; false when that failed.
inline bool writePackage(const QString &path, const std::vector<std::pair<const char *, std::string>> &parts)
{
    auto bytes = office::zipParts(parts);
    QFile file(path);
    return bytes.ok() && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size();
}

inline const std::string kWordNs = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// One list paragraph per item, of list 1 at level 0.
inline std::string listParagraphs(int items)
{
    std::string body;
    for (int i = 1; i <= items; ++i)
        body += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                "<w:r><w:t>item" + std::to_string(i) + "</w:t></w:r></w:p>";
    return body;
}

// A Word document of one table with the given rows ("<w:tr>...</w:tr>"), whose list 1
// has `format` and `start` at its first level, labels "%1." followed by a space.
inline bool writeWordList(const QString &path, const std::string &tableRows, const char *format, const char *start)
{
    return writePackage(path, {
        {"_rels/.rels", rels(rel("rId1", "officeDocument", "word/document.xml"))},
        {"word/_rels/document.xml.rels", rels(rel("rId1", "numbering", "numbering.xml"))},
        {"word/document.xml", "<w:document " + kWordNs + "><w:body><w:tbl>" + tableRows + "</w:tbl></w:body></w:document>"},
        {"word/numbering.xml", "<w:numbering " + kWordNs + "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                                   "<w:start w:val=\"" + start + "\"/><w:numFmt w:val=\"" + format +
                                   "\"/><w:lvlText w:val=\"%1.\"/><w:suff w:val=\"space\"/></w:lvl></w:abstractNum>"
                                   "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>"},
    });
}

// A Word document of one table with the given rows ("<w:tr>...</w:tr>") and nothing else.
inline bool writeWordTable(const QString &path, const std::string &tableRows)
{
    return writePackage(path, {
        {"_rels/.rels", rels(rel("rId1", "officeDocument", "word/document.xml"))},
        {"word/document.xml", "<w:document " + kWordNs + "><w:body><w:tbl>" + tableRows + "</w:tbl></w:body></w:document>"},
    });
}

// The colour of run `i` of manyRunFormats, as Word writes it.
inline std::string runColor(int i)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string color(6, '0');
    for (int d = 5, v = i; d >= 0; --d, v /= 16)
        color[std::size_t(d)] = kHex[v % 16];
    return color;
}

// One paragraph of `runs` runs whose text is their number and whose colour (runColor)
// differs from run to run: as many formats as runs. The second half's runs write the
// first half's colours again with a plain "not bold" beside them: other markup for the
// same format.
inline std::string manyRunFormats(int runs)
{
    std::string paragraph = "<w:p>";
    for (int i = 0; i < runs; ++i) {
        const bool again = i >= runs / 2;
        paragraph += "<w:r><w:rPr>" + std::string(again ? "<w:b w:val=\"0\"/>" : "") + "<w:color w:val=\"" +
                     runColor(again ? i - runs / 2 : i) + "\"/></w:rPr><w:t>" + std::to_string(i) + ";</w:t></w:r>";
    }
    return paragraph + "</w:p>";
}

// A workbook of one sheet named "S" with the given sheet data, shared strings, style 1
// in the custom number format, and the one font's size.
inline bool writeWorkbook(const QString &path, const std::string &sheetData,
                          const std::string &sharedStrings = "<si><t>only</t></si>",
                          const std::string &numberFormat = "General", const std::string &fontSize = "11")
{
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    return writePackage(path, {
        {"_rels/.rels", rels(rel("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/_rels/workbook.xml.rels", rels(rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                                            rel("rId2", "sharedStrings", "sharedStrings.xml") +
                                            rel("rId3", "styles", "styles.xml"))},
        {"xl/workbook.xml", "<workbook " + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedStrings + "</sst>"},
        {"xl/styles.xml", "<styleSheet " + ns + "><numFmts><numFmt numFmtId=\"200\" formatCode=\"" + numberFormat +
                              "\"/></numFmts><fonts><font><sz val=\"" + fontSize +
                              "\"/></font></fonts><cellXfs><xf numFmtId=\"0\" fontId=\"0\"/>"
                              "<xf numFmtId=\"200\" fontId=\"0\"/></cellXfs></styleSheet>"},
    });
}

} // namespace orv::test::hostile
