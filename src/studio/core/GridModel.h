#pragma once
// Which script lines fill the seven grid cells around the current line, the end
// markers, and which cells have a recorded take. Cells are numbered as on screen
// from the top: 6, 5, 4 (lines before), 3 (current line), 2, 1, 0 (lines after).

#include "shell/core/SettingsDb.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace orv::studio {

inline const QString kFirstFile = QStringLiteral("<First File>");
inline const QString kTopOfScript = QStringLiteral("<Top of Script>");
inline const QString kBottomOfScript = QStringLiteral("<Bottom of Script>");
inline const QString kEmptyCell = QStringLiteral("<Empty>");
inline const QString kAlternateMarker = QStringLiteral("_Alt_");

inline constexpr int kCurrentCell = 3;
inline constexpr int kCellCount = 7;

struct GridCell {
    QString fileName;
    QString content;          // stored rich text, or a marker as plain text
    bool takeExists = false;
};

struct GridFill {
    shell::ScriptLine current;
    std::array<GridCell, kCellCount> cells;   // indexed by cell number
    bool atBottom = false;                    // the current line is the last one
    QString boundaryMarker;                   // bottom marker, else top marker, else empty

    bool isAlternate() const;
};

// An alternate's name holds "_Alt_" (letter case counts).
inline bool isAlternate(const QString &fileName) { return fileName.contains(kAlternateMarker, Qt::CaseSensitive); }
inline bool GridFill::isAlternate() const { return studio::isAlternate(current.fileName); }

// `before` and `after` hold up to three neighbours each, nearest first.
GridFill buildGrid(const shell::ScriptLine &current, const std::vector<shell::ScriptLine> &before,
                   const std::vector<shell::ScriptLine> &after);

// A FileName names a file only when the take's one name rule allows it (nothing that could
// leave the project folder or grow past the file system's limit).
bool isUsableFileName(const QString &fileName);
// The line's take files as the take core names them; empty for a name that cannot have a
// take or without a project folder.
QString takePath(const QString &projectFolder, const QString &fileName);
QString tagTakePath(const QString &projectFolder, const QString &fileName);
// The take exists as <FileName>.wav or TAG_<FileName>.wav; markers never have one.
bool takeExists(const QString &projectFolder, const QString &fileName);
void markTakes(GridFill &fill, const QString &projectFolder);

enum class FlagState { Keep, Hidden, Shown };
// Record flags for the chosen number-of-cells option (nothing chosen keeps them all).
std::array<FlagState, kCellCount> recordFlags(std::optional<int> layoutOption, const GridFill &fill);

} // namespace orv::studio
