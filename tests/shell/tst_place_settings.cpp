// The placement of the delivered settings beside the program: the settings file, which
// holds secrets, ends owner-only whether it is new or was already there.

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int place(const QString &folder)
{
    QProcess tool;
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
