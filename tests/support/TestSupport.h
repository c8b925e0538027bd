#pragma once
// Small helpers the tests share: where the sources and fixtures are, a fresh settings
// database made from data/orvane.sql exactly as the build makes it, and a row read back.

#include "Fixtures.h"

#include <QString>

namespace orv::test {

using fixtures::execSql;
using fixtures::fixturePath;
using fixtures::makeSettingsDb;
using fixtures::sourceDir;

// The first row of a query, its values joined by "|" (a NULL as "<NULL>"); the
// reason instead when the query fails, and an empty string when it has no row.
QString queryRow(const QString &dbPath, const QString &sql);

} // namespace orv::test
