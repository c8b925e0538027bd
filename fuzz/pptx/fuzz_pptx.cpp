// The PowerPoint reader on arbitrary bytes: the notes texts of every slide.

#include "common/FuzzInput.h"
#include "import/office/Office.h"

using namespace orv::office;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orv::fuzz::keepExternalProgramsAway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto deck = Presentation::open(orv::fuzz::writeInput(data, size, "pptx"));
    if (!deck)
        return 0;
    for (int s = 1; s <= deck->slideCount(); ++s)
        for (const QString &text : deck->notesTexts(s))
            (void)text.size();
    return 0;
}
