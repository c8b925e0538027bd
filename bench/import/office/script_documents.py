#!/usr/bin/python3
"""Writes a recording script as Word and Excel save it: script.docx, script.xlsx and
script-plain.xlsx (the workbook without text runs).

  script_documents.py DIR [--rows N]

A header row, then one row per line: file name, character, the line itself, direction
and comments. The line holds several formatted runs (emphasis in bold, italics, a
coloured or larger word, an aside), often two or three paragraphs; the comments column
is often empty, else italic with a bold or coloured note. The Word table carries what
Word writes beside the text (revision ids, fonts, sizes and language on every run,
paragraph spacing, cell widths, proofing marks); the shared strings of the workbook
carry Excel's full run fonts, and the script is the workbook's second sheet, "Script",
after a small "Notes" sheet. The same seed always gives the same files.
"""
import argparse
import os
import random
import re
import zipfile
from xml.sax.saxutils import escape

WORDS = ("the ridge north gate we they hold move now quiet listen captain wait signal east tower river "
         "light fire smoke over here there never again remember promise storm bridge horses ready "
         "down behind wall cover left right company orders sir madam truth lie king queen road "
         "village morning night tomorrow enough nothing everything why how where trust me you").split()
CHARACTERS = [("ARIN", "1F4E79"), ("BELL", "C00000"), ("CASSIAN", "375623"), ("DOVE", "7030A0"),
              ("EDDA", "833C0B"), ("NARRATOR", "000000"), ("GUARD", "404040"), ("FENN", "2E75B6")]
DIRECTIONS = ["", "", "(whispering)", "(shouting)", "(out of breath)", "(to himself)", "(laughs)",
              "(calm, slow)", "(urgent)", "(off mic)"]
NOTES = ["Stress the second word.", "Pick up from take 3.", "Match the pace of the line before.",
         "Breath before the last sentence.", "Alternate: a softer read.", "Check pronunciation with the writer.",
         "Keep under 4 seconds.", "Effort sound, not a word."]
HEADER = ["File Name", "Character", "Line", "Direction", "Comments"]

# A run: (text, format); a format holds any of b, i, u, color, size (points).
PLAIN = {}


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(4, 12))]
    words[0] = words[0].capitalize()
    return " ".join(words) + rng.choice([".", ".", "!", "?", "..."])


def line_paragraphs(rng):
    """The line: one to three paragraphs of runs with formatting changes inside."""
    paragraphs = []
    for _ in range(rng.choices([1, 2, 3], [70, 22, 8])[0]):
        runs = []
        for s in range(rng.randint(1, 3)):
            words = sentence(rng).split(" ")
            cut = sorted(rng.sample(range(1, len(words) + 1), min(2, len(words))))
            head, mid, tail = words[:cut[0]], words[cut[0]:cut[1]], words[cut[1]:]
            runs.append((("" if s == 0 else " ") + " ".join(head) + " ", PLAIN))
            if mid:
                fmt = rng.choice([{"b": True}, {"i": True}, {"color": "C00000"}, {"size": 14},
                                  {"b": True, "i": True}, {"u": True}, {"color": "0070C0", "b": True}])
                runs.append((" ".join(mid), fmt))
            if tail:
                runs.append((" " + " ".join(tail), PLAIN))
        if rng.random() < 0.3:
            runs.append((" " + rng.choice(DIRECTIONS[2:]), {"i": True, "color": "7F7F7F"}))
        paragraphs.append(runs)
    return paragraphs


def comment_paragraphs(rng):
    if rng.random() < 0.45:
        return []
    paragraphs = [[("NOTE: ", {"b": True, "i": True}), (rng.choice(NOTES), {"i": True})]]
    if rng.random() < 0.3:
        paragraphs[0].append((" Changed in draft %d." % rng.randint(2, 9), {"i": True, "color": "C00000"}))
    if rng.random() < 0.2:
        paragraphs.append([(rng.choice(NOTES), {"i": True})])
    return paragraphs


def script_rows(rows):
    rng = random.Random(13)
    for r in range(1, rows + 1):
        name, colour = rng.choice(CHARACTERS)
        direction = rng.choice(DIRECTIONS)
        yield [
            [[("VO_A%d_S%02d_%05d" % (1 + r // 2500, 1 + r // 200 % 40, r), PLAIN)]],
            [[(name, {"b": True, "color": colour})]],
            line_paragraphs(rng),
            [[(direction, {"i": True})]] if direction else [],
            comment_paragraphs(rng),
        ]


def plain_text(paragraphs, separator="\n"):
    return separator.join("".join(text for text, _ in runs) for runs in paragraphs)


# ---------------------------------------------------------------- Word

def rsid(rng):
    return "00%06X" % rng.randrange(0x1000000)


def word_run(text, fmt, rng):
    props = ['<w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/>']
    if fmt.get("b"):
        props.append("<w:b/><w:bCs/>")
    if fmt.get("i"):
        props.append("<w:i/><w:iCs/>")
    if fmt.get("color"):
        props.append('<w:color w:val="%s"/>' % fmt["color"])
    size = fmt.get("size", 11) * 2
    props.append('<w:sz w:val="%d"/><w:szCs w:val="%d"/>' % (size, size))
    if fmt.get("u"):
        props.append('<w:u w:val="single"/>')
    props.append('<w:lang w:val="en-GB"/>')
    out = '<w:r w:rsidRPr="%s"><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % (
        rsid(rng), "".join(props), escape(text))
    if rng.random() < 0.05:  # Word marks words it does not know
        out = '<w:proofErr w:type="spellStart"/>' + out + '<w:proofErr w:type="spellEnd"/>'
    return out


def word_paragraph(runs, rng):
    mark = '<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial"/><w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-GB"/></w:rPr>'
    return ('<w:p w:rsidR="{0}" w:rsidRDefault="{1}" w:rsidP="{0}"><w:pPr><w:spacing w:after="0" w:line="240" '
            'w:lineRule="auto"/>{2}</w:pPr>{3}</w:p>').format(
        rsid(rng), rsid(rng), mark, "".join(word_run(t, f, rng) for t, f in runs if t))


WIDTHS = [1900, 1500, 4200, 1500, 2300]


def word_row(cells, rng, header=False):
    out = ['<w:tr w:rsidR="%s" w:rsidTr="%s">' % (rsid(rng), rsid(rng))]
    if header:
        out.append("<w:trPr><w:tblHeader/></w:trPr>")
    for width, paragraphs in zip(WIDTHS, cells):
        out.append('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>' % width)
        out.extend(word_paragraph(runs, rng) for runs in (paragraphs or [[]]))
        out.append("</w:tc>")
    out.append("</w:tr>")
    return "".join(out)


def write_docx(path, rows):
    import docx
    from docx.oxml import parse_xml
    from docx.oxml.ns import nsdecls

    rng = random.Random(31)
    d = docx.Document()
    d.add_paragraph("Recording script")
    table = d.add_table(rows=0, cols=len(HEADER))
    table.style = "Table Grid"
    tbl = table._tbl
    header = [[[(h, {"b": True})]] for h in HEADER]
    chunk = [word_row(header, rng, header=True)]
    for cells in script_rows(rows):
        chunk.append(word_row(cells, rng))
        if len(chunk) == 200:
            append_rows(tbl, chunk, parse_xml, nsdecls)
            chunk = []
    append_rows(tbl, chunk, parse_xml, nsdecls)
    d.save(path)


def append_rows(tbl, rows, parse_xml, nsdecls):
    if rows:
        holder = parse_xml("<w:tbl %s>%s</w:tbl>" % (nsdecls("w"), "".join(rows)))
        for tr in list(holder):
            tbl.append(tr)


# ---------------------------------------------------------------- Excel

def excel_run(text, fmt):
    props = []
    if fmt.get("b"):
        props.append("<b/>")
    if fmt.get("i"):
        props.append("<i/>")
    if fmt.get("u"):
        props.append("<u/>")
    props.append('<sz val="%d"/>' % fmt.get("size", 11))
    props.append('<color rgb="FF%s"/>' % fmt["color"] if fmt.get("color") else '<color theme="1"/>')
    props.append('<rFont val="Calibri"/><family val="2"/><scheme val="minor"/>')
    space = ' xml:space="preserve"' if text != text.strip() else ""
    return "<r><rPr>%s</rPr><t%s>%s</t></r>" % ("".join(props), space, escape(text))


def excel_rich_item(paragraphs):
    """A shared string item with runs; a paragraph break is a line break inside the cell."""
    runs = []
    for p, paragraph in enumerate(paragraphs):
        for r, (text, fmt) in enumerate(paragraph):
            runs.append(excel_run(("\n" if p and not r else "") + text, fmt))
    return "<si>%s</si>" % "".join(runs)


def write_xlsx(path, rows, rich_runs=True):
    import openpyxl
    from openpyxl.styles import Alignment, Font
    from openpyxl.utils import get_column_letter

    wb = openpyxl.Workbook()
    notes = wb.active  # a small sheet before the script, as a studio's workbook often has
    notes.title = "Notes"
    for row in (["Project", "Recording script"], ["Version", "draft 4"], ["Contact", "the writer"]):
        notes.append(row)
    ws = wb.create_sheet("Script")
    wrap = Alignment(wrap_text=True, vertical="top")
    fonts = {"b": Font(name="Calibri", bold=True), "i": Font(name="Calibri", italic=True, color="FF7F7F7F")}
    ws.append(HEADER)
    for cell in ws[1]:
        cell.font = fonts["b"]
    rich = {}  # plain text -> shared string item with runs
    for r, cells in enumerate(script_rows(rows), start=2):
        for c, paragraphs in enumerate(cells, start=1):
            if not paragraphs:
                continue
            text = plain_text(paragraphs)
            cell = ws.cell(row=r, column=c, value=text)
            cell.alignment = wrap
            if c == 2:
                cell.font = Font(name="Calibri", bold=True, color="FF" + paragraphs[0][0][1]["color"])
            elif c == 4:
                cell.font = fonts["i"]
            if c in (3, 5) and rich_runs:
                rich[text] = excel_rich_item(paragraphs)
    for c, width in enumerate((18, 14, 60, 16, 36), start=1):
        ws.column_dimensions[get_column_letter(c)].width = width
    wb.save(path)
    to_shared_strings(path, rich)


def to_shared_strings(path, rich):
    """openpyxl writes inline strings; Excel keeps every text in the shared strings, the
    formatted ones with their runs: rewrite the workbook that way."""
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name).decode("utf-8") for name in z.namelist()}
    items, index = [], {}

    def shared(match):
        text = re.sub(r"<[^>]+>", "", match.group(2))
        plain = text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
        if plain not in index:
            index[plain] = len(items)
            space = ' xml:space="preserve"' if plain != plain.strip() or "\n" in plain else ""
            items.append(rich.get(plain, "<si><t%s>%s</t></si>" % (space, text)))
        return '%s t="s"><v>%d</v></c>' % (match.group(1), index[plain])

    count = 0
    for sheet in sorted(n for n in parts if n.startswith("xl/worksheets/sheet")):
        parts[sheet] = re.sub(r'(<c r="[A-Z]+\d+"(?: s="\d+")?) t="inlineStr"><is>(.*?)</is></c>', shared,
                              parts[sheet], flags=re.S)
        parts[sheet] = re.sub(r'<row r="(\d+)">', r'<row r="\1" spans="1:5">', parts[sheet])
        count += parts[sheet].count('t="s"')
    parts["xl/sharedStrings.xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/'
        'spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (count, len(items), "".join(items)))
    parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace(
        "</Relationships>", '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'sharedStrings" Target="sharedStrings.xml" Id="rIdStrings"/></Relationships>')
    parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(
        "</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
        'officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data.encode("utf-8"))


def generate(folder, rows=10000):
    write_docx(os.path.join(folder, "script.docx"), rows)
    write_xlsx(os.path.join(folder, "script.xlsx"), rows)
    # The same workbook with plain shared strings (line breaks kept, no runs): much
    # lighter for openpyxl, so the ratio is at its lowest.
    write_xlsx(os.path.join(folder, "script-plain.xlsx"), rows, rich_runs=False)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--rows", type=int, default=10000)
    args = parser.parse_args()
    generate(args.folder, args.rows)
