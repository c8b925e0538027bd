/*
 * Gives each codec test an empty folder of its own under the system temp directory, deleted again
 * after the test, with helpers to write and read whole files as raw bytes.
 */
#pragma once
// The codec tests' fixture: a folder of their own for each test, and whole files as bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace orv::audio::test {

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent runs apart and the test name keeps tests apart;
        // remove_all clears any leftover from an earlier crashed run.
        dir = std::filesystem::temp_directory_path() /
              ("orv_codec_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const std::string &name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

inline void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace orv::audio::test
