// The placement of the delivered settings beside the program: the settings file, which
// holds secrets, ends owner-only whether it is new or was already there, and is never
// readable by others while it is written.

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
