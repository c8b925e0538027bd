// The Word reader on arbitrary bytes: every table, every cell's text and rich text.

#include "common/FuzzInput.h"
#include "import/office/Office.h"

using namespace orv::office;

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orv::fuzz::keepExternalProgramsAway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Fixed relationship text points the package at word/document.xml, styles.xml and
    // numbering.xml; the other three entries name those parts without text.
    const QString path = orv::fuzz::writePackage(data, size, "docx", {
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/_rels/document.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" Target=\"numbering.xml\"/></Relationships>"},
        {"word/document.xml"}, {"word/styles.xml"}, {"word/numbering.xml"}});
    // Both ways of reading list numbers, chosen by the input so each run stays one read.
    const ListNumbers numbers = size % 2 ? ListNumbers::AsText : ListNumbers::RichTextOnly;
    // An odd size, say 7, reads list numbers AsText; an even size reads them RichTextOnly.
    auto doc = WordDocument::open(path, numbers);
    // A refused file is no finding: its reason is reported and the run returns 0.
    if (!doc) {
        orv::fuzz::explain(doc.reason());
        return 0;
    }
    // Indices run from 1 through each count inclusive; table(t) is used without a null check.
    for (int t = 1; t <= doc->tableCount(); ++t) {
        const WordTable *table = doc->table(t);
        (void)table->columnCount();
        // cellCount is asked per row, so each row is read to its own width; a null cell is
        // skipped.
        for (int r = 1; r <= table->rowCount(); ++r)
            for (int c = 1; c <= table->cellCount(r); ++c)
                if (const WordCell *cell = table->cell(r, c))
                    (void)(cell->characterCount() + cell->html().size());
    }
    return 0;
}
