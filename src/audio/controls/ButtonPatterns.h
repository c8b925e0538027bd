#pragma once
// Button-state patterns of the main window's recorder and editor panels: a text
// with one digit per position sets the visibility or the enabled state of a fixed
// list of controls in one step. The core only decides; the window applies the
// decisions to the controls it resolved once when it was built.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::audio {

// The fourteen patterns the window applies, by situation.
namespace patterns {
inline constexpr const char *RecorderIdle = "1000-1000-11-1101-1102-2222";
inline constexpr const char *RecorderManualChosen = "1000-2000-11-1101-1202-2222";
inline constexpr const char *RecorderAutoIdle = "1000-0000-33-1000-0012-2222";
inline constexpr const char *RecorderReviewIdle = "0000-1000-33-1010-0002-2222";
inline constexpr const char *RecorderRecordingManual = "0110-0000-00-0000-0002-2222";
inline constexpr const char *RecorderRecordingAuto = "0010-0000-33-1000-0002-2222";
inline constexpr const char *SetupRecording = "0010-0000-22-2222-2222-2222";
inline constexpr const char *SetupIdle = "1000-1000-22-2222-2222-2222";
inline constexpr const char *RecorderPlayingRecordMode = "0000-0110-00-0000-0002-2222";
inline constexpr const char *RecorderPlayingReview = "0000-0110-33-0010-0002-2222";
inline constexpr const char *SetupPlaying = "0000-0010-22-2222-2222-2222";
inline constexpr const char *EditorIdle = "1000-100000-11-111111-0222";
inline constexpr const char *EditorPlaying = "1000-000110-01-000000-0222";
inline constexpr const char *EditorRecording = "0110-000000-10-000000-0222";
} // namespace patterns

enum class PatternProperty {
    Visible,
    Enabled,
    // Previous/Next: "3" hides; "0"/"1" show, then disable/enable.
    ShownThenEnabled,
};

struct PatternSlot {
    int position; // 1-based character position
    const char *control;
    PatternProperty property;
};

const std::vector<PatternSlot> &recorderPatternSlots();
const std::vector<PatternSlot> &editorPatternSlots();

// What one pattern does to one control; an empty field is left as it is.
struct ControlDecision {
    std::string control;
    std::optional<bool> visible;
    std::optional<bool> enabled;
};

// Decisions in position order; unchanged ("2") and unread positions give none.
std::vector<ControlDecision> decideRecorderPattern(std::string_view pattern);
std::vector<ControlDecision> decideEditorPattern(std::string_view pattern);
// The editor page's save controls: `edited` (the sound differs from the saved take) or saved.
std::vector<ControlDecision> decideEditorEdited(bool edited);

// A control's own flags, for cores and tests that keep states without widgets.
struct ControlFlags {
    bool visible = true;
    bool enabled = true;
};
using ControlStates = std::map<std::string, ControlFlags>;
void applyDecisions(const std::vector<ControlDecision> &decisions, ControlStates &states);

} // namespace orv::audio
