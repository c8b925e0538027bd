// The PowerPoint reader on arbitrary bytes: the notes texts of every slide.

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
    // The fixed relationships chain the presentation to slide1 and slide1 to notesSlide1, so the
    // notes are reached through the slide.
    auto deck = Presentation::open(orv::fuzz::writePackage(data, size, "pptx", {
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>"},
        {"ppt/_rels/presentation.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" Target=\"slides/slide1.xml\"/></Relationships>"},
        {"ppt/slides/_rels/slide1.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide\" Target=\"../notesSlides/notesSlide1.xml\"/></Relationships>"},
        {"ppt/presentation.xml"}, {"ppt/slides/slide1.xml"}, {"ppt/notesSlides/notesSlide1.xml"}}));
    // A refused file is no finding: its reason is reported and the run returns 0.
    if (!deck) {
        orv::fuzz::explain(deck.reason());
        return 0;
    }
    // Slides run from 1 through slideCount inclusive, and each notes text of each slide is
    // touched.
    for (int s = 1; s <= deck->slideCount(); ++s)
        for (const QString &text : deck->notesTexts(s))
            (void)text.size();
    return 0;
}
