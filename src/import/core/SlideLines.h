#pragma once
// A presentation's speaker notes as Script lines, one per slide, named by the
// automatic file naming. Notes are kept as plain text.

#include "import/core/LineAssembly.h"

#include <QStringList>

namespace orv::import {

// Every slide's line: the texts of its notes page, each after a CR LF; the name made
// from the naming fields with the slide's index (0 for the first slide). The names
// must have passed checkGeneratedNames for rows 1 to the slide count.
std::vector<shell::ScriptLine> slideLines(const std::vector<QStringList> &notes, const NamingFields &naming,
                                          const RowProgress &progress = {});

} // namespace orv::import
