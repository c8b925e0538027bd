// Build step, standing in for an installer: places the delivered settings database
// (made from data/orvane.sql) and the settings file beside the program, but only
// when they are not there yet, so a user's own settings are never overwritten.
//
//   orvane-place-settings <orvane.sql> <Orvane.ini> <program folder>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

static bool createDatabase(const fs::path &sqlPath, const fs::path &target)
{
    std::ifstream in(sqlPath);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", sqlPath.c_str());
        return false;
    }
    std::stringstream sql;
    sql << in.rdbuf();

    const fs::path temp = target.string() + ".new";
    fs::remove(temp);
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(temp.c_str(), &db) == SQLITE_OK;
    char *message = nullptr;
    ok = ok && sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "cannot create %s: %s\n", target.c_str(), message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    if (!ok) {
        fs::remove(temp);
        return false;
    }
    fs::rename(temp, target);
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <orvane.sql> <Orvane.ini> <program folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[3];
    fs::create_directories(folder);

    const fs::path database = folder / "Orvane.mdb";
    if (!fs::exists(database) && !createDatabase(argv[1], database))
        return 1;

    // The settings file holds secrets: owner-only from its first byte, and made so also
    // when an earlier placement left it readable to others.
    const fs::path settings = folder / "Orvane.ini";
    std::error_code error;
    if (!fs::exists(settings, error)) {
        const mode_t previous = ::umask(077);
        fs::copy_file(argv[2], settings, error);
        ::umask(previous);
    }
    if (!error)
        fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write, error);
    if (error) {
        std::fprintf(stderr, "cannot place %s: %s\n", settings.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
