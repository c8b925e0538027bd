#pragma once
// Small helpers the benchmarks share: where the sources and fixtures are, a fresh
// settings database made from data/orvane.sql as the build makes it, and a count a
// benchmark can be given from outside.

#include <QString>

namespace orv::bench {

QString sourceDir();                          // the repository root (ORV_SOURCE_DIR overrides)
QString fixturePath(const QString &relative); // tests/fixtures/<relative>

// Creates `dbPath` from data/orvane.sql; an empty string on success, else the reason.
QString makeSettingsDb(const QString &dbPath);
// Runs SQL on an SQLite file; an empty string on success, else the reason.
QString execSql(const QString &dbPath, const QString &sql);

// A positive whole number from the argument "--<name>=N" (removed from argv, so the
// benchmark library does not see it), else from the environment variable `variable`,
// else `fallback`.
int countSetting(int &argc, char **argv, const char *name, const char *variable, int fallback);

} // namespace orv::bench
