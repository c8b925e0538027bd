// The setup rows as the page loads them, and the stored devices matched against lists.
#include "studio/core/DeviceMatching.h"
#include "studio/core/Numbers.h"
#include "studio/core/SetupRows.h"

#include <QMap>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::studio;
using orv::shell::AdminRow;

namespace {

// Builds a settings row with the given number. Each column is set to the given value, and
// std::nullopt stands for a NULL column.
AdminRow row(int number, std::initializer_list<std::pair<int, std::optional<QString>>> fields)
{
    AdminRow r(number);
    for (const auto &[column, value] : fields)
        r.setField(column, value);
    return r;
}

AdminRow cellsRow(std::initializer_list<std::pair<int, std::optional<QString>>> changes)
{
    // A complete, valid cells row (row 1). Tests override single columns to see how each one is
    // read.
    AdminRow r = row(1, {{3, "100"}, {4, "Left"}, {6, "Left"}, {7, "2"}, {8, "0"}, {9, "0"}, {10, "ed"}, {11, "1"}});
    for (const auto &[column, value] : changes)
        r.setField(column, value);
    return r;
}

TEST(Numbers, LeadingAndPlain)
{
    // leadingNumber reads the number after any leading spaces and ignores what follows. Text that
    // does not start with a number gives 0.
    EXPECT_EQ(leadingNumber("  80 %"), 80);
    EXPECT_EQ(leadingNumber("-1.5x"), -1.5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    // isPlainNumber accepts spaces around the number but nothing else, so "75%" is refused. An
    // empty text is refused even when compared with 0.
    EXPECT_TRUE(isPlainNumber(" 75 ", 75));
    EXPECT_FALSE(isPlainNumber("75%", 75));
    EXPECT_FALSE(isPlainNumber("", 0));
}

TEST(SetupRows, CellsRowTakesItsDefaults)
{
    struct Case { int column; std::optional<QString> stored; const char *what; };
    auto width = [](const char *stored) { return readSetupCells(cellsRow({{3, QString(stored)}}))->cellWidth; };
    // A plain number is kept. "abc", "" and "75%" all fall back to a width of "100".
    EXPECT_EQ(width("75"), "75");
    EXPECT_EQ(width("abc"), "100");
    EXPECT_EQ(width(""), "100");
    EXPECT_EQ(width("75%"), "100");
    auto alignment = [](const char *stored) { return readSetupCells(cellsRow({{4, QString(stored)}}))->cellAlignment; };
    EXPECT_EQ(alignment("Right"), "Right");
    // "2" is not an alignment name and falls back to "Left", while an empty text stays empty.
    EXPECT_EQ(alignment("2"), "Left");
    EXPECT_EQ(alignment(""), "");

    // NULL editor, path and back-up columns take defaults: editor 0, back-up on, and the path
    // prompt.
    auto defaults = readSetupCells(cellsRow({{9, std::nullopt}, {11, std::nullopt}, {10, std::nullopt}}));
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults->wavEditor, 0);
    EXPECT_EQ(defaults->backUpWavFile, true);
    EXPECT_EQ(defaults->wavEditorPath, kWavEditorPrompt);

    // Values outside their options ("7", "2", "9") give nullopt, which leaves those settings
    // unchanged instead of guessing.
    auto unchanged = readSetupCells(cellsRow({{9, "7"}, {11, "2"}, {7, "9"}}));
    ASSERT_TRUE(unchanged.ok());
    EXPECT_EQ(unchanged->wavEditor, std::nullopt);
    EXPECT_EQ(unchanged->backUpWavFile, std::nullopt);
    EXPECT_EQ(unchanged->numberCells, std::nullopt);

    // A NULL width fails the whole row, because that column has no default.
    EXPECT_FALSE(readSetupCells(cellsRow({{3, std::nullopt}})).ok()) << "no default for the cell width";
    EXPECT_FALSE(readSetupCells(cellsRow({{8, "x"}})).ok()) << "the password box takes a number";
}

TEST(SetupRows, AudioRowVolumeAndOptions)
{
    // Row 2 with valid device, format and option columns. Only column 10, the volume text, varies.
    auto audio = [](std::optional<QString> f10) {
        return readSetupAudio(row(2, {{3, "[DS] in"}, {5, "4"}, {6, "1"}, {7, "1"}, {10, f10}}));
    };
    struct Case { const char *stored; bool asSaved; std::optional<int> box; int slider; };
    // Reading the cases: a leading "1-" means the box shows 100 minus the slider, so "1-75" gives
    // 25 and "1-0" gives 100. A leading "0-" keeps the saved volume with no box value.
    for (const Case &c : {Case{"1-75", false, 25, 75}, Case{"0-40", true, std::nullopt, 40},
                          Case{"1-0", false, 100, 0}, Case{"0-100", true, std::nullopt, 100}}) {
        auto loaded = audio(QString(c.stored));
        ASSERT_TRUE(loaded.ok()) << c.stored;
        EXPECT_EQ(loaded->volumeAsSaved, c.asSaved) << c.stored;
        EXPECT_EQ(loaded->initialVolumeText, c.box) << c.stored;
        EXPECT_EQ(loaded->outputVolume, c.slider) << c.stored;
    }
    // A NULL volume column fails the row.
    EXPECT_FALSE(audio(std::nullopt).ok());
    auto good = audio(QString("0-10"));
    EXPECT_EQ(formatSummary(good->frequency, good->sampleFormat, good->channels),
              QStringLiteral("WAV - 44.1 kHz - 16 bits - Stereo"));
    // Column 5 holding "8" lies outside its option group, so the row is refused.
    EXPECT_FALSE(readSetupAudio(row(2, {{5, "8"}, {6, "1"}, {7, "1"}, {10, "0-1"}})).ok())
        << "an option index outside its group";
}

TEST(SetupRows, RecorderAndCurrentScriptRows)
{
    auto recorder = [](std::optional<QString> f4, std::optional<QString> f8) {
        // Recorder row 7. Only columns 4 and 8 vary between calls.
        return readSetupRecorder(row(7, {{3, "10"}, {4, f4}, {5, "1"}, {6, "1"}, {7, "x"}, {8, f8}, {9, "150"}}));
    };
    auto loaded = recorder(QString("1"), std::nullopt);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded->comments);
    EXPECT_EQ(loaded->playTempo, 0);
    // A scaling of 150 gives a factor of 1.5 and the text "150%".
    EXPECT_EQ(loaded->scaling, 150);
    EXPECT_DOUBLE_EQ(loaded->scaleFactor, 1.5);
    EXPECT_EQ(loaded->scalingText, "150%");
    EXPECT_EQ(loaded->tagWavFile, 1);
    EXPECT_EQ(loaded->audioClip, std::nullopt);
    for (const char *off : {"0", "2", ""})
        EXPECT_FALSE(recorder(QString(off), QString("5"))->comments) << off;
    EXPECT_FALSE(recorder(std::nullopt, std::nullopt).ok());
    // A scale the slider does not offer is no valid value either.
    for (const char *scale : {"99999999999999999999", "99", "201", "0", "-100", "1e6"}) {
        auto outside = readSetupRecorder(row(7, {{3, "10"}, {4, "1"}, {5, "1"}, {9, scale}}));
        ASSERT_FALSE(outside.ok()) << scale;
        EXPECT_EQ(outside.reason(), QStringLiteral("Settings row 7 F9 holds \"%1\", which is not a valid value").arg(scale));
    }
    EXPECT_EQ(readSetupRecorder(row(7, {{3, "10"}, {4, "1"}, {5, "1"}, {9, "200"}}))->scaling, 200);

    // The resume name is kept as stored, even "<NewScript>". A row with no folder in column 3
    // fails.
    auto script = readCurrentScript(row(3, {{3, "/p"}, {4, "s.docx"}, {5, "<NewScript>"}}));
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script->resumeFileName, "<NewScript>");
    EXPECT_TRUE(script->batchLabel.isEmpty());
    EXPECT_FALSE(readCurrentScript(row(3, {{4, "s"}})).ok());
}

// Lists as a device step would fill them: choosing an input device refills its channels.
class GivenLists : public DeviceLists {
public:
    // Test lists that stand in for a device step's lists and record every selection made.
    QStringList inputs, outputs, outputChannelList;
    QMap<QString, QStringList> channelsOfInput;
    QStringList chosenInputChannels;
    int selectedInput = -1, selectedOutput = -1, selectedInputChannel = -1, selectedOutputChannel = -1;

    QStringList inputDevices() const override { return inputs; }
    // Choosing an input device refills its channels from channelsOfInput and selects channel 0, as
    // a device step would. A device with no entry gets an empty list.
    void selectInputDevice(int i) override
    {
        selectedInput = i;
        chosenInputChannels = channelsOfInput.value(inputs.at(i));
        selectedInputChannel = 0;
    }
    QStringList inputChannels() const override { return chosenInputChannels; }
    void selectInputChannel(int i) override { selectedInputChannel = i; }
    QStringList outputDevices() const override { return outputs; }
    void selectOutputDevice(int i) override { selectedOutput = i; }
    QStringList outputChannels() const override { return outputChannelList; }
    void selectOutputChannel(int i) override { selectedOutputChannel = i; }
};

TEST(DeviceMatching, CountsTheStoredDevicesFound)
{
    GivenLists lists;
    lists.inputs = {"[DS] default", "[ASIO] system"};
    lists.channelsOfInput["[ASIO] system"] = {"in 1 + in 2", "in 1"};
    lists.outputs = {"[DS] default", "[ASIO] system"};
    lists.outputChannelList = {"out 1 + out 2"};
    AudioSetup stored;
    stored.inputDevice = "[ASIO] system";
    stored.inputChannel = "in 1";
    stored.outputDevice = "[ASIO] system";
    stored.outputChannel = "out 1 + out 2";
    // All four stored names are found. The input device is selected at index 1 and its channel "in
    // 1" at index 1.
    EXPECT_EQ(matchStoredDevices(lists, stored), 4);
    EXPECT_EQ(lists.selectedInput, 1);
    EXPECT_EQ(lists.selectedInputChannel, 1);

    lists.outputChannelList.clear();
    // An empty output channel list still counts as found, so the total stays 4.
    EXPECT_EQ(matchStoredDevices(lists, stored), 4) << "an empty output channel list counts as found";

    stored.inputChannel = "in 9";
    GivenLists fresh = lists;
    // "in 9" is not in the list, so only 3 are found.
    EXPECT_EQ(matchStoredDevices(fresh, stored), 3);
    // The channel selected by selectInputDevice is left as it was.
    EXPECT_EQ(fresh.selectedInputChannel, 0) << "the device step's channel stays chosen";

    GivenLists twice = lists;
    twice.outputs = {"[ASIO] system", "[ASIO] system"};
    stored.inputChannel = "in 1";
    // The stored output device appears twice in the list and is counted twice: 2 + 2 + 1 = 5.
    EXPECT_EQ(matchStoredDevices(twice, stored), 5) << "each equal entry counts";

    GivenLists gone;
    gone.outputChannelList = {"x"};
    // Empty device lists, and an output channel list that does not hold the stored name, give 0.
    EXPECT_EQ(matchStoredDevices(gone, stored), 0);
    stored.inputDevice = "[asio] system";
    GivenLists unchosen = lists;
    unchosen.chosenInputChannels.clear();
    // "[asio] system" does not equal "[ASIO] system", so the input device and its channel are not
    // found. Only the output device and its channel count.
    EXPECT_EQ(matchStoredDevices(unchosen, stored), 2) << "the comparison keeps letter case";
}

} // namespace
