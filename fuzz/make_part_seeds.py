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
