/*
 * Replaces a file through a hidden temporary file beside it, and words failed system calls as
 * messages.
 */
#include "audio/codec/ReplaceFile.h"

#include "base/FileMode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::audio {

namespace fs = std::filesystem;

std::string systemFailure(const std::string &action, const std::string &path, int error)
{
    // Full-disk and quota errors get one wording; other errors use the system's text.
    if (error == ENOSPC || error == EDQUOT)
        return action + " " + path + " failed: the disk is full.";
    return action + " " + path + " failed: " + std::strerror(error) + ".";
}

Status writeReplacing(const std::string &path, const std::function<Status(int fd)> &write)
{
    if (path.empty())
        return fail("No file name was given for the sound to be written.");
    const fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec))
        return fail("Cannot write " + path + ": it is a folder.");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Same folder as the target, so the final rename stays on one file system; mkstemp needs a
    // writable buffer, hence the char vector.
    std::string pattern = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fail(systemFailure("Writing in the folder", folder.string(), errno));
    const std::string tempPath(name.data());
    ::fchmod(fd, mode_t(files::newFileMode())); // mkstemp made it owner-only

    auto discard = [&](Status reason) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return reason;
    };
    if (Status s = write(fd); !s)
        return discard(s);
    // Flushed before the rename, so the target's name never points at contents not yet on disk.
    if (::fsync(fd) != 0)
        return discard(fail(systemFailure("Writing", path, errno)));
    if (::close(fd) != 0) {
        // errno is saved because unlink may overwrite it.
        const int error = errno;
        ::unlink(tempPath.c_str());
        return fail(systemFailure("Writing", path, error));
    }
    // rename replaces the target in one step; on failure the temporary file is removed and the
    // target stays as it was.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return fail(systemFailure("Replacing", path, error));
    }
    return {};
}

} // namespace orv::audio
