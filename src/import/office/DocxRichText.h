#pragma once
// The rich text of every cell of a Word document, kept compact: formats are stored
// once, cells keep runs of characters that refer to them, and the HTML is built only
// for the cells that are asked for it.

#include "import/office/RichText.h"

#include <vector>

namespace orv::office {

struct WordRichText {
    struct Run {
        int length = 0;
        int format = 0;
    };
    struct Paragraph {
        int firstRun = 0;
        int runCount = 0;
        Alignment alignment = Alignment::Default;
    };
    std::vector<SpanFormat> formats;
    std::vector<Run> runs;
    std::vector<Paragraph> paragraphs;
};

} // namespace orv::office
