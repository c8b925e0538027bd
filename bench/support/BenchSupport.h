#pragma once
// Small helpers the benchmarks share: where the sources and fixtures are, a fresh
// settings database made from data/orvane.sql as the build makes it, and a count a
// benchmark can be given from outside.

#include "Fixtures.h"

#include <QString>

namespace orv::bench {

using fixtures::execSql;
using fixtures::fixturePath;
using fixtures::makeSettingsDb;
using fixtures::sourceDir;

// A positive whole number from the argument "--<name>=N" (removed from argv, so the
// benchmark library does not see it), else from the environment variable `variable`,
// else `fallback`.
int countSetting(int &argc, char **argv, const char *name, const char *variable, int fallback);

} // namespace orv::bench
