#!/usr/bin/python3
"""Makes the XML-part seeds of the office fuzz targets from the test fixtures.

A part seed is the XML parts of one document joined by NUL bytes, in the order the
target's package names them (see fuzz_<target>.cpp); the target packs them into a
minimal package whose relationships are fixed, so the ids here are rewritten to match.
"""
import os
import re
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures")


def parts(path, names):
    with zipfile.ZipFile(path) as z:
        return [z.read(n) if n in z.namelist() else b"" for n in names]


def write(target, name, pieces):
    with open(os.path.join(HERE, target, "corpus", "parts_" + name), "wb") as f:
        f.write(b"\0".join(pieces))


for name in ("word_merged", "word_runs", "word_lists", "word_fields_changes"):
    write("docx", name, parts(os.path.join(FIXTURES, "office", name + ".docx"),
                              ["word/document.xml", "word/styles.xml", "word/numbering.xml"]))

for name in ("excel_values", "excel_rich"):
    workbook, sheet, strings, styles = parts(os.path.join(FIXTURES, "office", name + ".xlsx"),
                                             ["xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                              "xl/sharedStrings.xml", "xl/styles.xml"])
    first = re.search(rb"<sheet [^>]*/>", workbook).group(0)
    one = re.sub(rb'r:id="[^"]*"', b'r:id="rId1"', first)
    workbook = re.sub(rb"<sheets>.*</sheets>", b"<sheets>" + one + b"</sheets>", workbook, flags=re.S)
    write("xlsx", name, [workbook, sheet, strings, styles])

presentation, slide, notes = parts(os.path.join(FIXTURES, "office", "slides_notes.pptx"),
                                   ["ppt/presentation.xml", "ppt/slides/slide1.xml",
                                    "ppt/notesSlides/notesSlide1.xml"])
first = re.search(rb"<p:sldId [^>]*/>", presentation).group(0)
one = re.sub(rb'r:id="[^"]*"', b'r:id="rId2"', first)
presentation = re.sub(rb"<p:sldIdLst>.*</p:sldIdLst>", b"<p:sldIdLst>" + one + b"</p:sldIdLst>",
                      presentation, flags=re.S)
write("pptx", "slides_notes", [presentation, slide, notes])


# Hand-made extreme inputs in the part form: list numbers at the edge of an int, elapsed
# times past an int, values no cell can hold, indexes outside their tables. Each is a
# seed (so mutations start from the edges) and, having once made a reader misbehave, a
# regression.
W = b'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
STYLES = b"<w:styles " + W + b"/>"


def word_list(fmt, start, items=3, override=None):
    body = b"".join(b'<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
                    b"<w:r><w:t>item</w:t></w:r></w:p>" for _ in range(items))
    document = (b"<w:document " + W + b"><w:body><w:tbl><w:tr><w:tc>" + body +
                b"</w:tc></w:tr></w:tbl></w:body></w:document>")
    lvl = (b'<w:lvl w:ilvl="0"><w:start w:val="' + start + b'"/><w:numFmt w:val="' + fmt +
           b'"/><w:lvlText w:val="%1."/></w:lvl>')
    num = b'<w:num w:numId="1"><w:abstractNumId w:val="0"/>'
    if override:
        num += b'<w:lvlOverride w:ilvl="0"><w:startOverride w:val="' + override + b'"/></w:lvlOverride>'
    numbering = (b"<w:numbering " + W + b'><w:abstractNum w:abstractNumId="0">' + lvl +
                 b"</w:abstractNum>" + num + b"</w:num></w:numbering>")
    return [document, STYLES, numbering]


def word_sizes(size):
    document = (b"<w:document " + W + b"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:sz w:val=\"" + size +
                b"\"/></w:rPr><w:t>big</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>")
    return [document, STYLES, b"<w:numbering " + W + b"/>"]


X = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
WORKBOOK = (b"<workbook " + X + b' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            b'<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')


def workbook(cells, code=b"General", strings=b"<si><t>only</t></si>"):
    sheet = b"<worksheet " + X + b"><sheetData>" + cells + b"</sheetData></worksheet>"
    styles = (b"<styleSheet " + X + b'><numFmts><numFmt numFmtId="200" formatCode="' + code +
              b'"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="200"/></cellXfs></styleSheet>')
    return [WORKBOOK, sheet, b"<sst " + X + b">" + strings + b"</sst>", styles]


def values(*vs):
    return b"".join(b'<row r="%d"><c r="A%d" s="1"><v>' % (i + 1, i + 1) + v + b"</v></c></row>"
                    for i, v in enumerate(vs))


def shared(*indexes):
    return b"".join(b'<row r="%d"><c t="s"><v>' % (i + 1) + v + b"</v></c></row>" for i, v in enumerate(indexes))


P = b'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
R = b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def deck(slide_id, notes):
    presentation = (b"<p:presentation " + P + b" " + R + b'><p:sldIdLst><p:sldId id="' + slide_id +
                    b'" r:id="rId2"/></p:sldIdLst></p:presentation>')
    slide = b"<p:sld " + P + b"><p:cSld><p:spTree/></p:cSld></p:sld>"
    return [presentation, slide, b"<p:notes " + P + b"><p:cSld><p:spTree>" + notes + b"</p:spTree></p:cSld></p:notes>"]


def note_shape(text, size=b"1800"):
    return (b'<p:sp><p:txBody><a:p><a:r><a:rPr sz="' + size + b'"/><a:t>' + text +
            b"</a:t></a:r></a:p></p:txBody></p:sp>")


EXTREMES = {
    "docx": {
        "letters_from_int_max": word_list(b"lowerLetter", b"2147483647"),
        "upper_letters_past_int": word_list(b"upperLetter", b"4294967296"),
        "roman_from_int_max": word_list(b"upperRoman", b"2147483647"),
        "ordinal_from_int_min": word_list(b"ordinal", b"-2147483648"),
        "override_to_int_max": word_list(b"lowerLetter", b"1", override=b"2147483647"),
        "font_size_1e308": word_sizes(b"1e308"),
        "font_size_nan": word_sizes(b"NaN"),
    },
    "xlsx": {
        "elapsed_seconds": workbook(values(b"30000", b"2958465", b"NaN"), b"[ss]"),
        "elapsed_hours": workbook(values(b"2958465", b"1e308", b"-1"), b"[h]:mm"),
        "scientific_edges": workbook(values(b"inf", b"1e308", b"4.9e-324", b"-1e308", b"1e400"), b"0.00E+00"),
        "date_nan": workbook(values(b"NaN", b"inf", b"2958466"), b"m/d/yyyy h:mm:ss.000000000000000000000"),
        "many_decimals": workbook(values(b"1e308", b"1.5"), b"0." + b"0" * 400),
        "shared_index_edges": workbook(shared(b"99999", b"-1", b"4294967296", b"1e3", b"")),
        "rows_past_the_grid": workbook(b'<row r="2147483647"><c t="s"><v>0</v></c></row><row><c r="XFE1" t="s"><v>0</v></c></row>'),
    },
    "pptx": {
        "slide_id_edges": deck(b"4294967296", note_shape(b"notes", b"2147483647")),
        "notes_size_nan": deck(b"-1", note_shape(b"notes", b"NaN") * 3),
    },
}

for target, seeds in EXTREMES.items():
    for name, pieces in seeds.items():
        for folder in ("corpus", "regressions"):
            with open(os.path.join(HERE, target, folder, "extreme_" + name), "wb") as f:
                f.write(b"\0".join(pieces))


# One cell of 40,000 runs, each in a format of its own: a reader that compares each new
# format with every one before it takes twenty seconds here under the sanitizers, one
# that looks formats up takes half a second. Zipped, as a document comes, since its XML is
# larger than a replayed input may be; a regression only.
def many_run_formats(path, runs=40000):
    paragraph = b"".join(b'<w:r><w:rPr><w:color w:val="%06X"/></w:rPr><w:t>%d;</w:t></w:r>' % (i, i)
                         for i in range(runs))
    document = (b"<w:document " + W + b"><w:body><w:tbl><w:tr><w:tc><w:p>" + paragraph +
                b"</w:p></w:tc></w:tr></w:tbl></w:body></w:document>")
    rels = (b'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            b'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
            b'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr(zipfile.ZipInfo("_rels/.rels", (1980, 1, 1, 0, 0, 0)), rels, zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("word/document.xml", (1980, 1, 1, 0, 0, 0)), document, zipfile.ZIP_DEFLATED)


many_run_formats(os.path.join(HERE, "docx", "regressions", "run_formats_40000.docx"))
