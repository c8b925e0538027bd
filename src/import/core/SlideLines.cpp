/*
 * Builds one Script line per slide from the texts of its notes page, named by the automatic naming
 * with the slide's 0-based index and sorted from 1 in slide order.
 */
#include "import/core/SlideLines.h"

namespace orv::import {

std::vector<shell::ScriptLine> slideLines(const std::vector<QStringList> &notes, const NamingFields &naming,
                                          const RowProgress &progress)
{
    const NamingValues values = namingValuesFrom(naming.startText, naming.incrementText);
    std::vector<shell::ScriptLine> lines;
    lines.reserve(notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        shell::ScriptLine line;
        for (const QString &text : notes[i])
            line.content += QStringLiteral("\r\n") + text;
        line.fileName = generatedName(naming, values, std::int64_t(i)).value_or(QString());
        line.sort = double(i + 1);
        lines.push_back(std::move(line));
        if (progress)
            progress(int(i + 1), QStringLiteral("Importing Notes from Slile ") + QString::number(i + 1));
    }
    return lines;
}

} // namespace orv::import
