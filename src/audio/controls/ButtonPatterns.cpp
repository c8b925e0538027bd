/*
 * Turns a pattern string of digits into visible and enabled settings for named controls. Each slot
 * ties a 1-based position in the pattern to a control and the property that digit sets; decide
 * walks a table's slots and makes one decision per usable digit, and applyDecisions writes the
 * fields a decision set into ControlStates, leaving the others as they were.
 */
#include "audio/controls/ButtonPatterns.h"

namespace orv::audio {

namespace {

using P = PatternProperty;

std::vector<ControlDecision> decide(const std::vector<PatternSlot> &slots, std::string_view pattern)
{
    std::vector<ControlDecision> decisions;
    for (const PatternSlot &slot : slots) {
        // Positions are 1-based; a slot past the pattern's end is skipped, so a short pattern
        // leaves those controls alone.
        if (slot.position > int(pattern.size()))
            continue;
        const char digit = pattern[size_t(slot.position - 1)];
        // The digit 2 and any non-digit mean no change; 0 means off, and any other digit on.
        if (digit == '2' || digit < '0' || digit > '9')
            continue;
        ControlDecision decision{slot.control, {}, {}};
        const bool on = digit != '0';
        switch (slot.property) {
        case P::Visible:
            decision.visible = on;
            break;
        case P::Enabled:
            decision.enabled = on;
            break;
        case P::ShownThenEnabled:
            // For ShownThenEnabled, 3 hides the control; any other digit shows it and sets enabled
            // by the digit, so 0 shows it disabled and 1 shows it enabled.
            if (digit == '3') {
                decision.visible = false;
            } else {
                decision.visible = true;
                decision.enabled = on;
            }
            break;
        }
        decisions.push_back(std::move(decision));
    }
    return decisions;
}

} // namespace

const std::vector<PatternSlot> &recorderPatternSlots()
{
    static const std::vector<PatternSlot> slots{
        {1, "cbStartRecord", P::Visible},         {2, "cbPauseRecord", P::Visible},
        {3, "cbStopRecord", P::Visible},          {4, "cbResumeRecord", P::Visible},
        {6, "cbRecorderStartPlay", P::Visible},   {7, "cbRecorderPausePlay", P::Visible},
        {8, "cbRecorderStopPlay", P::Visible},    {9, "cbRecorderResumePlay", P::Visible},
        {11, "cbPrevious", P::ShownThenEnabled},  {12, "cbNext", P::ShownThenEnabled},
        {14, "frRecordReview", P::Enabled},       {15, "frCurrentFile", P::Enabled},
        {16, "frAutoPlayDelay", P::Visible},      {19, "cbOpenComments", P::Enabled},
        {20, "cbEdit", P::Enabled},               {21, "cbAutoReRecord", P::Visible},
        {22, "cbInsertAlternate", P::Enabled},
    };
    return slots;
}

const std::vector<PatternSlot> &editorPatternSlots()
{
    // Several slots may share a position, as 9 does here, so one digit drives the pause button and
    // both fast-wind buttons.
    static const std::vector<PatternSlot> slots{
        {1, "cbStartRecord", P::Visible},           {2, "cbPauseRecord", P::Visible},
        {3, "cbStopRecord", P::Visible},            {4, "cbResumeRecord", P::Visible},
        {6, "cbEditorStartPlay", P::Enabled},       {7, "cbEditorLocationPlay", P::Enabled},
        {8, "cbEditorSelectionPlay", P::Enabled},   {9, "cbEditorPausePlay", P::Visible},
        {9, "cbFastRewind", P::Enabled},            {9, "cbFastForward", P::Enabled},
        {10, "cbEditorStopPlay", P::Visible},       {11, "cbEditorResumePlay", P::Visible},
        {13, "frRecording", P::Enabled},            {14, "frPlayback", P::Enabled},
        {16, "frEditorNavigation", P::Enabled},     {17, "frEdit", P::Enabled},
        {18, "frAction", P::Enabled},               {19, "frClose", P::Enabled},
        {21, "sdrWaveAmp", P::Enabled},             {23, "cbRecorderStartPlay", P::Visible},
    };
    return slots;
}

std::vector<ControlDecision> decideRecorderPattern(std::string_view pattern)
{
    return decide(recorderPatternSlots(), pattern);
}

std::vector<ControlDecision> decideEditorPattern(std::string_view pattern)
{
    return decide(editorPatternSlots(), pattern);
}

std::vector<ControlDecision> decideEditorEdited(bool edited)
{
    // The two save buttons are enabled only once the take is edited, the other two only while it
    // is not; visibility is left unset.
    return {{"cbEditorSave", {}, edited}, {"cbEditorSaveClose", {}, edited}, {"chEditorTAGOnly", {}, !edited},
            {"cbApplyBP", {}, !edited}};
}

void applyDecisions(const std::vector<ControlDecision> &decisions, ControlStates &states)
{
    for (const ControlDecision &decision : decisions) {
        ControlFlags &flags = states[decision.control];
        // Only the fields a decision set are written, so an unset field keeps the control's
        // current value.
        if (decision.visible)
            flags.visible = *decision.visible;
        if (decision.enabled)
            flags.enabled = *decision.enabled;
    }
}

} // namespace orv::audio
