#pragma once
// Small helpers the tests share: where the sources and fixtures are, and a fresh
// settings database made from data/orvane.sql exactly as the build makes it.

#include <QString>

namespace orv::test {

QString sourceDir();                       // the repository root
QString fixturePath(const QString &relative); // tests/fixtures/<relative>

// Creates `dbPath` from data/orvane.sql. Returns an empty string on success,
// otherwise the reason.
QString makeSettingsDb(const QString &dbPath);

// Runs one SQL statement (or several) on an SQLite file; empty string on success.
QString execSql(const QString &dbPath, const QString &sql);

// The first row of a query, its values joined by "|" (a NULL as "<NULL>"); the
// reason instead when the query fails, and an empty string when it has no row.
QString queryRow(const QString &dbPath, const QString &sql);

} // namespace orv::test
