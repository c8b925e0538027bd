// The panel button patterns: the fourteen situations and the rules for "2", "3",
// unread positions and the editor's save state.

#include "audio/controls/ButtonPatterns.h"

#include <gtest/gtest.h>

namespace orv::audio {
namespace {

// Every control either pattern touches, all in one state.
ControlStates allControls(bool on)
{
    // Both slot lists are walked, so a control that appears in the recorder list and the editor
    // list is simply written twice with the same flags. Every test then starts from one uniform
    // state for all those controls.
    ControlStates states;
    for (const auto *slots : {&recorderPatternSlots(), &editorPatternSlots()})
        for (const PatternSlot &slot : *slots)
            states[slot.control] = {on, on};
    return states;
}

// Picks the decider from the editor flag and applies its decisions over a uniform start. check
// relies on any control the decisions leave alone still holding startOn in both flags.
ControlStates applied(std::string_view pattern, bool editor, bool startOn)
{
    ControlStates states = allControls(startOn);
    applyDecisions(editor ? decideEditorPattern(pattern) : decideRecorderPattern(pattern), states);
    return states;
}

// Expected flags: "v" shown, "h" hidden, "e" enabled, "d" disabled, "." either
// (the pattern leaves it as it was).
struct Expect {
    // Only the first character of visible and enabled is read: "v"/"h", "e"/"d", or "." for
    // untouched.
    const char *control;
    const char *visible;
    const char *enabled;
};

struct PatternCase {
    const char *pattern;
    // Chooses which decider parses the pattern string, the editor's or the recorder's.
    bool editor;
    std::vector<Expect> expect;
};

// Each case runs twice, from all-on and from all-off. A "." therefore passes only if the flag
// equals the start value both times, which shows the pattern did not touch it. A letter must hold
// from either start. For example, "h" for cbStopRecord needs visible false both after starting on
// and after starting off.
void check(const PatternCase &c)
{
    for (bool startOn : {true, false}) {
        const ControlStates states = applied(c.pattern, c.editor, startOn);
        for (const Expect &e : c.expect) {
            // states is const here, so the lookup uses at(). Every control named in an expectation
            // must be among the slots allControls filled.
            const ControlFlags &flags = states.at(e.control);
            // Names the pattern, the control and the start state, so a failure shows which of the
            // two passes broke.
            const std::string where = std::string(c.pattern) + " " + e.control + (startOn ? " from on" : " from off");
            // A "." compares against startOn, the value allControls set before the pattern ran.
            if (*e.visible == '.')
                EXPECT_EQ(flags.visible, startOn) << where;
            else
                EXPECT_EQ(flags.visible, *e.visible == 'v') << where;
            if (*e.enabled == '.')
                EXPECT_EQ(flags.enabled, startOn) << where;
            else
                EXPECT_EQ(flags.enabled, *e.enabled == 'e') << where;
        }
    }
}

TEST(ButtonPatterns, TheFourteenSituations)
{
    const std::vector<PatternCase> cases{
        {patterns::RecorderIdle, false,
         {{"cbStartRecord", "v", "."}, {"cbStopRecord", "h", "."}, {"cbRecorderStartPlay", "v", "."},
          {"cbPrevious", "v", "e"}, {"cbNext", "v", "e"}, {"frRecordReview", ".", "e"}, {"frCurrentFile", ".", "e"},
          {"frAutoPlayDelay", "h", "."}, {"cbOpenComments", ".", "e"}, {"cbEdit", ".", "e"},
          {"cbAutoReRecord", "h", "."}, {"cbInsertAlternate", ".", "."}}},
        {patterns::RecorderManualChosen, false,
         {{"cbStartRecord", "v", "."}, {"cbRecorderStartPlay", ".", "."}, {"cbEdit", ".", "."}, {"cbNext", "v", "e"}}},
        {patterns::RecorderAutoIdle, false,
         {{"cbStartRecord", "v", "."}, {"cbRecorderStartPlay", "h", "."}, {"cbPrevious", "h", "."},
          {"cbNext", "h", "."}, {"frRecordReview", ".", "e"}, {"frCurrentFile", ".", "d"},
          {"cbOpenComments", ".", "d"}, {"cbEdit", ".", "d"}, {"cbAutoReRecord", "v", "."}}},
        {patterns::RecorderReviewIdle, false,
         {{"cbStartRecord", "h", "."}, {"cbRecorderStartPlay", "v", "."}, {"cbPrevious", "h", "."},
          {"frAutoPlayDelay", "v", "."}, {"frCurrentFile", ".", "d"}}},
        {patterns::RecorderRecordingManual, false,
         {{"cbStartRecord", "h", "."}, {"cbPauseRecord", "v", "."}, {"cbStopRecord", "v", "."},
          {"cbResumeRecord", "h", "."}, {"cbPrevious", "v", "d"}, {"cbNext", "v", "d"},
          {"frRecordReview", ".", "d"}, {"frCurrentFile", ".", "d"}}},
        {patterns::RecorderRecordingAuto, false,
         {{"cbStopRecord", "v", "."}, {"cbPauseRecord", "h", "."}, {"cbNext", "h", "."},
          {"frRecordReview", ".", "e"}, {"frCurrentFile", ".", "d"}}},
        {patterns::SetupRecording, false,
         // Positions 6-9 are "0": a test recording hides the play buttons as well.
         {{"cbStopRecord", "v", "."}, {"cbStartRecord", "h", "."}, {"cbRecorderStartPlay", "h", "."},
          {"cbPrevious", ".", "."}, {"frRecordReview", ".", "."}}},
        {patterns::SetupIdle, false,
         {{"cbStartRecord", "v", "."}, {"cbRecorderStartPlay", "v", "."}, {"cbNext", ".", "."}}},
        {patterns::RecorderPlayingRecordMode, false,
         {{"cbRecorderPausePlay", "v", "."}, {"cbRecorderStopPlay", "v", "."}, {"cbRecorderStartPlay", "h", "."},
          {"cbStartRecord", "h", "."}, {"cbPrevious", "v", "d"}, {"frCurrentFile", ".", "d"}}},
        {patterns::RecorderPlayingReview, false,
         {{"cbRecorderPausePlay", "v", "."}, {"cbRecorderStopPlay", "v", "."}, {"cbPrevious", "h", "."},
          {"frAutoPlayDelay", "v", "."}}},
        {patterns::SetupPlaying, false,
         {{"cbRecorderStopPlay", "v", "."}, {"cbRecorderPausePlay", "h", "."}, {"cbStartRecord", "h", "."},
          {"cbNext", ".", "."}}},
        {patterns::EditorIdle, true,
         {{"cbStartRecord", "v", "."}, {"cbEditorStartPlay", ".", "e"}, {"cbEditorLocationPlay", ".", "d"},
          {"cbEditorSelectionPlay", ".", "d"}, {"frEdit", ".", "e"}, {"frClose", ".", "e"}, {"sdrWaveAmp", ".", "e"},
          {"cbRecorderStartPlay", "h", "."}}},
        {patterns::EditorPlaying, true,
         {{"cbEditorStartPlay", ".", "d"}, {"cbEditorPausePlay", "v", "."}, {"cbFastRewind", ".", "e"},
          {"cbFastForward", ".", "e"}, {"cbEditorStopPlay", "v", "."}, {"cbEditorResumePlay", "h", "."},
          {"frRecording", ".", "d"}, {"frPlayback", ".", "e"}, {"frEdit", ".", "d"}, {"sdrWaveAmp", ".", "d"}}},
        {patterns::EditorRecording, true,
         {{"cbPauseRecord", "v", "."}, {"cbStopRecord", "v", "."}, {"cbStartRecord", "h", "."},
          {"cbEditorStartPlay", ".", "d"}, {"frRecording", ".", "e"}, {"frPlayback", ".", "d"}}},
    };
    // The count keeps the table at the fourteen situations the test is named for.
    EXPECT_EQ(cases.size(), 14u);
    for (const PatternCase &c : cases)
        check(c);
}

// Starts with cbPrevious visible but disabled, so the hide and the later show can be told apart in
// the enabled flag.
TEST(ButtonPatterns, PreviousAndNextHideKeepingTheirStateThenShowAgain)
{
    ControlStates states = allControls(true);
    states["cbPrevious"].enabled = false;
    applyDecisions(decideRecorderPattern(patterns::RecorderAutoIdle), states);
    EXPECT_FALSE(states["cbPrevious"].visible);
    EXPECT_FALSE(states["cbPrevious"].enabled); // "3" leaves the enabled state alone
    // The idle pattern carries "v" and "e" for cbPrevious, as in the first table row, so it both
    // shows and enables the button again.
    applyDecisions(decideRecorderPattern(patterns::RecorderIdle), states);
    EXPECT_TRUE(states["cbPrevious"].visible);
    EXPECT_TRUE(states["cbPrevious"].enabled);
}

TEST(ButtonPatterns, EditorPauseZeroHidesPauseAndDisablesBothFastButtons)
{
    // The pattern is written out by hand rather than taken from a named constant. The editor
    // decider must turn this string into a hidden editor pause button with both fast buttons
    // disabled, starting from all-on.
    const ControlStates states = applied("1000-100000-11-111111-0222", true, true);
    EXPECT_FALSE(states.at("cbEditorPausePlay").visible);
    EXPECT_FALSE(states.at("cbFastRewind").enabled);
    EXPECT_FALSE(states.at("cbFastForward").enabled);
}

// The strings hold "2" everywhere else, and the test expects empty decisions. So "2" produces no
// decision, and "0" at these positions is ignored. The recorder string has 27 positions and the
// editor string 26.
TEST(ButtonPatterns, UnreadPositionsChangeNothing)
{
    // Recorder 5, 10, 13, 17, 18, 23-27 and editor 5, 12, 15, 20, 22, 24-26 set to "0".
    EXPECT_TRUE(decideRecorderPattern("222202222022022200222200000").empty());
    EXPECT_TRUE(decideEditorPattern("22220222222022022220202000").empty());
}

TEST(ButtonPatterns, EditedStateSwitchesTheSaveControls)
{
    // Starts from an empty map rather than allControls, so the four entries come only from the
    // edited-state decisions.
    ControlStates states;
    applyDecisions(decideEditorEdited(true), states);
    EXPECT_TRUE(states["cbEditorSave"].enabled);
    EXPECT_TRUE(states["cbEditorSaveClose"].enabled);
    EXPECT_FALSE(states["chEditorTAGOnly"].enabled);
    EXPECT_FALSE(states["cbApplyBP"].enabled);
    // Clearing the edited state reverses all four. The save pair and the other pair end up enabled
    // in opposite ways in both directions.
    applyDecisions(decideEditorEdited(false), states);
    EXPECT_FALSE(states["cbEditorSave"].enabled);
    EXPECT_FALSE(states["cbEditorSaveClose"].enabled);
    EXPECT_TRUE(states["chEditorTAGOnly"].enabled);
    EXPECT_TRUE(states["cbApplyBP"].enabled);
}

} // namespace
} // namespace orv::audio
