// The placement of the delivered settings beside the program: the settings file, which
// holds secrets, ends owner-only whether it is new or was already there, and is never
// readable by others while it is written; the database holds the values each window's
// controls are designed with.

#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs the tool; with `createdModes`, it records the mode of every file it creates there.
int place(const QString &folder, const QString &createdModes = {})
{
    QProcess tool;
    if (!createdModes.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORV_CREATED_MODES));
        env.insert(QStringLiteral("ORV_CREATED_MODES"), createdModes);
        tool.setProcessEnvironment(env);
    }
    tool.start(QStringLiteral(ORV_PLACE_SETTINGS),
               {QStringLiteral(ORV_SOURCE_DIR "/data/orvane.sql"), QStringLiteral(ORV_SOURCE_DIR "/data/welcome.sql"),
                QStringLiteral(ORV_SOURCE_DIR "/data/Orvane.ini"), folder});
    tool.waitForFinished();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

fs::perms othersAndGroup(const fs::path &file)
{
    return fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all);
}

std::string contents(const fs::path &file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(PlaceSettings, SettingsFileIsOwnerOnlyWhetherNewOrFoundThere)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const fs::path folder = tmp.path().toStdString();
    const fs::path ini = folder / "Orvane.ini";

    ASSERT_EQ(place(tmp.path()), 0);
    ASSERT_TRUE(fs::exists(folder / "Orvane.mdb"));
    EXPECT_EQ(othersAndGroup(ini), fs::perms::none);
    EXPECT_NE(contents(ini).find("AccessPassword"), std::string::npos);

    // A user's own file left readable by an earlier placement keeps its values.
    std::ofstream(ini, std::ios::trunc) << "[Setup]\nAccessPassword=mine\n";
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
    ASSERT_EQ(place(tmp.path()), 0);
    EXPECT_EQ(othersAndGroup(ini), fs::perms::none);
    EXPECT_EQ(contents(ini), "[Setup]\nAccessPassword=mine\n");
}

// Under a umask that takes nothing away, every file the tool creates for the settings file
// (its draft, then the file itself) is owner-only from the moment it exists.
TEST(PlaceSettings, SettingsFileIsNeverReadableByOthersWhileWritten)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString log = tmp.filePath(QStringLiteral("created.txt"));
    const QString folder = tmp.filePath(QStringLiteral("program"));
    const mode_t previous = ::umask(0);
    const int placed = place(folder, log);
    ::umask(previous);
    ASSERT_EQ(placed, 0);
    ASSERT_TRUE(fs::exists(log.toStdString())) << "the created-mode recorder was not preloaded from " ORV_CREATED_MODES;

    std::ifstream in(log.toStdString());
    std::string path, mode;
    int settingsFiles = 0;
    while (in >> path >> mode) {
        if (fs::path(path).filename().string().find("Orvane.ini") == std::string::npos)
            continue;
        ++settingsFiles;
        EXPECT_EQ(std::stoi(mode, nullptr, 8) & 077, 0) << path << " was created with mode " << mode;
    }
    EXPECT_GE(settingsFiles, 1) << "the tool was not seen creating the settings file";
    EXPECT_EQ(othersAndGroup(fs::path(folder.toStdString()) / "Orvane.ini"), fs::perms::none);
}

// Every Admin value a control has a designed state for, as the placed database holds it.
TEST(PlaceSettings, DeliveredValuesAreTheControlsDesignedValues)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_EQ(place(tmp.path()), 0);
    const QString database = tmp.filePath(QStringLiteral("Orvane.mdb"));
    const auto field = [&](int row, int column) {
        return orv::test::queryRow(database, QStringLiteral("SELECT F%1 FROM Admin WHERE F1 = %2").arg(column).arg(row));
    };
    struct Designed {
        int row, column;
        const char *control;
        const char *value;
    };
    const Designed designed[] = {
        {1, 3, "cbxCellWidth", "100"},
        {1, 4, "cbxCellAlignment", "Left"},
        {1, 6, "cbxTextAlignment", "Left"},
        {1, 7, "optNumberCells: 3 - Active, 1 Above, 1 Below", "2"},
        {1, 8, "chPassword: not ticked", "0"},
        {1, 10, "txbWAVEditor: no value shows the Browse hint", "<NULL>"},
        {1, 11, "chBUWAVFile: ticked", "1"},
        {2, 10, "opInitialOutputVolume: As Saved", "0-100"},
        {4, 3, "opIgnoreFirstRow: No", "0"},
        {4, 4, "cbxMultipleColumns", "1"},
        {4, 5, "OpBatchType: One File per Row", "0"},
        {4, 6, "txbBatchNumber", "1"},
        {4, 7, "txbBatchSize", "200"},
        {4, 8, "opImport: Excel", "1"},
        {4, 9, "opExport: Excel", "1"},
        {4, 10, "chAddCR: checked", "1"},
        {4, 11, "chDropIllegalCharacters: checked", "1"},
        {5, 7, "txbFontName", "Arial"},
        {5, 8, "cbxFontSize", "12"},
        {5, 9, "chFontBold: clear", "0"},
        {5, 10, "opFormatScript: Preserve Script Formatting", "1"},
        {6, 3, "chAutoNaming: clear", "0"},
        {6, 4, "txbPrefix", "ACME"},
        {6, 6, "txbStarting", "1000"},
        {6, 7, "txbIncrement", "5"},
        {6, 8, "txbSuffix", "English"},
        {7, 4, "chComments: ticked", "1"},
        {7, 5, "chTagFile: ticked", "1"},
        {7, 6, "opTagWAVFile: No", "0"},
        {7, 7, "opAudioClip: Manual (Click)", "0"},
        {7, 8, "sdrPlayTempo", "0"},
        {12, 3, "chSilenceEnds: clear", "0"},
        {12, 4, "chCutEnd: clear", "0"},
        {12, 5, "txbSetSilenceStart", "500"},
        {12, 6, "txbSetSilenceEnd", "500"},
        {12, 7, "txbSilencedB", "-26"},
        {12, 8, "txbCutEnd", "300"},
        {12, 9, "txbCutStart", "50"},
        {13, 3, "chNormalize: clear", "0"},
        {13, 4, "txbNormdB", "0.0"},
        {13, 5, "chHissFilter: clear", "0"},
        {14, 3, "chConvert: ticked", "1"},
    };
    for (const Designed &d : designed)
        EXPECT_EQ(field(d.row, d.column).toStdString(), d.value) << "row " << d.row << " F" << d.column << " " << d.control;
    // Where no design is given: the batch output is the delivered recording format, so a
    // run that only cuts or normalises keeps the takes' rate, sample format and channels.
    for (int column : {5, 6, 7})
        EXPECT_EQ(field(14, column), field(2, column)) << "F" << column;
    EXPECT_EQ(field(14, 4).toStdString(), "0") << "opFormat: WAV";
}
